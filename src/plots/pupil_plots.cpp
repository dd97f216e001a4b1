// XY Plot > H' - Tan U' and H' - L: 101 rays through the entrance pupil from the object point,
// each plotted by its height H' in the paraxial image plane against minus the tangent of its
// final slope (a ray fan) or against the axial intercept L of the entering ray.
#include <cmath>

#include "app/made_from.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "display/drawing_state.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "plots/pupil_plots.h"
#include "plots/xy_plot.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

using optics::PlotColumn;

void ClearPlot(MainForm& form) {
  if (Canvas* c = form.Plot.canvas()) c->Cls();
}

// Both pupil plots: the scan, then H' drawn against minus tan U' or L, the marker at the chief ray.
void PupilPlot(AppState& s, MainForm& f, bool againstL) {
  auto step = [&](auto&& fn) { SkipFailedStep(s.skippedSteps, fn); };
  // The reference (the paraxial image distance of the read-outs) and the rays must be of one
  // wavelength and one prescription: read-outs of another wavelength than the indices', or made
  // of inputs no longer current (app/made_from.h), are traced again first. The trace's refresh
  // then finds no pupil plot shown and does not come back here.
  const optics::TraceState::MadeReadOuts& made = s.trace.madeReadOuts;
  if (s.trace.indicesNm && made.valid &&
      (made.from.nm != s.trace.indicesNm || !app::StillCurrent(s, made.from))) {
    s.drawing.Screen.xCaption.clear();
    step([&] { f.MenuTraceAxialOblique_Click(); });
  }
  s.trace.PlotXParam = engine::Sweep::HTanU;
  step([&] { ClearPlot(f); });
  step([&] {
    for (forms::TextBox* box : {&f.HiYAxisLabel, &f.HiXAxisLabel, &f.LoXAxisLabel}) box->setForeColor(kYellow);
  });
  if (!ScanPupil(s, f, againstL)) return;
  step([&] {
    for (forms::TextBox* box : {&f.HiYAxisLabel, &f.LoYAxisLabel, &f.YAxisLabel, &f.HiXAxisLabel, &f.LoXAxisLabel})
      box->setBackColor(vbBlack);
  });
  const auto& data = s.trace.PlotData;
  const int c = s.trace.ChiefPct;
  const XAxis x = againstL ? XAxis{display::ScreenShows::PlotHL, engine::Sweep::HTanU, PlotColumn::PupilL,
                                   QStringLiteral("L")}
                           : XAxis{display::ScreenShows::PlotHTanU, engine::Sweep::HTanU,
                                   PlotColumn::PupilMinusTanU, QStringLiteral("TAN U'")};
  DrawXYPlot(s, f, x, YQuantity::PupilH, data.get(c, x.column), data.get(c, PlotColumn::PupilH));
  step([&] {
    f.MenuPlotResetX.setEnabled(false);
    f.MenuPlotNextY.setEnabled(false);
  });
}

}  // namespace

PupilRow PupilRowOf(double finalSlope, float imageDistance, std::optional<double> paraxialImage,
                    double objectSideL) {
  PupilRow row;
  const double t = std::tan(finalSlope);
  // A ray within about 0.06 degrees of the perpendicular has no usable slope.
  row.minusTan = std::fabs(t) >= 1000 ? 0.0f : static_cast<float>(-t);
  if (paraxialImage)
    row.h = static_cast<float>((static_cast<double>(imageDistance) - *paraxialImage) * row.minusTan);
  row.l = row.h != 0 ? static_cast<float>(objectSideL) : 0.0f;
  return row;
}

bool ScanPupil(AppState& state, MainForm& form, bool withL) {
  optics::TraceState& ts = state.trace;
  ts.HTanUData.redim();
  ts.PlotData.redim();
  ts.PupilScanL.assign(engine::kMaxPoint + 1, 0.0);
  // The paraxial image distance of the design; none when its read-out holds no number (an image
  // at infinity), which leaves every H' at 0.
  std::optional<double> paraxial;
  double v = 0;
  if (parseNumber(ts.readOuts.text(ReadOut::ParaxialL), &v) == NumberParse::Ok) paraxial = v;
  for (int16_t i = 1; i <= 101; ++i) {
    SkipFailedStep(state.skippedSteps, [&] {
      int16_t point = 0;
      optics::TraceRx(state, RayCode::PupilScan, RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, 0, point, i);
    });
    // A missing index: the engine has said so; nothing it found is a ray.
    if (ts.results().designIndexMissing || ts.TraceStatus() == engine::kIndexMissing) {
      SkipFailedStep(state.skippedSteps, [&] { ClearPlot(form); });
      return false;
    }
    const PupilRow row = PupilRowOf(ts.HTanUData.get(RayCode::PupilScan, i), ts.PlotData.get(i, PlotColumn::MarginalL),
                                    paraxial, ts.PupilScanL[static_cast<size_t>(i)]);
    ts.PlotData.store(i, PlotColumn::PupilMinusTanU, row.minusTan);
    ts.PlotData.store(i, PlotColumn::PupilH, row.h);
    if (withL) ts.PlotData.store(i, PlotColumn::PupilL, row.l);
  }
  return true;
}

}  // namespace vm::plots

namespace vm {

void MainForm::MenuPlotHTanU_Click() { plots::PupilPlot(state, *this, false); }
void MainForm::MenuPlotHL_Click() { plots::PupilPlot(state, *this, true); }

}  // namespace vm
