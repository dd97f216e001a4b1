#include "imaging/trace_spot.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "app/app_state.h"
#include "app/program_control.h"
#include "imaging/draw_encircled_energy.h"
#include "imaging/draw_spot_diagram.h"
#include "imaging/imaging_state.h"
#include "imaging/skew_setup_message.h"
#include "imaging/spot_grid.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "optics/trace_rx.h"
#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "optics/units_text.h"
#include "optics/wavelength_color.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A box or mode text that must hold a number: anything else is a run-time error (13).
double NumberOf(const QString& text) { return CDbl(Value(text.trimmed())); }

bool IsInfinite(const QString& objectDistance) {
  return objectDistance.trimmed().compare(QLatin1String("-INF"), Qt::CaseInsensitive) == 0;
}

// Where the passes of one trace land: the planes' distances from the last vertex, and the
// image-plane text the diagram is labelled with (SpotFocus).
struct SpotPlanes {
  std::array<double, kMaxSpotPlanes> z{};
  int count = 1;
  QString focus;
};

// The DLC (0.25) or midpoint (0.625) plane between the marginal read-out M and the paraxial
// image; M as the read-out shows it.
double BetweenPlane(const SpotPlotView& form, double parax, double fraction) {
  const double M = NumberOf(form.state.trace.readOuts.text(ReadOut::MarginalL));
  return M + fraction * (parax - M);
}

// The plane of a diagram's image-plane text: named, or a typed distance.
double PlaneOf(const SpotPlotView& form, double parax, const QString& plane) {
  if (plane.isEmpty() || plane == QLatin1String("Parax")) return parax;
  if (plane == QLatin1String("DLC")) return BetweenPlane(form, parax, 0.25);
  if (plane == QLatin1String("Midpoint")) return BetweenPlane(form, parax, 0.625);
  return NumberOf(plane);
}

// Settled once, before the first pass, so that every pass of a polychromatic trace lands on
// the same plane. mode is "EE", or the image-plane text of a diagram (a resolution test's
// already replaced by SpotFocus).
SpotPlanes PlanesFor(AppState& state, const SpotPlotView& form, const QString& mode, int16_t LastColumn) {
  const double parax = state.trace.ParaxImageZ();
  const QString& spotFocus = state.imaging.SpotFocus;
  SpotPlanes p;
  if (mode == QLatin1String("EE")) {
    p.focus = spotFocus;
    p.z[0] = IsNamedPlane(spotFocus) ? parax : PlaneOf(form, parax, spotFocus);
    if (LastColumn == 5) {
      p.count = 3;
      p.z[1] = BetweenPlane(form, parax, 0.25);
      p.z[2] = BetweenPlane(form, parax, 0.625);
    }
    return p;
  }
  // An empty mode is the plane of the last diagram, the paraxial one before the first.
  p.focus = mode.isEmpty() ? spotFocus : mode;
  if (p.focus.isEmpty()) p.focus = QStringLiteral("Parax");
  p.z[0] = PlaneOf(form, parax, p.focus);
  return p;
}

// The resolution test's questions, before the grid: the separation of the two points as the
// field angle a of the first (the second is at -a). False when the user gave no separation.
bool SetUpResolutionTest(AppState& state, const SpotPlotView& form, double& a) {
  ImagingState& st = state.imaging;
  // A printed copy repeats the test on the screen: its separation is not asked again, and the
  // plane's label stays for the page's header and the screen.
  const bool repeat = state.trace.Printing == -1 && !st.ResolutionSep.isEmpty();
  ClearPlotToBlack(form);
  if (!repeat) {
    form.HiYAxisLabel.setText(QString());
    state.drawing.Screen.setTopY(display::ScreenShows::Lens);
  }
  form.LoYAxisLabel.setText(QString());
  if (form.MenuTraceSpotAutoscale.checked()) {
    form.HiXAxisLabel.setText(QString());
    form.LoXAxisLabel.setText(QString());
    state.drawing.Screen.xLimitsInArcsec = false;
  }
  const QString limit =
      ResolutionLimitText(Val(form.ComboDesignNM.text()), state.trace.results().pupilDia, form.TextUnits.text());
  const QString answer = repeat ? st.ResolutionSep : state.dialogs->inputBox(
      QStringLiteral("Enter separation of point sources in seconds of arc.\r\n\r\nThe Resolution Diffraction Limit "
                     "value for a system of the given diameter at the specifed wavelength is ") +
          limit + QStringLiteral(" seconds of arc."),
      kAppTitle, st.ResolutionSep.isEmpty() ? limit : st.ResolutionSep);
  st.ResolutionSep = answer;
  if (answer.isEmpty()) return false;
  a = -(NumberOf(answer) / 7200) * kPi / 180;
  if (st.SpotFocus.isEmpty()) st.SpotFocus = QStringLiteral("Parax");
  return true;
}

OleColor ListingColour(const SpotPlotView& form, RxField field) {
  return optics::WavelengthRGB(static_cast<float>(Val(form.listing(field).value().toString())));
}

