// The wavelength controls of the main window: the design-wavelength box ComboDesignNM and the
// red and blue line items of Trace > Options.
#include <optional>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/unsaved_changes.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "optics/derived_values.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "optics/refractive_indices.h"
#include "optics/stored_rows_match.h"
#include "optics/trace_state.h"
#include "optics/wavelength_controls.h"
#include "platform/vb.h"

namespace vm {

namespace optics {

QString WavelengthValueText(const QString& caption) {
  bool ok = false;
  const double nm = caption.trimmed().section(QLatin1Char(' '), 0, 0).toDouble(&ok);
  return ok ? Value(nm).toString() : QString();
}

void CheckLineItem(forms::ControlArray<forms::MenuItem>& items, int firstLine, const QString& value) {
  for (int i = items.lbound(); i <= items.ubound(); ++i) items[i].setChecked(false);
  for (int i = items.lbound(); i <= items.ubound(); ++i) {
    if (LineNumberText(firstLine + i - items.lbound()) == value) {
      items[i].setChecked(true);
      return;
    }
  }
}

}  // namespace optics

using optics::LineNumberText;

namespace {

// Val of a list cell; Null has no number (the comparison step then fails and is skipped).
std::optional<double> CellNumber(const Value& v) {
  if (v.isNull()) return std::nullopt;
  return Val(v.toString());
}

}  // namespace

void MainForm::ComboDesignNM_Click() {
  AppState& state = this->state;
  SkipFailedStep(state.skippedSteps, [&] { optics::UpdateRxIndices(state); });
  SkipFailedStep(state.skippedSteps, [&] { MenuTraceSpotAutoscale.setChecked(true); });
  state.trace.ForgetTraceStatus();
  const display::ScreenState& screen = state.drawing.Screen;
  if (const display::ScreenShows plot = screen.xCaption.plot;
      plot == display::ScreenShows::PlotHTanU || plot == display::ScreenShows::PlotHL) {
    // A pupil plot's reference (the paraxial image distance of the read-outs) and its chief ray
    // come from the Axial & Oblique trace: that is traced at the new wavelength first, so that
    // the read-outs, the reference and the curve are of one wavelength. The trace's refresh
    // finds no pupil plot shown and does not come back here.
    state.drawing.Screen.xCaption.clear();
    SkipFailedStep(state.skippedSteps, [&] { MenuTraceAxialOblique_Click(); });
    SkipFailedStep(state.skippedSteps, [&] {
      if (plot == display::ScreenShows::PlotHTanU)
        MenuPlotHTanU_Click();
      else
        MenuPlotHL_Click();
    });
    return;
  }
  const QString design = ComboDesignNM.text();
  // A listed line chosen on the trace display is traced there, not stored. Loading a
  // prescription shows its stored wavelength, or one used instead of a stored one that cannot be
  // used: neither is a choice of the user, and nothing is stored. Any other choice is stored
  // before the redraw, so that the focal length it stores is that of the stored wavelength; while
  // the surfaces are edited it waits for the save, which stores it with them (the focal length of
  // the stored surfaces at it is not traced).
  const bool tracedOnly = screen.blackTraceDisplay() && optics::DesignLine(design) >= 0;
  if (!tracedOnly && !state.catalogue.LoadingDesignNm) {
    SkipFailedStep(state.skippedSteps, [&] {
      const QString listed = listing(RxField::RxName).value().toString();
      if (optics::HoldsStoredRows(app::ProgramDb(state), *optics::CurrentWorkingCopy(state), listed))
        listing(RxField::DesignNm).setValue(Value(Val(design)));
    });
  }
  SkipFailedStep(state.skippedSteps, [&] { DrawRx(0); });
  // The focal length at the stored wavelength (and the pupil of a prescription just loaded) go
  // into the row; one only traced here is shown.
  if (!tracedOnly) optics::StoreDerivedValues(state);
  if (!tracedOnly && !state.catalogue.LoadingDesignNm) app::StoredByItself(*this);
  // A typed wavelength the refresh applies (the trace would come back here) leaves the read-outs
  // of the one traced before, which are blanked with every other thing made of it
  // (app/stale_things.h).
  if (tracedOnly) SkipFailedStep(state.skippedSteps, [&] { MenuTraceAxialOblique_Click(); });
}

void MainForm::ComboDesignNM_Validate(int16_t& Cancel) {
  if (ComboDesignNM.listIndex() != -1) return;
  const QString replacement = optics::CustomWavelengthReplacement(ComboDesignNM.text());
  if (replacement.isEmpty()) return;
  if (state.dialogs) state.dialogs->msgBox(optics::kCustomRangeMessage, vbOKOnly);
  SkipFailedStep(state.skippedSteps, [&] { ComboDesignNM.setFocus(); });
  ComboDesignNM.setText(replacement);
  Cancel = -1;
}

namespace {

// The common steps of the red and blue items: store the line's number in the list column,
// warn when the pair is in the wrong order, check the item of the stored line alone, and save
// when nothing else is unsaved.
void ChooseLine(MainForm& form, forms::ControlArray<forms::MenuItem>& items, int line, RxField own,
                RxField other, bool chosenIsBlue) {
  const int firstLine = chosenIsBlue ? 0 : engine::kRedFirstLine;
  const QString chosen = LineNumberText(line);
  SkipFailedStep(form.state.skippedSteps, [&] { form.listing(own).setValue(Value(chosen)); });
  SkipFailedStep(form.state.skippedSteps, [&] {
    const Value otherValue = form.listing(other).value();
    const auto otherNm = CellNumber(otherValue);
    if (!otherNm) return;
    const double chosenNm = Val(chosen);
    const bool wrongOrder = chosenIsBlue ? *otherNm <= chosenNm : *otherNm >= chosenNm;
    if (!wrongOrder || !form.state.dialogs) return;
    const QString text =
        chosenIsBlue
            ? QStringLiteral("You should select a 'Blue' wavelength that is shorter than %1, the 'Red' wavelength selected for this Rx.")
            : QStringLiteral("You should select a 'Red' wavelength that is longer than %1, the 'Blue' wavelength selected for this Rx.");
    form.state.dialogs->msgBox(text.arg(otherValue.toString()), vbOKOnly,
                                    QStringLiteral("Shorter Wavelength Recommended"));
  });
  // The tick shows what the prescription holds: the chosen line once it is stored, the old one
  // when the data file refused it (held by another program, say).
  SkipFailedStep(form.state.skippedSteps,
                 [&] { optics::CheckLineItem(items, firstLine, form.listing(own).text()); });
  // The cell was written through to the [Rx] row; the grid only needs to show it.
  SkipFailedStep(form.state.skippedSteps, [&] { form.GridListing.refresh(); });
  app::StoredByItself(form);
  // The line is stored alone, in its own field: edits not saved (surfaces, a typed object value)
  // wait for the user's own Save, which a Save run here would make for them. With none, the Save
  // stores the prescription as drawn and redraws it.
  if (app::HoldsUnsavedChanges(form.state, form))
    SkipFailedStep(form.state.skippedSteps, [&] { form.DrawRx(0); });
  else
    SkipFailedStep(form.state.skippedSteps, [&] { form.MenuFileSave_Click(); });
}

}  // namespace

void MainForm::MenuViewOptionsCadmiumBlue_Click(int16_t Index) {
  if (Index < 0 || Index >= engine::kBlueItemCount) return;
  ChooseLine(*this, MenuViewOptionsCadmiumBlue, Index, RxField::BlueNm, RxField::RedNm, true);
}

void MainForm::MenuViewOptionsHydrogenRed_Click(int16_t Index) {
  if (Index < 0 || Index >= engine::kRedItemCount) return;
  ChooseLine(*this, MenuViewOptionsHydrogenRed, Index + engine::kRedFirstLine, RxField::RedNm, RxField::BlueNm, false);
}

}  // namespace vm
