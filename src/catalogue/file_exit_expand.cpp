// File > Exit and the "+"/"-" button of the surface grid.
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "optics/surface_type_text.h"

namespace vm {

using namespace forms;

void MainForm::MenuFileExit_Click() {
  AppState& s = state;
  if (s.dialogs->msgBox(QStringLiteral("Are you sure you want to exit this application?"), vbYesNo | vbQuestion) !=
      vbYes)
    return;
  const auto underConstruction = [this] {
    return optics::TypeIs(DataDetail.field(SurfaceField::Type).toString(), SurfaceType::New);
  };
  // A value typed into an object box enables Save without marking the surfaces modified; it is
  // saved too rather than lost with the window (a prescription still under construction is
  // dropped below whatever its boxes hold).
  bool saves = false;
  SkipFailedStep(s.skippedSteps, [&] {
    saves = s.catalogue.RxModified == -1 || (MenuFileSave.enabled() && !underConstruction());
  });
  // Edits are saved, dropped or kept as the user answers: a file that cannot be written (one
  // made read-only) must not keep the program from ending when the user lets the edits go.
  bool dropEdits = false;
  if (saves) {
    const int answer = s.dialogs->msgBox(QStringLiteral("Save changes to currently displayed Rx?"), vbYesNoCancel);
    if (answer != vbYes && answer != vbNo) return;
    dropEdits = answer == vbNo;
  }
  // A row that names no type cannot be saved: the program stays open with the edits.
  if (saves && !dropEdits && catalogue::AskTypeOfUntypedRow(*this)) return;
  bool saveFailed = false;
  SkipFailedStep(s.skippedSteps, [&] {
    if (!saves || dropEdits) return;
    MenuFileSave_Click();
    saveFailed = s.catalogue.RxModified == -1;
  });
  // A save that failed has said so: the program stays open with the edits on the screen, to be
  // saved again or dropped by the user, not left behind in the working copy.
  if (saveFailed) return;
  // Edits dropped leave the working copy as stored, so that the next start shows the stored
  // prescription and offers nothing for saving. Stored rows that cannot be read back (another
  // program changed the file) are said so; the working copy then keeps the edits, which the next
  // start shows unsaved, and the program ends all the same: nothing is lost.
  if (dropEdits) {
    const catalogue::StoredRxLoad dropped = catalogue::DropEdits(*this);
    if (!dropped.message.isEmpty()) s.dialogs->msgBox(dropped.message, vbOKOnly | vbExclamation);
  }
  // A value typed into an object box and not saved (Undo disables Save) goes into its record as
  // it would when the list leaves the record: closing the window must not drop it. Edits the
  // user dropped leave the file as it is.
  SkipFailedStep(s.skippedSteps, [&] {
    if (!dropEdits && !underConstruction()) DataListing.updateRecord();
  });
  SkipFailedStep(s.skippedSteps, [&] {
    // A prescription still under construction is dropped; Delete Rx asks nothing for it.
    if (underConstruction()) MenuFileDelete_Click();
  });
  // The data controls must not reach the closed database afterwards.
  DataDetail.setDatabase(nullptr);
  DataListing.setDatabase(nullptr);
  s.app.ProgramDb.reset();
  app::EndProgram(s);
}

void MainForm::CommandExpand_Click() {
  AppState& s = state;
  if (s.drawing.Screen.blackTraceDisplay()) return;
  if (!state.catalogue.GridExpanded) {
    catalogue::SetGridExpanded(*this, true);
    SkipFailedStep(s.skippedSteps, [&] {
      const std::optional<int> surf = s.catalogue.CurSurf;
      DataDetail.findFirst([&surf](const db::Recordset& rs) {
        return catalogue::SurfaceInField(rs.value(SurfaceField::Surf)) == surf;
      });
    });
    int rows = 0;
    if (s.catalogue.NewRxMode == -1) {
      rows = 3;
      MenuEdit.setEnabled(false);
    } else {
      rows = std::min(DataDetail.recordCount(), preset.detailRowsExpanded);
      if (s.settings.LibraryLocked == 0) MenuEdit.setEnabled(true);
    }
    const float gridHeight = static_cast<float>(rows + 1) * preset.detailRowHeightExpanded;
    GridDetail.setHeight(gridHeight);
    GridListing.move(GridListing.left(), preset.listingTopCollapsed + gridHeight, GridListing.width(),
                     preset.listingHeightCollapsed - gridHeight);
  } else {
    LockControls(0);
    catalogue::SetGridExpanded(*this, false);
    s.editing.endArmedMoves();
    GridListing.move(GridListing.left(), preset.listingTopCollapsed, GridListing.width(),
                     preset.listingHeightCollapsed);
  }
}

}  // namespace vm

namespace vm::catalogue {

void SetGridExpanded(MainForm& form, bool expanded) {
  form.state.catalogue.GridExpanded = expanded;
  form.CommandExpand.setCaption(expanded ? QStringLiteral("-") : QStringLiteral("+"));
}

}  // namespace vm::catalogue
