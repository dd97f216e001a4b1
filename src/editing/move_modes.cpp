// The Edit > Move commands and View > Move Rx: each arms a move that the next click on the
// drawing completes (plot_click.cpp), or moves the drawing at once (Vertex to Center).
#include <QString>
#include <optional>

#include "app/made_from.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/drawing_edit.h"
#include "editing/edit_commands.h"
#include "editing/editing_state.h"
#include "optics/special_medium_text.h"
#include "optics/surface_type_text.h"
#include "platform/dialogs.h"
#include "platform/vb.h"

namespace vm {

namespace {

using editing::kCrLf;

QString MediumOfCurrentRow(MainForm& f) { return editing::CurrentDetail(f, SurfaceField::Medium).toString(); }

// Narrowed to float because it is stored in EditingState::MoveSurfDist, the distance the later
// click's SurfaceShift or TrainDistance starts from.
float DistanceOfCurrentRow(MainForm& f) {
  return static_cast<float>(app::NzNum(editing::CurrentDetail(f, SurfaceField::XDist)));
}

// The controls stay locked until the click, but [ - ] can still cancel the move. The move is
// armed on the rows as they are (an edit the grid still holds stored first).
void LockForClick(AppState& s, MainForm& f) {
  // Committing before the record is taken means the record describes the rows as stored.
  SkipFailedStep(s.skippedSteps, [&] { f.GridDetail.commitEdit(); });
  SkipFailedStep(s.skippedSteps, [&] { f.LockControls(-1); });
  f.CommandExpand.setEnabled(true);
  // The move will change the rows, so the prescription counts as modified from the moment it is
  // armed.
  s.catalogue.RxModified = -1;
  f.MenuFileSave.setEnabled(true);
  // Taken last, after the commit and after the caller has moved the grid, so app::EndWhatIsStale
  // can end this move if the surfaces change before the click.
  s.editing.movesMadeFrom = app::MadeFromNow(s, app::kMoveInputs);
}

// A failed find is recorded in skippedSteps and the command goes on.
void FindSurfaceStep(AppState& s, MainForm& f, int n) {
  SkipFailedStep(s.skippedSteps, [&] { catalogue::FindSurface(f, n); });
}

}  // namespace

// Records RxModified as it was when the submenu opened, so that a declined command can restore it.
void MainForm::MenuEditMove_Click() { editing::SubmenuOpened(state); }

void MainForm::MenuEditMoveSurface_Click() {
  AppState& s = state;
  editing::EditingState& e = s.editing;
  // Kept so that the refusal below leaves the modified flag as it was before the command.
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  editing::CopyCurrentSurface(*this);
  // Surface 1 has no surface before it for the click to be measured from.
  if (s.catalogue.CurSurf == 1) {
    s.dialogs->msgBox(QStringLiteral("Advance the Current Rx Record Pointer to the") + kCrLf +
                          QStringLiteral("next surface and select 'Move Train' instead."),
                      vbOKOnly, QStringLiteral("Moving Surf #1"));
    s.catalogue.RxModified = before;
    return;
  }
  const int n = editing::CurrentSurface(state);
  e.MoveSurfNo = static_cast<int16_t>(n);
  e.MoveSurfArmed = -1;
  // Captured now: the click sets the surface's distance to this value plus the shift SurfaceShift
  // computes from it.
  e.MoveSurfDist = DistanceOfCurrentRow(*this);
  const QString medium = MediumOfCurrentRow(*this);
  // Read by SurfaceMove: behind a reflecting surface the following surfaces move with it (+d)
  // instead of keeping their places (-d).
  e.MoveSurfReflective = optics::IsReflectingMedium(medium) ? -1 : 0;
  editing::ShowHint(s, 2,
                    QStringLiteral("Click on the plot to relocate the vertex of Surface ") + QString::number(n) +
                        QStringLiteral(".") + kCrLf + kCrLf + QStringLiteral("Click [ - ] to cancel."));
  // The pointer boxes read relative to the current surface's vertex, so the surface before n
  // becomes current; the click is then measured from that vertex, as SurfaceShift expects.
  FindSurfaceStep(s, *this, n - 1);
  LockForClick(s, *this);
}

void MainForm::MenuEditMoveElement_Click() {
  AppState& s = state;
  editing::EditingState& e = s.editing;
  // Kept for the command this one hands over to, or put back when it is declined.
  const int16_t before = s.editing.RxModifiedBeforeSubmenu.value_or(s.catalogue.RxModified);
  if (s.catalogue.CurSurf == 1) {
    s.dialogs->msgBox(QStringLiteral(
        "If the design contains more than one element,advance the Record Pointer to the next element and select "
        "'Move Train' instead. If this is the only element in the design, select 'Move Rx' instead."));
    // Refused at surface 1: the modified flag returns to its value before the command.
    s.catalogue.RxModified = editing::RxModifiedBeforeCommand(s);
    return;
  }
  // A mirror or an iris is handed to Move Surface, which takes its own earlier value of the
  // modified flag.
  if (optics::MediumIs(MediumOfCurrentRow(*this), SpecialMedium::Mirror) ||
      optics::TypeIs(editing::CurrentDetail(*this, SurfaceField::Type).toString(), SurfaceType::Iris)) {
    MenuEditMoveSurface_Click();
    return;
  }
  const int n = editing::CurrentSurface(state);
  e.MoveElementSurf = static_cast<int16_t>(n);
  // Making n current puts the recordset on n, so the row after it sits at absolutePosition + 1.
  FindSurfaceStep(s, *this, n);
  // An element ends at the surface after n: without one, or behind a total reflection, the
  // move is a train move from surface n.
  bool asTrain = false;
  SkipFailedStep(s.skippedSteps, [&] {
    const db::Recordset* rs = DataDetail.recordset();
    if (!rs || rs->eof()) return;
    // With 5 rows and n on the last (position 4), next is 5, which is not below recordCount, so
    // the move becomes a train move.
    const int next = rs->absolutePosition() + 1;
    asTrain = next >= rs->recordCount() ||
              optics::MediumIs(rs->valueAt(next, rs->fieldIndex(SurfaceField::Medium)).toString(),
                               SpecialMedium::Tir);
  });
  if (asTrain) {
    // The element move is not armed: a later plain click must not move the element.
    e.MoveElementSurf = 0;
    MenuEditMoveTrain_Click();
    return;
  }
  if (s.dialogs->msgBox(QStringLiteral("Move the element defined by Surface # ") + QString::number(n) +
                            QStringLiteral("?"),
                        vbYesNo) == vbNo) {
    e.MoveElementSurf = 0;
    // Called for its effect; the value restored is the one taken before the question.
    editing::RxModifiedBeforeCommand(s);
    s.catalogue.RxModified = before;
    SkipFailedStep(s.skippedSteps, [&] { editing::Redraw(s, *this, 0); });
    return;
  }
  // Accepted: the same call is made before the move is armed.
  editing::RxModifiedBeforeCommand(s);
  e.MoveSurfDist = DistanceOfCurrentRow(*this);
  editing::ShowHint(s, 3,
                    QStringLiteral("Click on the plot to relocate the vertex") + kCrLf +
                        QStringLiteral("of the element defined by Surface # ") + QString::number(n) + kCrLf + kCrLf +
                        QStringLiteral("Click [ - ] to cancel."));
  // As in Move Surface, the shift is measured from the vertex of the surface before n.
  FindSurfaceStep(s, *this, n - 1);
  LockForClick(s, *this);
}

void MainForm::MenuEditMoveTrain_Click() {
  AppState& s = state;
  editing::EditingState& e = s.editing;
  catalogue::CatalogueState& c = s.catalogue;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  // The library insert point is still read below, but insert mode ends here.
  c.InsertLibraryMode = 0;
  // With a library insert point set, surface 1 may be current; the train then starts after that
  // point.
  if (c.CurSurf == 1 && c.LibInsertAfter == 0) {
    s.dialogs->msgBox(QStringLiteral("The Current Rx Record Pointer is at Surface # 1. Select 'Move Rx' instead."));
    c.RxModified = before;
    return;
  }
  // For example, LibInsertAfter 3 moves the train from surface 4; with no insert point it starts
  // at the current surface.
  const int t = c.LibInsertAfter > 0 ? c.LibInsertAfter + 1 : editing::CurrentSurface(state);
  e.MoveTrainSurf = static_cast<int16_t>(t);
  FindSurfaceStep(s, *this, t);
  // The drawing is redrawn with t before the question, and with 0 again after a No.
  SkipFailedStep(s.skippedSteps, [&] { editing::Redraw(s, *this, t); });
  if (s.dialogs->msgBox(QStringLiteral("Move the train defined by Surface # ") + QString::number(t) +
                            QStringLiteral("?"),
                        vbYesNo) == vbNo) {
    e.MoveTrainSurf = 0;
    c.RxModified = before;
    SkipFailedStep(s.skippedSteps, [&] { editing::Redraw(s, *this, 0); });
    SkipFailedStep(s.skippedSteps, [&] { LockControls(0); });
    return;
  }
  e.MoveSurfDist = DistanceOfCurrentRow(*this);
  editing::ShowHint(s, 4,
                    QStringLiteral("Click on the plot to relocate the vertex") + kCrLf +
                        QStringLiteral("of the train defined by Surface # ") + QString::number(t) + kCrLf + kCrLf +
                        QStringLiteral("Click [ - ] to cancel."));
  // These are the steps of LockForClick. Here the grid moves to t - 1 before the record is taken,
  // so the click is measured from that vertex.
  SkipFailedStep(s.skippedSteps, [&] { GridDetail.commitEdit(); });
  SkipFailedStep(s.skippedSteps, [&] { LockControls(-1); });
  CommandExpand.setEnabled(true);
  FindSurfaceStep(s, *this, t - 1);
  MenuFileSave.setEnabled(true);
  c.RxModified = -1;
  e.movesMadeFrom = app::MadeFromNow(s, app::kMoveInputs);
}

// Both menus arm the same move.
void MainForm::MenuEditMoveRx_Click() { MenuViewMove_Click(); }

void MainForm::MenuViewMove_Click() {
  AppState& s = state;
  editing::RxModifiedBeforeCommand(s);
  editing::ShowHint(s, 1, QStringLiteral("Click in the plot area to relocate the vertex of Surface 1"));
  s.editing.MoveRxArmed = -1;
  // Unlike the surface moves, this records only what Move Rx relies on: the prescription and its
  // units.
  s.editing.moveRxMadeFrom = app::MadeFromNow(s, app::kPlaceInputs);
  // Surface 1 becomes current because the click places its vertex. Controls stay unlocked.
  SkipFailedStep(s.skippedSteps, [&] { DataDetail.moveFirst(); });
  MenuFileSave.setEnabled(true);
}

void MainForm::MenuEditMoveVertex_Click() {
  AppState& s = state;
  editing::RxModifiedBeforeCommand(s);
  // The surface to come back to after the redraw, which may make another one current.
  const std::optional<int> surf = s.catalogue.CurSurf;
  // VertexX and VertexY are indexed by the surface only when it is in 0..kMaxSurf. Otherwise Xo
  // and Yo stay as they are and the drawing is only redrawn.
  if (surf && *surf >= 0 && *surf <= engine::kMaxSurf) {
    const auto at = static_cast<size_t>(*surf);
    SkipFailedStep(s.skippedSteps, [&] {
      const double xo = app::NzNum(editing::ListingField(*this, RxField::Xo));
      // The vertex's drawn position is taken off the offset; for example, Xo 10 with VertexX 3
      // becomes 7.
      editing::SetListingField(*this, RxField::Xo, xo - s.drawing.VertexX[at]);
    });
    SkipFailedStep(s.skippedSteps, [&] {
      const double yo = app::NzNum(editing::ListingField(*this, RxField::Yo));
      editing::SetListingField(*this, RxField::Yo, yo - s.drawing.VertexY[at]);
    });
  }
  SkipFailedStep(s.skippedSteps, [&] { editing::Redraw(s, *this, 0); });
  // After the redraw, the grid returns to the surface that was current, or to 0 when there was
  // none.
  FindSurfaceStep(s, *this, surf.value_or(0));
}

void MainForm::MenuEditMoveCursor_Click() {
  editing::RxModifiedBeforeCommand(state);
  state.dialogs->msgBox(QStringLiteral("Right-click on graphic to exactly center the clicked position of the Rx."));
  // The next right click completes this; centerMadeFrom lets app::EndWhatIsStale end it if the
  // prescription or units change first.
  state.editing.CenterOnCursorArmed = -1;
  state.editing.centerMadeFrom = app::MadeFromNow(state, app::kPlaceInputs);
}

}  // namespace vm
