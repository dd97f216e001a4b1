// Edit > Rescale (by the diameter of surface 1, by the focal length, or both by one factor) and
// Edit > Undo, which brings back the surfaces as they were last saved.
//
// Choices made on purpose:
// - A rescale is one change of the working copy: when a statement fails nothing is scaled.
// - Undo reloads the prescription held in the working copy (CurRxName), whatever row the list
//   shows.
#include <cmath>
#include <optional>

#include "app/main_form.h"
#include "app/stale_things.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/rx_listing.h"
#include "editing/edit_commands.h"
#include "editing/editing_state.h"
#include "optics/derived_values.h"
#include "optics/refractive_indices.h"
#include "optics/working_copy_edits.h"
#include "platform/stored_number.h"

namespace vm {

using namespace forms;

namespace {

// A typed number; nothing for an empty entry (also Cancel) or one that is no number. A number
// no stored field could hold (platform/stored_number.h) is told, naming `what` was asked for,
// and gives nothing either.
std::optional<double> typedNumber(AppState& s, const QString& text, const QString& what) {
  double v = 0;
  switch (ReadNumberEntry(text, &v)) {
    case NumberEntry::Number: return v;
    case NumberEntry::NotNumber: return std::nullopt;
    case NumberEntry::TooLarge:
    case NumberEntry::TooSmall: break;
  }
  s.dialogs->msgBox(NumberOutOfRange(what), vbOKOnly | vbExclamation);
  return std::nullopt;
}

// The end of a rescale: the surface grid re-read, redrawn, the change marked.
void afterRescale(MainForm& f) {
  AppState& s = f.state;
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  SkipFailedStep(s.skippedSteps, [&] { f.DrawRx(0); });
  // The change is the command's, not a key's: the grid's change handler finds it modified.
  s.catalogue.RxModified = -1;
  s.catalogue.RxModifiedBeforeKey = -1;
  f.GridDetail_Change();
  f.MenuFileSave.setEnabled(true);
}

}  // namespace

void MainForm::MenuEditRescaleBoth_Click() {
  AppState& s = state;
  editing::RxModifiedBeforeCommand(s);
  const std::optional<double> f =
      typedNumber(s, s.dialogs->inputBox(QStringLiteral("Enter factor for scaling both Diameter and Focal Length."),
                                         QStringLiteral("Rescaling Design"), QStringLiteral("2.000")),
                  QStringLiteral("the scaling factor"));
  if (!f || *f <= 0) return;
  if (!editing::MakeEdit(s, [f](db::Database& db) { optics::RescaleBoth(db, *f); })) return;
  afterRescale(*this);
}

void MainForm::MenuEditRescaleFL_Click() {
  AppState& s = state;
  editing::RxModifiedBeforeCommand(s);
  const Value designFL = listing(RxField::DesignFL).value();
  const std::optional<double> wanted = typedNumber(
      s, s.dialogs->inputBox(QStringLiteral("Enter New Focal Length."), QStringLiteral("Rescale Focal Length"),
                             listing(RxField::DesignFL).text()),
      QStringLiteral("the new focal length"));
  // The sign of the focal length cannot change, and a prescription without one cannot be scaled
  // to one.
  const double current = designFL.isNumber() ? designFL.number() : 0.0;
  if (!wanted || *wanted == 0) return;
  // A focal length of 0, or one so close to it that the factor and its powers (D scales by its
  // seventh) are no numbers, cannot be scaled to another: the user is told, nothing changes.
  const double f = std::fabs(*wanted / current);
  const double f7 = std::pow(f, 7);
  if (current == 0 || !std::isfinite(f7) || f7 == 0) {
    s.dialogs->msgBox(editing::kMsgCannotRescaleFL, vbOKOnly | vbExclamation);
    return;
  }
  if (*wanted * current < 0) return;
  MenuFileSave.setEnabled(true);
  if (!editing::MakeEdit(s, [f](db::Database& db) { optics::RescaleLengths(db, f); })) return;
  afterRescale(*this);
}

void MainForm::MenuEditRescaleDiameter_Click() {
  AppState& s = state;
  editing::RxModifiedBeforeCommand(s);
  const Value dia1 = listing(RxField::Dia1).value();
  const std::optional<double> wanted = typedNumber(
      s, s.dialogs->inputBox(QStringLiteral("Enter New Diameter for Surface #1."), QStringLiteral("Rescale Diameter"),
                             listing(RxField::Dia1).text()),
      QStringLiteral("the new diameter"));
  if (!wanted || *wanted == 0) return;
  MenuFileSave.setEnabled(true);
  if (!dia1.isNumber() || dia1.number() == 0) return;
  const double f = std::fabs(*wanted / dia1.number());
  if (!editing::MakeEdit(s, [f](db::Database& db) { optics::RescaleDiameter(db, f); })) return;
  afterRescale(*this);
}

void MainForm::MenuEditUndo_Click() {
  AppState& s = state;
  // Stored rows that another program made unloadable since they were loaded are not read: the
  // edits stay, still unsaved.
  QString refusal;
  SkipFailedStep(s.skippedSteps, [&] { refusal = catalogue::LoadRefusal(s, s.catalogue.CurRxName); });
  if (!refusal.isEmpty()) {
    s.dialogs->msgBox(refusal, vbOKOnly | vbExclamation);
    return;
  }
  SkipFailedStep(s.skippedSteps, [&] { catalogue::CopyRxIntoWorkingCopy(s, s.catalogue.CurRxName); });
  // The saved surfaces have no inserted row to place, nor the numbers a move was armed for: what
  // was armed on the rows before ends before the redraw.
  app::EndWhatIsStale(s);
  SkipFailedStep(s.skippedSteps, [&] { optics::UpdateRxIndices(s); });
  SkipFailedStep(s.skippedSteps, [&] { DrawRx(0); });
  optics::StoreDerivedValues(s);
  MenuFileSave.setEnabled(false);
  MenuTrace.setEnabled(true);
  s.catalogue.RxModified = 0;
}

}  // namespace vm
