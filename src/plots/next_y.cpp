// XY Plot > Next Y (F8): the quantities of the last sweep in a fixed cycle, skipping the groups
// switched off and the quantities without a valid point; while a copy is printed, the quantity
// shown once more.
#include "plots/next_y.h"

#include <QSet>

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/xy_plot.h"
#include "platform/value.h"

namespace vm::plots {

QString NextYName(const QString& current, const NextYContext& c) {
  const bool z = c.zoneSweep;
  const QString afterFieldGroup = c.lGroup ? QStringLiteral("L'") : QStringLiteral("LA'");
  if (current == QLatin1String("LA'")) return QStringLiteral("LZA'");
  if (current == QLatin1String("LZA'")) return z ? QStringLiteral("Chr'") : QStringLiteral("OSC");
  if (current == QLatin1String("OSC")) return QStringLiteral("Chr'");
  if (current == QLatin1String("Chr'")) {
    if (z) return QStringLiteral("Lz'");
    return c.onAxis ? afterFieldGroup : QStringLiteral("Coma");
  }
  if (current == QLatin1String("Coma")) return QStringLiteral("Dst %");
  if (current == QLatin1String("Dst %")) return QStringLiteral("FldCurv");
  if (current == QLatin1String("FldCurv")) return afterFieldGroup;
  if (current == QLatin1String("L'")) return QStringLiteral("Lz'");
  if (current == QLatin1String("Lz'")) return z ? QStringLiteral("LZA'") : QStringLiteral("LA'");
  return QStringLiteral("LA'");
}

namespace {

// The quantity becomes the one shown: its column and its value in the current design (a
// read-out without a number leaves YCurrent, unless it is read through NzNum).
void Select(AppState& s, const QString& name) {
  PlotState& p = s.plots;
  p.PlotYName = name;
  // NextYName names only quantities of the sweep.
  const YQuantity q = QuantityOf(name).value();
  p.YIndex = q.column;
  if (auto v = CurrentValueOf(s, q)) p.YCurrent = *v;
}

bool GroupTicked(const app::PlotMenuItems& menu, optics::PlotColumn column) {
  using optics::PlotColumn;
  switch (column) {
    case PlotColumn::TangentialComa:
    case PlotColumn::Distortion:
    case PlotColumn::FieldCurvature: return menu.MenuPlotYDst.checked();
    case PlotColumn::MarginalL:
    case PlotColumn::ZonalL: return menu.MenuPlotYL.checked();
    default: return true;
  }
}

void Draw(AppState& s, MainForm& f) {
  const PlotState& p = s.plots;
  DrawXYPlot(s, f, SweepXAxis(s), p.YIndex, p.PlotYName, s.trace.XCurrent, p.YCurrent);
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
  QSet<QString> tried;
  bool reported = false;
  QString name = s.plots.PlotYName;
  for (;;) {
    name = NextYName(name, c);
    if (tried.contains(name)) return;
    tried.insert(name);
    Select(s, name);
    if (!GroupTicked(menu, s.plots.YIndex)) continue;
    if (!ExtremesOf(s, s.plots.YIndex).anyNonzero) {
      if (reported) continue;
      reported = true;
    }
    s.plots.NoValidPoint = false;
    Draw(s, form);
    if (!s.plots.NoValidPoint) return;
  }
}

}  // namespace vm::plots
