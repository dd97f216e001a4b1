/*
 * Copies what the last redraw derived into the list's current row, behind gates that each end the
 * function when they fail: a main window, a drawing with surfaces, the list on the drawn
 * prescription, the drawing still current, then the stored rows, then the traced wavelength. Each
 * list access runs inside SkipFailedStep, so a flag left false by a step that did not finish also
 * stops the chain.
 */
#include "optics/derived_values.h"

#include "app/app_state.h"
#include "app/main_grids.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "optics/stored_rows_match.h"
#include "optics/trace_state.h"

namespace vm::optics {

namespace {

// Does nothing for a value the redraw did not derive, so the column keeps what it holds.
void Hold(AppState& state, const app::MainGrids& form, RxField field, const std::optional<Value>& v) {
  if (v) SkipFailedStep(state.skippedSteps, [&] { form.listing(field).holdValue(*v); });
}

// The row's stored Design nm is the wavelength the focal length was traced at.
bool TracedAtStoredWavelength(const app::MainGrids& form, const display::DrawnRx& drawn) {
  const Value stored = form.listing(RxField::DesignNm).value();
  // Both sides are compared as Singles: a stored number matches only when it rounds to the same
  // float as the traced wavelength.
  return drawn.indicesNm && stored.isNumber() && static_cast<float>(stored.number()) == *drawn.indicesNm;
}

}  // namespace

void StoreDerivedValues(AppState& state) {
  if (!state.app.mainForm) return;
  const display::DrawnRx& drawn = state.drawing.drawn;
  if (drawn.from.of == 0 || !drawn.from.surfaces) return;
  const app::MainGrids form(*state.app.mainForm);
  bool listed = false;
  SkipFailedStep(state.skippedSteps, [&] {
    listed = form.DataListing.hasCurrentRecord() && form.listing(RxField::RxName).value().toString() == drawn.rxName;
  });
  if (!listed || !app::StillCurrent(state, drawn.from)) return;
  Hold(state, form, RxField::SFactor, drawn.sFactor);

  bool stored = false;
  SkipFailedStep(state.skippedSteps, [&] {
    stored = HoldsStoredRows(app::ProgramDb(state), *drawn.from.surfaces, drawn.rxName);
  });
  if (!stored) return;
  if (drawn.dia1) SkipFailedStep(state.skippedSteps, [&] { form.listing(RxField::Dia1).setValue(*drawn.dia1); });
  Hold(state, form, RxField::RelD, drawn.relD);
  if (!drawn.designFL || state.catalogue.NewRxMode == -1) return;
  bool atStored = false;
  SkipFailedStep(state.skippedSteps, [&] { atStored = TracedAtStoredWavelength(form, drawn); });
  if (!atStored) return;
  Hold(state, form, RxField::DesignFL, drawn.designFL);
  Hold(state, form, RxField::RelF, drawn.relF);
  // What No on the save question puts back follows the focal length stored.
  catalogue::CatalogueState::StoredListingValues& k = state.catalogue.StoredListing;
  // An empty name never matches, so a list with no stored listing is left alone.
  if (!k.rxName.isEmpty() && k.rxName == drawn.rxName) {
    k.designFL = *drawn.designFL;
    k.relF = *drawn.relF;
  }
}

}  // namespace vm::optics
