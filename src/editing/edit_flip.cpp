// Edit > Flip: a surface, the element that begins at the current surface, or the whole
// prescription turned round. Each flip saves the prescription first, so that Edit > Undo returns
// to it as it was just before the flip; changes not saved yet are saved or dropped as the user
// answers the save question, never stored unasked. When that save fails, nothing is flipped.
//
// Choices made on purpose:
// - A flip is one change of the working copy: when a statement fails nothing is flipped (a
//   half-flipped prescription is neither the old one nor the new).
// - A declined question leaves the modified mark as it was: as the save left it, or, for the
//   element's question asked before the save, as it was before the submenu opened.
// - The indices follow the media to their new rows before the redraw (the rows kept the indices
//   of the media they had, so the drawing traced the old glasses).
// - The save before a flip drops the rows still "New" and numbers the rest on without a gap;
//   a flip of a surface or element asked on such a row is refused before that save.
// - Flip Rx turns every row of the working copy, however many the last drawing counted.
#include <optional>

#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/unsaved_changes.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/file_save.h"
#include "catalogue/rx_listing.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/edit_commands.h"
#include "optics/surface_type_text.h"
#include "optics/trace_state.h"
#include "optics/working_copy_edits.h"

namespace vm {

using namespace forms;

namespace {

// The end of a completed flip: the surface grid re-read, redrawn, Save offered. The media moved
// to other rows, whose indices are those of the media they had: they are computed again first.
void afterFlip(MainForm& f) {
  AppState& s = f.state;
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  s.catalogue.IndicesStale = true;
  catalogue::RefreshStaleIndices(f);
  SkipFailedStep(s.skippedSteps, [&] { f.DrawRx(0); });
  f.MenuFileSave.setEnabled(true);
  s.catalogue.RxModified = -1;
}

void save(MainForm& f) {
  SkipFailedStep(f.state.skippedSteps, [&] { f.MenuFileSave_Click(); });
}

// The save a flip makes first, so that Undo returns to the prescription as it was before the
// flip. Changes the user has not saved are not stored without asking: Yes saves them, No drops
// them (the flip then turns the stored prescription), Cancel keeps them and ends the flip.
// `before` is the modified mark before the Edit submenu opened. False when the flip must not go on.
bool saveFirst(MainForm& f, int16_t before) {
  AppState& s = f.state;
  if (!app::HoldsUnsavedChanges(s, f, before)) {
    // A save the user did not ask for: one that fails (a full disk) refuses the flip, told once in
    // the flip's words with the cause, the prescription left as it was with nothing unsaved.
    const bool saveOffered = f.MenuFileSave.enabled();
    if (const std::optional<RuntimeError> failure = catalogue::SaveShownRx(f)) {
      s.skippedSteps.record(*failure);
      s.dialogs->msgBox(editing::kMsgUnknownDataAccessError + app::CauseLine(*failure));
      f.MenuFileSave.setEnabled(saveOffered);
      s.catalogue.RxModified = before;
      return false;
    }
    return true;
  }
  const int answer = s.dialogs->msgBox(QStringLiteral("Save changes to currently displayed Rx?"), vbYesNoCancel);
  if (answer == vbYes) {
    save(f);
    return !f.MenuFileSave.enabled();  // a save that failed has said so
  }
  if (answer == vbNo) return catalogue::DropEditsOfShown(f);
  s.catalogue.RxModified = before;
  return false;
}

bool ask(AppState& s, const QString& question) { return s.dialogs->msgBox(question, vbYesNo | vbQuestion) == vbYes; }

// A surface still "New" has no shape to flip, and the save a flip runs first drops it; a row whose
// Type names no type cannot be saved at all. Either way the flip is refused with the surface
// table's message before anything is saved.
bool refusedForType(MainForm& f) {
  const std::optional<Value> type = editing::CurrentCell(f, SurfaceField::Type);
  if (!type || !optics::TypeIs(type->toString(), SurfaceType::New)) return catalogue::AskTypeOfUntypedRow(f);
  f.state.dialogs->msgBox(catalogue::kMsgSelectSurfaceType);
  return true;
}

}  // namespace

void MainForm::MenuEditFlipSurface_Click() {
  AppState& s = state;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  if (refusedForType(*this)) {
    s.catalogue.RxModified = before;
    return;
  }
  const int n = editing::CurrentSurface(state);
  if (!saveFirst(*this, before)) return;
  if (!ask(s, QStringLiteral("Flip Surface # ") + QString::number(n) + QStringLiteral(" ?"))) return;
  if (!editing::MakeEdit(s, [n](db::Database& db) { optics::FlipSurface(db, n); })) return;
  afterFlip(*this);
}

void MainForm::MenuEditFlipElement_Click() {
  AppState& s = state;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  if (refusedForType(*this)) {
    s.catalogue.RxModified = before;
    return;
  }
  const int n = editing::CurrentSurface(state);
  if (!ask(s, QStringLiteral("Flip Element Defined by Surface # ") + QString::number(n) + QStringLiteral(" ?"))) {
    s.catalogue.RxModified = before;
    return;
  }
  if (!saveFirst(*this, before)) return;
  // The last surface begins no element.
  if (s.drawing.SurfCount.isNumber() && n == static_cast<int>(s.drawing.SurfCount.number())) {
    s.dialogs->beep();
    return;
  }
  bool flipped = false;
  if (!editing::MakeEdit(s, [&](db::Database& db) { flipped = optics::FlipElement(db, n); })) return;
  if (!flipped) {
    s.dialogs->beep();
    return;
  }
  afterFlip(*this);
}

void MainForm::MenuEditFlipRx_Click() {
  AppState& s = state;
  const int16_t before = editing::RxModifiedBeforeCommand(s);
  if (catalogue::AskTypeOfUntypedRow(*this) || !ask(s, QStringLiteral("Flip Entire Rx?"))) {
    s.catalogue.RxModified = before;
    return;
  }
  // The save is a command of its own, ended (and its messages shown) before the question about
  // tilted or reflecting surfaces, which is asked about the rows as saved.
  if (!saveFirst(*this, before)) return;
  std::optional<optics::FlipRxPlan> plan;
  try {
    plan = optics::PlanFlipRx(*s.app.ProgramDb);
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    s.dialogs->msgBox(editing::kMsgUnknownDataAccessError);
    afterFlip(*this);
    return;
  }
  if (plan->tiltedOrReflecting &&
      !ask(s, QStringLiteral("Flipping an Rx containing tilted or reflective surfaces may yield unpredictable "
                             "results. Continue?")))
    return;
  // The flip, the pupil written with it and the redraw: one commit for each file they change.
  app::CommandTransaction command(s);
  try {
    const Value dia1 = optics::ApplyFlipRx(*s.app.ProgramDb, *plan);
    // The pupil is the new first surface's diameter; the record keeps the stored one until the
    // flip is saved.
    if (dia1.isNumber()) s.trace.editedPupil = {s.catalogue.CurRxName, dia1.number(), true};
  } catch (const RuntimeError& e) {
    // Nothing was flipped (the flip is one change); the prescription is shown as it is.
    s.skippedSteps.record(e);
    s.dialogs->msgBox(editing::kMsgUnknownDataAccessError);
  }
  afterFlip(*this);
}

}  // namespace vm
