// Edit > Insert or Append and Edit > Delete: a new surface after the current one, the arming of
// a library prescription's insertion (the list's row change completes it), and the deletion of
// a surface, an element or the train from the current surface on.
//
// Choices made on purpose:
// - Each edit of the working copy is one change: when a statement fails the user is told and
//   the surfaces are as they were (a half-renumbered working copy would be unusable).
// - A declined question (or a refusal) leaves the modified mark as it was before the submenu
//   opened: earlier unsaved edits are still offered for saving.
// - Insert Surface clears the reflecting mark of an earlier Move Surface, so the click that
//   places the new surface does not take that surface's sign.
#include "app/made_from.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/edit_commands.h"
#include "editing/editing_state.h"
#include "optics/special_medium_text.h"
#include "optics/working_copy_edits.h"

namespace vm {

using namespace forms;

namespace {

const QString kHint7 = QStringLiteral(
    "Click OK, then change the Surface Type of the 'New' surface by entering the first letter of the Surf Type "
    "required (S for 'sphere', F for 'flat', etc.), then enter remaining surface parameters.\r\n\r\nClick anywhere "
    "in the Plot area to redraw the Rx.\r\n\r\nReminder: You can suppress all Hint Messages by opening the "
    "'Defaults' Form from the 'View' Menu and checking the appropriate box.");

QString mediumOfCurrentRow(MainForm& f) {
  const std::optional<Value> v = editing::CurrentCell(f, SurfaceField::Medium);
  return v ? v->toString() : QString();
}

// The end of a deletion (a move armed before it ended with the edit, MakeEdit): the surface
// grid re-read, the drawing redrawn, Save offered.
void afterDelete(MainForm& f) {
  AppState& s = f.state;
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  SkipFailedStep(s.skippedSteps, [&] { f.DrawRx(0); });
  f.MenuFileSave.setEnabled(true);
}

// A deletion's question and its edit of the working copy, as one change. A declined question or
// a failed edit puts `before` back on the modified mark; true when the edit was made.
bool confirmedDeletion(MainForm& f, const QString& question, int16_t before,
                       const std::function<void(db::Database&)>& edit) {
  AppState& s = f.state;
  if (s.dialogs->msgBox(question, vbYesNo | vbQuestion) != vbYes || !editing::MakeEdit(s, edit)) {
    s.catalogue.RxModified = before;
    return false;
  }
  return true;
}

// Delete Surface once the current surface n is known; before: the mark to put back on No.
void deleteSurface(MainForm& f, int n, int16_t before) {
  AppState& s = f.state;
  if (!confirmedDeletion(f, QStringLiteral("Delete Surface # ") + QString::number(n) + QStringLiteral(" ?"), before,
                         [n](db::Database& db) { optics::DeleteSurface(db, n); }))
    return;
  afterDelete(f);
  f.MenuTrace.setEnabled(false);
  s.catalogue.RxModified = -1;
}

}  // namespace

void MainForm::MenuEditInsertSurface_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  SkipFailedStep(s.skippedSteps, [&] { GridDetail.commitEdit(); });
  const int n = editing::CopyCurrentSurface(*this);
  if (s.dialogs->msgBox(QStringLiteral("Insert a new surface after Surface # ") + QString::number(n) +
                            QStringLiteral(" ?"),
                        vbYesNo) != vbYes) {
    SkipFailedStep(s.skippedSteps, [&] { GridDetail.setFocus(); });
    c.RxModified = before;
    return;
  }
  if (!editing::MakeEdit(s, [&](db::Database& db) { optics::InsertNewSurface(db, c.CurRxName, n); })) {
    c.RxModified = before;
    return;
  }
  c.RxModified = -1;
  s.drawing.SkipRowRedraw = -1;
  s.editing.InsertedSurf = static_cast<int16_t>(n + 1);
  SkipFailedStep(s.skippedSteps, [&] {
    DataDetail.refresh();
    const int inserted = s.editing.InsertedSurf;
    DataDetail.findFirst([inserted](const db::Recordset& rs) {
      return rs.value(SurfaceField::Surf).isNumber() && rs.value(SurfaceField::Surf).number() == inserted;
    });
    catalogue::TabIntoNewRow(*this);
  });
  // The next left click on the drawing places the new surface, armed on the rows as they are
  // but the new one, which the user fills in meanwhile.
  s.editing.MoveSurfArmed = -1;
  s.editing.MoveSurfNo = s.editing.InsertedSurf;
  s.editing.MoveSurfReflective = 0;
  s.editing.movesMadeFrom = app::MadeFromNow(s, app::kMoveInputs, s.editing.InsertedSurf);
  if (s.settings.SuppressHints == 0) s.dialogs->msgBox(kHint7, vbOKOnly, QStringLiteral("Velmora Hint #7"));
}

