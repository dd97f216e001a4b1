#include "display/axial_oblique.h"

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "app/program_control.h"
#include "display/drawing_state.h"
#include "optics/engine/trace_engine.h"
#include "optics/trace_publish.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/vb.h"

namespace vm::display {

const QString kMsgNoObliqueRays = QStringLiteral(
    "No Oblique Rays can pass through the system.\r\nTry reducing the Object Angle or Height.");

namespace {

constexpr int16_t kFirstPoint = 1;
constexpr int16_t kLastPoint = engine::kMaxPoint;

// Not 0: a number other than 0, or a box that holds no number.
bool NotZero(const std::optional<double>& v) { return !v || *v != 0; }

// The arrow comes back however the run ends, also when an error leaves it.
struct ArrowAtEnd {
  AppState& s;
  ~ArrowAtEnd() { app::SetMousePointer(s, app::vbArrow); }
};

}  // namespace

std::optional<double> NumberInBox(const QString& text) {
  double d = 0;
  if (parseNumber(text, &d) != NumberParse::Ok) return std::nullopt;
  return d;
}

ObliquePoints ObliquePointsFrom(const optics::CodePointTable& htanu,
                                std::optional<double> objectAngle) {
  ObliquePoints p;
  for (int16_t k = kFirstPoint; k <= kLastPoint && p.top == 0; ++k)
    if (htanu.get(RayCode::PupilScan, k) != 0) p.top = k;
  for (int16_t k = kLastPoint; k >= kFirstPoint && p.bot == 0; --k)
    if (htanu.get(RayCode::PupilScan, k) != 0) p.bot = k;
  p.chief = static_cast<int16_t>((p.top + p.bot) / 2);
  if (p.chief != 0 && objectAngle) p.chief = static_cast<int16_t>(p.chief - Sgn(*objectAngle));
  return p;
}

int PupilScan(const std::function<int16_t(int16_t point)>& traceAt) {
  int traced = 0;
  for (int16_t p = kFirstPoint; p <= kLastPoint; ++p) {
    ++traced;
    if (traceAt(p) == engine::kIndexMissing) break;
  }
  return traced;
}

namespace {

// Runs a step of the trace that is skipped when it fails.
template <class Body>
void Step(AppState& s, Body&& body) {
  SkipFailedStep(s.skippedSteps, body);
}

std::optional<double> ObjectAngle(const MainForm& f) { return NumberInBox(f.TextObjectAngle.text()); }
std::optional<double> ObjectHeight(const MainForm& f) { return NumberInBox(f.TextObjectHeight.text()); }

// Before the trace: the kind of rays drawn, a fresh trace display when the spot menu asks, the
// lens on the page of a printed copy, and no plot shown.
void PrepareTraceDisplay(AppState& s, MainForm& f) {
  optics::TraceState& ts = s.trace;
  auto step = [&s](auto&& body) { Step(s, body); };
  auto angle = [&f] { return ObjectAngle(f); };
  auto height = [&f] { return ObjectHeight(f); };

  // A ray fan is drawn only for an object on the axis.
  step([&] {
    if (!f.MenuTraceDrawFan.checked()) return;
    if (!NotZero(angle()) && !NotZero(height()))
      f.MenuTraceDrawZonal.setChecked(true);
    else
      f.MenuTraceDrawFan_Click();
  });

  // The spot menu asks for a fresh trace display.
  step([&] {
    if (ts.FromSpotMenu != -1) return;
    f.MenuViewvlView_Click();
    app::DoEvents(s);
    f.MenuTrace_Click();
    app::DoEvents(s);
  });
  ts.FromSpotMenu = 0;

  // A printed copy draws the lens on the page first.
  step([&] {
    if (ts.Printing == -1) f.DrawRx(0);
  });

  // No plot is shown while the trace runs.
  step([&] { f.MenuPlotNextY.setEnabled(false); });
  step([&] {
    f.YAxisLabel.setText(QString());
    s.drawing.Screen.yCaption.clear();
  });
}

// The pupil scan, into the tables it fills; a missing index or a totally reflected marginal ray
// ends the run. Once its message was shown the trace goes on through a missing index (-2) and
// only marks it: the scan stops there all the same, since nothing it would find is a ray.
// Returns the status of the last point traced.
int16_t ScanPupil(AppState& s, AxialObliqueRun& run) {
  optics::TraceState& ts = s.trace;
  auto step = [&s](auto&& body) { Step(s, body); };

  ts.HTanUData.redim();
  ts.PlotData.redim();
  ts.PupilScanL.assign(engine::kMaxPoint + 1, 0.0);

  int16_t scanStatus = engine::kTraceOk;
  run.scanPoints = PupilScan([&](int16_t p) {
    step([&] {
      int16_t point = 0;
      optics::TraceRx(s, RayCode::PupilScan, RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, 0, point, p);
    });
    scanStatus = ts.results().designIndexMissing ? int16_t{engine::kIndexMissing} : ts.TraceStatus();
    return scanStatus;
  });
  return scanStatus;
}

// The trace of the axial rays and, where the scan found them, the oblique rays.
void TraceRays(AppState& s, MainForm& f, AxialObliqueRun& run) {
  optics::TraceState& ts = s.trace;
  auto step = [&s](auto&& body) { Step(s, body); };
  auto angle = [&f] { return ObjectAngle(f); };
  auto height = [&f] { return ObjectHeight(f); };

  // The pupil positions of the oblique rays from the scan; without them only the axial rays are
  // traced, and an off-axis object or a finite focal length is told why.
  const ObliquePoints points = ObliquePointsFrom(ts.HTanUData, angle());
  ts.ObliqueTopPct = points.top;
  ts.ObliqueBotPct = points.bot;
  ts.ChiefPct = points.chief;
  if (points.top != 0) {
    run.lastRay = RayCode::ChiefBlue;
  } else {
    step([&] {
      const QString fl = ts.readOuts.text(ReadOut::FocalLength);
      if (NotZero(angle()) || NotZero(height()) || (!fl.isEmpty() && !fl.contains(QLatin1String("INF"))))
        s.dialogs->msgBox(kMsgNoObliqueRays, vbOKOnly);
    });
    run.lastRay = RayCode::StopImaging;
  }
  // The passes of a fan leave the read-outs alone: an earlier trace's values would stand under
  // a drawing they do not belong to.
  if (ts.FanMode == -1) {
    step([&] { optics::ShowReadOuts(s, optics::ReadOuts()); });
  }
  step([&] { optics::TraceRx(s, RayCode::Paraxial, run.lastRay); });
}

// The window after a finished trace: the current surface shown again, and the menus the trace
// makes usable (the arrow comes back with ArrowAtEnd).
void ShowFinishedTrace(AppState& s, MainForm& f) {
  optics::TraceState& ts = s.trace;
  auto step = [&s](auto&& body) { Step(s, body); };
  auto angle = [&f] { return ObjectAngle(f); };
  auto height = [&f] { return ObjectHeight(f); };

  step([&] { catalogue::SetCurrentSurface(f, catalogue::SurfaceInField(f.detail(SurfaceField::Surf).value())); });

  step([&] {
    f.MenuTraceSpotMidpoint.setEnabled(true);
    f.MenuTraceSpotDLC.setEnabled(true);
  });
  step([&] {
    if (ts.PlotXParam != engine::Sweep::None) return;
    f.MenuPlotYScale.setChecked(true);
    f.MenuPlotXScale.setChecked(true);
  });
  step([&] { f.MenuTraceSpot.setEnabled(true); });
  step([&] {
    if (ts.readOuts.text(ReadOut::FocalLength) != QLatin1String("INF")) f.MenuPlot.setEnabled(true);
  });
  step([&] { f.MenuPlotHTanU.setEnabled(true); });
  step([&] {
    const std::optional<double> a = angle(), h = height();
    f.MenuPlotHL.setEnabled(a && h && (*a != 0 || *h != 0));
  });
  step([&] {
    for (auto* legend : {&f.LegendParaxial, &f.LegendDLC, &f.LegendMidPoint}) legend->setVisible(false);
  });
}

}  // namespace

AxialObliqueRun AxialObliqueTrace(AppState& s, MainForm& f) {
  // The redraw, the pupil scan and the full trace say a missing index once.
  const optics::OneMissingIndexMessage once(s.trace);
  AxialObliqueRun run;
  PrepareTraceDisplay(s, f);

  // The pointer waits until the arrow comes back.
  ArrowAtEnd arrow{s};
  app::SetMousePointer(s, app::vbHourglass);

  // The lens drawn afresh under the rays.
  Step(s, [&] { f.MenuViewRefresh_Click(); });
  app::DoEvents(s);

  if (ScanPupil(s, run) == engine::kIndexMissing) return run;
  TraceRays(s, f, run);
  // The rays drawn record what they were traced from, as the read-outs do.
  s.drawing.Screen.raysMadeFrom = app::MadeFromTrace(s, nullptr);
  ShowFinishedTrace(s, f);
  return run;
}

}  // namespace vm::display

namespace vm {

void MainForm::MenuTraceAxialOblique_Click() { display::AxialObliqueTrace(state, *this); }

}  // namespace vm