// The trace proper; returns early where the trace ends early. A RuntimeError ends it too.
void TraceSpotSteps(AppState& state, const SpotPlotView& form, const QString& mode, int16_t LastColumn) {
  ImagingState& st = state.imaging;

  // Every ray code once: the paraxial plane, the pupil and the read-outs the planes come from.
  optics::TraceRx(state, RayCode::Paraxial, RayCode::ChiefBlue);
  st.ResolutionTest = false;
  form.MenuFilePrint.setEnabled(true);
  for (auto* box : {&form.HiYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel}) box->setForeColor(kYellow);
  form.YAxisLabel.setText(QString());
  state.drawing.Screen.yCaption.clear();

  // The pupil grid, and room for its hits reserved once for all passes.
  SpotWork work;
  work.grid = {SpotGridHalfSize(form), state.trace.results().pupilDia};
  SpotHits& hits = st.spotHits;
  hits.reserve(GridPointsInPupil(work.grid.halfSize));

  // The object: one point, or the resolution test's two.
  std::vector<SpotObject> objects(1);
  const bool atInfinity = IsInfinite(form.TextObjectDistance.text());
  if (atInfinity) {
    objects[0].fieldAngle = -NumberOf(form.TextObjectAngle.text()) * kPi / 180;
  } else {
    objects[0].atInfinity = false;
    objects[0].distance = NumberOf(form.TextObjectDistance.text());
    objects[0].height = NumberOf(form.TextObjectHeight.text());
  }
  QString plane = mode.startsWith(QLatin1Char('@')) ? PlaneNumberText(mode) : mode;
  if (mode == QLatin1String("S") && atInfinity) {
    double a = 0;
    if (!SetUpResolutionTest(state, form, a)) return;
    objects = {SpotObject{true, a, 0, 0}, SpotObject{true, -a, 0, 0}};
    work.grid.halfSize = std::max(1, static_cast<int>(work.grid.halfSize / 1.5));
    st.ResolutionTest = true;
    plane = st.SpotFocus;
  }
  work.objects = objects;

  // The image planes, worked out once for all passes.
  if (state.trace.readOuts.text(ReadOut::MarginalL).isEmpty() || LastColumn == 3) LastColumn = 3;
  const SpotPlanes planes = PlanesFor(state, form, plane, LastColumn);
  work.zPlanes = std::span<const double>(planes.z.data(), static_cast<std::size_t>(planes.count));
  const bool encircled = plane == QLatin1String("EE");
  if (!encircled) {
    st.SpotFocus = planes.focus;
    // The diagram measures a typed plane's arc seconds from OtherFocus: the plane traced.
    if (!IsNamedPlane(planes.focus)) st.OtherFocus = static_cast<float>(planes.z[0]);
  }

  // The prescription as this trace's TraceRx read it.
  const std::shared_ptr<optics::WorkingCopy> copy = state.trace.workingCopy.copy;
  if (!copy) return;
  work.rows = optics::ExactRowsOf(state, *copy);
  work.axisTurn = state.trace.results().axisTurn;

  // The passes: blue, red, design, each in its line's colour; or the design alone in white.
  const bool poly = form.MenuTraceSpotPoly.checked();
  struct Pass {
    engine::SkewPass pass;
    OleColor colour;
  };
  std::vector<Pass> passes;
  if (poly)
    passes = {{engine::SkewPass::Blue, ListingColour(form, RxField::BlueNm)},
              {engine::SkewPass::Red, ListingColour(form, RxField::RedNm)},
              {engine::SkewPass::Design, optics::WavelengthRGB(static_cast<float>(Val(form.ComboDesignNM.text())))}};
  else
    passes = {{engine::SkewPass::Design, kWhite}};

  bool first = true;
  for (const Pass& p : passes) {
    hits.startPass(planes.count);
    hits.IncidentRays = 0;
    const engine::SkewSetup setup = TraceSpotPass(p.pass, work, hits);
    if (setup != engine::SkewSetup::Ok) {
      state.dialogs->msgBox(SkewSetupMessage(setup, work.sys.failedSurf, p.pass), vbOKOnly | vbExclamation);
      return;
    }
    if (hits.SpotCount == 0) {
      state.dialogs->msgBox(kNoIncidentRays, vbOKOnly | vbInformation);
      return;
    }
    hits.centre();
    if (encircled) {
      DrawEncircledEnergy(state, form, hits, LastColumn, hits.IncidentRays);
    } else {
      if (first) DrawSpotDiagram(state, form, st.SpotFocus, hits);
      PlotSpotHits(state, form, hits, p.colour);
    }
    first = false;
  }

  // A printed copy ends its document here; the extended objects need a field.
  if (state.trace.Printing != 0) {
    if (state.app.printer) state.app.printer->EndDoc();
    state.trace.Printing = 0;
  }
  form.MenuTraceExtended.setEnabled(Val(form.TextObjectHeight.text()) != 0 || Val(form.TextObjectAngle.text()) != 0);
}

}  // namespace

int SpotGridHalfSize(const SpotPlotView& form) {
  if (form.MenuTraceSpotNumber700.checked()) return 15;
  if (form.MenuTraceSpotNumber1250.checked()) return 20;
  if (form.MenuTraceSpotNumber2000.checked()) return 25;
  form.MenuTraceSpotNumber300.setChecked(true);
  return 10;
}

QString ResolutionLimitText(double nm, double pupilDia, const QString& units) {
  if (!(pupilDia > 0)) return {};
  float v = static_cast<float>(nm * 0.206264 / pupilDia);
  if (optics::InInches(units)) v = static_cast<float>(v / 25.4);
  return Format(v, QStringLiteral("0.##"));
}

QString PlaneNumberText(const QString& plane) {
  QString t = plane.trimmed();
  if (t.startsWith(QLatin1Char('@'))) {
    t = t.mid(1).trimmed();
    const qsizetype blank = t.indexOf(QLatin1Char(' '));
    if (blank >= 0) t = t.left(blank);
  }
  return t;
}

void TraceSpot(AppState& state, const SpotPlotView& form, const QString& mode, int16_t fields) {
  app::SetMousePointer(state, app::vbHourglass);
  struct Arrow {
    AppState& s;
    ~Arrow() { app::SetMousePointer(s, app::vbArrow); }
  } arrow{state};
  try {
    TraceSpotSteps(state, form, mode, fields);
  } catch (const RuntimeError&) {
    state.dialogs->msgBox(kComputationalError, vbOKOnly);
  }
}

}  // namespace vm::imaging