void MainForm::MenuEditDeleteSurface_Click() {
  const int16_t before = editing::RxModifiedBeforeCommand(state);
  SkipFailedStep(state.skippedSteps, [&] { GridDetail.commitEdit(); });
  deleteSurface(*this, editing::CopyCurrentSurface(*this), before);
}

void MainForm::MenuEditDeleteElement_Click() {
  AppState& s = state;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  SkipFailedStep(s.skippedSteps, [&] { GridDetail.commitEdit(); });
  const int n = editing::CurrentSurface(state);
  // A mirror is an element of one surface.
  if (optics::MediumIs(mediumOfCurrentRow(*this), SpecialMedium::Mirror)) {
    deleteSurface(*this, n, before);
    return;
  }
  if (!confirmedDeletion(*this,
                         QStringLiteral("Delete the Element Defined By Surface # ") + QString::number(n) +
                             QStringLiteral(" ?"),
                         before, [n](db::Database& db) { optics::DeleteElement(db, n); }))
    return;
  s.catalogue.RxModified = -1;
  afterDelete(*this);
}

void MainForm::MenuEditDeleteTrain_Click() {
  AppState& s = state;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  const int n = editing::CurrentSurface(state);
  if (n == 1) {
    s.dialogs->msgBox(QStringLiteral("Cannot Delete Train When Surf #1 is the Current Surface."));
    s.catalogue.RxModified = before;
    return;
  }
  if (!confirmedDeletion(*this,
                         QStringLiteral("Delete all surfaces having a surface number of ") + QString::number(n) +
                             QStringLiteral(" or greater ?"),
                         before, [n](db::Database& db) { optics::DeleteTrain(db, n); }))
    return;
  s.catalogue.RxModified = -1;
  afterDelete(*this);
}

void MainForm::MenuEditInsertLibrary_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  try {
    c.InsertLibraryMode = -1;
    const int n = editing::CurrentSurface(state);
    const int surfCount = s.drawing.SurfCount.isNumber() ? static_cast<int>(s.drawing.SurfCount.number()) : 0;
    // Inside an element rather than after the last surface: the user confirms.
    if (!optics::MediumIs(mediumOfCurrentRow(*this), SpecialMedium::Air) && n != surfCount) {
      if (s.dialogs->msgBox(QStringLiteral("Are you sure you want to insert the Library Element between Surface #") +
                                QString::number(n) + QStringLiteral(" and Surface #") + QString::number(n + 1) +
                                QStringLiteral(" ?"),
                            vbYesNo) != vbYes) {
        c.InsertLibraryMode = 0;
        c.RxModified = before;
        return;
      }
    }
    if (s.dialogs->msgBox(QStringLiteral("Click 'OK', then select the RxName of Library Item to insert after\r\n"
                                         "Surface # ") +
                              QString::number(n) + QStringLiteral(" from the List of Library Items."),
                          vbOKCancel) != vbOK) {
      c.InsertLibraryMode = 0;
      MenuViewFilter.setEnabled(false);
      c.LibInsertAfter = 0;
      c.RxModified = before;
      DrawRx(0);
      return;
    }
    c.LibInsertAfter = static_cast<int16_t>(n);
    catalogue::SetGridExpanded(*this, true);
    CommandExpand_Click();
    // Everything but the list (and the harmless View items) waits for the pick.
    c.RxModified = -1;
    LockControls(-1);
    MenuEdit.setEnabled(false);
    MenuView.setEnabled(true);
    for (MenuItem* item : {&MenuViewvlView, &MenuViewRefresh, &MenuViewMove, &MenuViewZoomIn, &MenuViewZoomOut,
                           &MenuViewOptionsReset})
      item->setEnabled(false);
    GridListing.setEnabled(true);
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    s.dialogs->msgBox(editing::kMsgUnknownDataAccessError);
    c.InsertLibraryMode = 0;
    SkipFailedStep(s.skippedSteps, [&] {
      catalogue::SetGridExpanded(*this, true);
      CommandExpand_Click();
    });
  }
}

}  // namespace vm
