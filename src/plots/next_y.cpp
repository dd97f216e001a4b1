// XY Plot > Next Y (F8): the quantities of the last sweep in a fixed cycle, skipping the groups
// switched off and the quantities without a valid point; while a copy is printed, the quantity
// shown once more.
#include <QSet>

#include "app/main_form.h"
#include "app/program_db.h"
#include "optics/trace_state.h"
#include "plots/next_y.h"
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

bool GroupTicked(MainForm& f, optics::PlotColumn column) {
  using optics::PlotColumn;
  switch (column) {
    case PlotColumn::TangentialComa:
    case PlotColumn::Distortion:
    case PlotColumn::FieldCurvature: return f.MenuPlotYDst.checked();
    case PlotColumn::MarginalL:
    case PlotColumn::ZonalL: return f.MenuPlotYL.checked();
    default: return true;
  }
}

void Draw(AppState& s, MainForm& f) {
  const PlotState& p = s.plots;
  DrawXYPlot(s, f, SweepXAxis(s), p.YIndex, p.PlotYName, s.trace.XCurrent, p.YCurrent);
}

}  // namespace

}  // namespace vm::plots

namespace vm {

void MainForm::MenuPlotNextY_Click() {
  AppState& s = state;
  if (s.trace.Printing != 0) {
    plots::DrawShownXYPlot(s, *this);
    return;
  }
  plots::NextYContext c;
  c.zoneSweep = s.trace.PlotXParam == engine::Sweep::Z;
  c.onAxis = app::NzNum(Value(TextObjectHeight.text())) == 0 && app::NzNum(Value(TextObjectAngle.text())) == 0;
  c.lGroup = MenuPlotYL.checked();
  // One full cycle at most: every quantity the cycle reaches is tried once, and of those without
  // a valid point only the first is reported.
  QSet<QString> tried;
  bool reported = false;
  QString name = s.plots.PlotYName;
  for (;;) {
    name = plots::NextYName(name, c);
    if (tried.contains(name)) return;
    tried.insert(name);
    plots::Select(s, name);
    if (!plots::GroupTicked(*this, s.plots.YIndex)) continue;
    if (!plots::ExtremesOf(s, s.plots.YIndex).anyNonzero) {
      if (reported) continue;
      reported = true;
    }
    s.plots.NoValidPoint = false;
    plots::Draw(s, *this);
    if (!s.plots.NoValidPoint) return;
  }
}

}  // namespace vm
