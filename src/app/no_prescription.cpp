/*
 * Switches the main window into and out of its no-prescription state, kept in the catalogue's
 * ShowingNoRx flag. ShowNoPrescription sets the flag, blanks the caption and drawing and turns off
 * the object boxes, the grid and the working-copy commands. ShowPrescriptionsAgain clears the flag
 * and unlocks the controls again.
 */
#include "app/no_prescription.h"

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "platform/canvas.h"

namespace vm::app {

bool ListingShowsNone(const MainForm& form) { return form.DataListing.recordCount() == 0; }

bool ShowsNoPrescription(const MainForm& form) {
  return ListingShowsNone(form) || form.state.catalogue.ShowingNoRx;
}

void ShowNoPrescription(MainForm& form) {
  form.state.catalogue.ShowingNoRx = true;
  form.setCaption(QStringLiteral("Velmora"));
  if (Canvas* canvas = form.Plot.canvas()) canvas->Cls();
  form.ComboDesignNM.setText(QString());
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &form.ComboDesignNM, &form.TextUnits, &form.TextObjectMedium, &form.TextObjectDistance,
           &form.TextObjectAngle, &form.TextObjectHeight, &form.GridDetail, &form.CommandExpand})
    c->setEnabled(false);
  WithholdRxCommands(form);
}

void ShowPrescriptionsAgain(MainForm& form) {
  // Returning early while the flag is clear leaves a window that already shows a prescription with
  // its controls as they are.
  if (!form.state.catalogue.ShowingNoRx) return;
  form.state.catalogue.ShowingNoRx = false;
  form.LockControls(0);
  // Turned off only while nothing was shown.
  form.MenuFilePrint.setEnabled(true);
  form.MenuFileExport.setEnabled(true);
}

void WithholdRxCommands(MainForm& form) {
  for (forms::MenuItem* m :
       {&form.MenuEdit, &form.MenuTrace, &form.MenuPlot, &form.MenuFileSave, &form.MenuFileCopy, &form.MenuFileDelete,
        &form.MenuFilePrint, &form.MenuFileExport, &form.MenuViewvlView, &form.MenuViewRefresh, &form.MenuViewMove,
        &form.MenuViewZoomIn, &form.MenuViewZoomOut})
    m->setEnabled(false);
}

}  // namespace vm::app
