// XY Plot > Next Y (F8): the quantities of the last sweep in a fixed cycle, skipping the groups
// switched off and the quantities without a valid point; while a copy is printed, the quantity
// shown once more.
#include "plots/next_y.h"

#include <bitset>

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"
#include "platform/value.h"

namespace vm::plots {

YQuantity NextYQuantity(std::optional<YQuantity> current, const NextYContext& c) {
  if (!current) return YQuantity::MarginalSpherical;
  const YQuantityRow& row = RowOf(*current);
  const NextStep next = c.zoneSweep ? row.nextInZone : row.next;
  const YQuantity afterFieldGroup = c.lGroup ? YQuantity::MarginalL : YQuantity::MarginalSpherical;
  switch (next.rule) {
    case NextRule::Always: return next.to;
    case NextRule::IfLGroup: return c.lGroup ? next.to : YQuantity::MarginalSpherical;
    case NextRule::IfOffAxis: return c.onAxis ? afterFieldGroup : next.to;
  }
  return next.to;
}

namespace {

// The quantity becomes the one shown, with its value in the current design (a read-out without
// a number leaves YCurrent, unless it is read through NzNum).
void Select(AppState& s, YQuantity q) {
  PlotState& p = s.plots;
  p.PlotYName = q;
  if (auto v = CurrentValueOf(s, q)) p.YCurrent = *v;
}

bool GroupTicked(const app::PlotMenuItems& menu, YQuantity q) {
  switch (RowOf(q).group) {
    case YGroup::ComaDistortion: return menu.MenuPlotYDst.checked();
    case YGroup::ImageDistances: return menu.MenuPlotYL.checked();
    case YGroup::Aberrations:
    case YGroup::NotInCycle: break;
  }
  return true;
}

void Draw(AppState& s, MainForm& f, YQuantity q) {
  DrawXYPlot(s, f, SweepXAxis(s), q, s.trace.XCurrent, s.plots.YCurrent);
}

}  // namespace

void DrawNextY(AppState& s, MainForm& form) {
  if (s.trace.Printing != 0) {
    DrawShownXYPlot(s, form);
    return;
  }
  const app::ObjectBoxes object(form);
  const app::PlotMenuItems menu(form);
  NextYContext c;
  c.zoneSweep = s.trace.PlotXParam == engine::Sweep::Z;
  c.onAxis = app::NzNum(Value(object.TextObjectHeight.text())) == 0 &&
             app::NzNum(Value(object.TextObjectAngle.text())) == 0;
  c.lGroup = menu.MenuPlotYL.checked();
  // One full cycle at most: every quantity the cycle reaches is tried once, and of those without
  // a valid point only the first is reported.
  std::bitset<kYQuantityCount> tried;
  bool reported = false;
  std::optional<YQuantity> q = s.plots.PlotYName;
  for (;;) {
    q = NextYQuantity(q, c);
    const auto k = static_cast<size_t>(*q);
    if (tried[k]) return;
    tried[k] = true;
    Select(s, *q);
    if (!GroupTicked(menu, *q)) continue;
    if (!ExtremesOf(s, ColumnOf(*q)).anyNonzero) {
      if (reported) continue;
      reported = true;
    }
    s.plots.NoValidPoint = false;
    Draw(s, form, *q);
    if (!s.plots.NoValidPoint) return;
  }
}

}  // namespace vm::plots
