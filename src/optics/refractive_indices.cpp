#include "optics/refractive_indices.h"

#include "app/app_state.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/trace_menu_items.h"
#include "optics/engine/conrady.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "optics/trace_state.h"
#include "platform/vb.h"

namespace vm::optics {

int CheckedItem(const forms::ControlArray<forms::MenuItem>& items) {
  int checked = -1;
  for (int k = items.lbound(); k <= items.ubound(); ++k)
    if (items[k].checked()) checked = k;
  return checked;
}

float DesignBoxNm(const QString& designText) {
  const int line = DesignLine(designText);
  return line < 0 ? DesignNumber(designText) : static_cast<float>(Val(LineNumberText(line)));
}

namespace {

// What the indices' update reads and writes of the main window.
struct IndexView : app::ObjectBoxes, app::MainGrids, app::TraceMenuItems {
  IndexView(MainForm& form) : ObjectBoxes(form), MainGrids(form), TraceMenuItems(form) {}
};

}  // namespace

bool CalcCustomIndex(AppState& state, float nm) {
  if (nm < engine::kCustomMinNm || nm > engine::kCustomMaxNm) {
    if (state.dialogs) state.dialogs->msgBox(kCustomRangeMessage, vbOKOnly);
    // Selecting the line runs the design box's Click, which updates every index for it.
    SkipFailedStep(state.skippedSteps, [&] { app::ObjectBoxes(*state.app.mainForm).ComboDesignNM.setListIndex(engine::kDesignFallbackLine); });
    return false;
  }
  SkipFailedStep(state.skippedSteps, [&] { detail::StoreCustomIndices(state, nm); });
  return true;
}

void UpdateRxIndices(AppState& state) {
  const IndexView form(*state.app.mainForm);
  const QString designText = form.ComboDesignNM.text();
  const QString objectMedium = form.TextObjectMedium.text();
  const int line = DesignLine(designText);
  // Until the design indices are all written the rows hold those of no one wavelength.
  state.trace.indicesNm.reset();
  const std::size_t skippedBefore = state.skippedSteps.count();
  if (line < 0) {
    if (!CalcCustomIndex(state, DesignNumber(designText))) return;
    detail::WriteDesignIndices(state, QStringLiteral("Calc"), objectMedium);
  } else {
    detail::WriteDesignIndices(state, LineColumn(line), objectMedium);
  }
  if (state.skippedSteps.count() == skippedBefore) {
    state.trace.indicesNm = DesignBoxNm(designText);
    state.trace.indicesObjectMedium = objectMedium;
  }

  int blue = CheckedItem(form.MenuViewOptionsCadmiumBlue);
  int red = CheckedItem(form.MenuViewOptionsHydrogenRed);
  // A default line is stored in the prescription's [Rx] row through the list's current row;
  // the cell is written through at once, so the grid only needs to show it.
  if (blue < 0) {
    blue = engine::kDefaultBlueItem;
    SkipFailedStep(state.skippedSteps, [&] {
      form.MenuViewOptionsCadmiumBlue[blue].setChecked(true);
      form.listing(RxField::BlueNm).setValue(Value(LineNumberText(blue)));
      form.GridListing.refresh();
    });
  }
  if (red < 0) {
    red = engine::kDefaultRedItem;
    SkipFailedStep(state.skippedSteps, [&] {
      form.MenuViewOptionsHydrogenRed[red].setChecked(true);
      form.listing(RxField::RedNm).setValue(Value(LineNumberText(red + engine::kRedFirstLine)));
      form.GridListing.refresh();
    });
  }
  state.trace.indicesBlue = -1;
  detail::WriteLineIndex(state, QStringLiteral("Nblue"), blue);
  state.trace.indicesBlue = blue;
  state.trace.indicesRed = -1;
  detail::WriteLineIndex(state, QStringLiteral("Nred"), red + engine::kRedFirstLine);
  state.trace.indicesRed = red;
  SkipFailedStep(state.skippedSteps, [&] { form.DataDetail.refresh(); });
}

}  // namespace vm::optics
