// XY Plot > Plot: the swept parameter, the coupling questions, the range and the 101 traces of
// the sweep, then the first quantity drawn.
#include <cmath>
#include <limits>

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/plot_boxes.h"
#include "app/plot_menu_items.h"
#include "app/program_control.h"
#include "app/view_menu_items.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/pointer_on_exit.h"
#include "plots/snapshot_access.h"
#include "plots/sweep_parameter.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

using engine::Sweep;

// Only a Yes answer counts; any other return is treated as No.
bool AskYesNo(AppState& state, const QString& question) {
  return state.dialogs->msgBox(question, vbYesNo) == vbYes;
}

// The trim strips any padding Str puts around the number, so a question reads "R(3)".
QString Num(double v) { return Str(v).trimmed(); }

// The last surface the coupling questions may read: the prescription's surface count, and never
// beyond what the snapshot read.
int LastCoupledSurface(AppState& state) {
  // For example, SurfCount 8 with a snapshot that stopped at surface 5 gives 5, so the questions
  // never compare slots the snapshot left cleared.
  const auto count = static_cast<int>(app::NzNum(state.drawing.SurfCount));
  return std::min(count, state.trace.surfaces.lastSurf);
}

// Unlike the menu's ObjectOnAxis, this one ignores the distance box and needs both the height and
// the angle to be 0.
bool ObjectOnAxis(const app::ObjectBoxes& boxes) {
  return app::NzNum(Value(boxes.TextObjectHeight.text())) == 0 &&
         app::NzNum(Value(boxes.TextObjectAngle.text())) == 0;
}

// The swept parameter, its caption and its coupling questions; false when none is ticked.
bool ChooseParameter(AppState& state, MainForm& form) {
  optics::TraceState& ts = state.trace;
  const optics::SurfaceSnapshot& snap = ts.surfaces;
  const int s = ts.PlotSurf;
  const int last = LastCoupledSurface(state);
  auto step = [&](auto&& f) { SkipFailedStep(state.skippedSteps, f); };
  const std::optional<Sweep> ticked = TickedParameter(form);
  // With no X choice ticked, the sweep stops here and PlotSurf keeps the value the caller gave it.
  if (!ticked) {
    state.dialogs->msgBox("You Must Select an X-Axis Parameter to Plot!", vbOKOnly);
    return false;
  }
  const Sweep param = *ticked;
  if (param == Sweep::R) {
    step([&] {
      // The question is asked only for a surface that enters a medium of index above 1, with no
      // tilted refractor, and with a following surface inside the range that was read.
      if (SnapshotAt(snap.SurfNArr, s) > 1 && ts.TiltedRefractor == 0 && s < last &&
          AskYesNo(state, "Maintain constant element curvature for this plot?")) {
        // The flag must be set before the call, because ElementCurvature returns 0 while
        // HoldElementCurvature is 0.
        ts.HoldElementCurvature = -1;
        ts.HeldCurvature = ElementCurvature(state, static_cast<int16_t>(s));
      }
    });
    step([&] {
      // The question comes up only when the two radii are equal now, for example R(3) = R(4) = 50.
      if (s < last && SnapshotAt(snap.SurfRArr, s) == SnapshotAt(snap.SurfRArr, s + 1) &&
          AskYesNo(state, "Maintain R(" + Num(s + 1) + ") = R(" + Num(s) + ") for this plot?"))
        ts.HoldEqualRadii = -1;
    });
  } else if (param == Sweep::T) {
    // The distance in front of surface s is row s - 1's.
    ts.PlotSurf = static_cast<int16_t>(s - 1);
    // The surface must be a mirror (N = -1), and the distance after it must be the exact negative
    // of a nonzero distance before it, for example 20 and -20.
    step([&] {
      // A mirror returns the light over the distance it came.
      const double before = SnapshotAt(snap.SurfTArr, s - 1);
      // The numbers in the question come from s, the chosen surface, not from the lowered
      // PlotSurf.
      if (SnapshotAt(snap.SurfNArr, s) == -1 && s < last && before == -SnapshotAt(snap.SurfTArr, s) &&
          before != 0 &&
          AskYesNo(state, "Maintain Dist(" + Num(s) + "-" + Num(s + 1) + ") = - Dist(" + Num(s - 1) +
                              "-" + Num(s) + ") for this plot?"))
        ts.HoldOppositeDist = -1;
    });
  }
  // The caption is built from s as the user chose it, even after a T sweep has lowered PlotSurf by
  // one.
  state.plots.PlotXCaption = XCaptionOf(param, s, catalogue::CurrentSurfaceText(state.catalogue));
  // PlotSweep copies this into PlotXParam once ChooseParameter returns true.
  state.plots.PlotXCaptionParam = param;
  // The double pass: a mirror behind surface p sends the light back through p again as p + 2.
  step([&] {
    const int p = ts.PlotSurf;
    // For example, with p = 2: surface 3 is a mirror, at least surface 4 was read, T[2] = -T[3],
    // and surface 4 matches surface 2 in R, Ecc, B, C and D.
    if (SnapshotAt(snap.SurfNArr, p + 1) == -1 && last > p + 1 &&
        SnapshotAt(snap.SurfTArr, p) == -SnapshotAt(snap.SurfTArr, p + 1) &&
        SnapshotAt(snap.SurfRArr, p) == SnapshotAt(snap.SurfRArr, p + 2) &&
        SnapshotAt(snap.SurfEccArr, p) == SnapshotAt(snap.SurfEccArr, p + 2) &&
        SnapshotAt(snap.SurfBArr, p) == SnapshotAt(snap.SurfBArr, p + 2) &&
        SnapshotAt(snap.SurfCArr, p) == SnapshotAt(snap.SurfCArr, p + 2) &&
        SnapshotAt(snap.SurfDArr, p) == SnapshotAt(snap.SurfDArr, p + 2) &&
        AskYesNo(state, "Maintain Surf(" + Num(p + 2) + ") = Surf(" + Num(p) + ") for this plot?"))
      ts.HoldEqualSurfaces = -1;
  });
  return true;
}

// The relative half-range of the first ticked percentage item; 0 for Min-to-Max.
float TickedRangeFraction(const app::PlotMenuItems& menu) {
  // The first ticked item in this order wins; Min-to-Max is not listed, so it yields 0.
  const std::pair<forms::MenuItem*, float> items[] = {
      {&menu.MenuPlotRange1, 0.01f},  {&menu.MenuPlotRange2, 0.02f},  {&menu.MenuPlotRange5, 0.05f},
      {&menu.MenuPlotRange10, 0.1f},  {&menu.MenuPlotRange25, 0.25f}, {&menu.MenuPlotRange50, 0.5f}};
  for (const auto& [item, frac] : items)
    if (item->checked()) return frac;
  return 0;
}

// The range of the sweep; false when the user cancelled the range question.
bool ChooseRange(AppState& state, const app::PlotMenuItems& menu, const app::PlotBoxes& boxes) {
  optics::TraceState& ts = state.trace;
  // A zone sweep always runs from 0.1 to 1 with no question asked.
  if (ts.PlotXParam == Sweep::Z) {
    ts.XRangeFrac = 0;
    ts.XMin = 0.1f;
    ts.XMax = 1.0f;
    return true;
  }
  // A percentage of a current value of 0 would give an empty range, and Index and Object sweeps
  // take only explicit limits, so all three force Min-to-Max.
  if (ts.XCurrent == 0 || ts.PlotXParam == Sweep::I || ts.PlotXParam == Sweep::O) {
    for (forms::MenuItem* item : {&menu.MenuPlotRange1, &menu.MenuPlotRange2, &menu.MenuPlotRange5,
                                  &menu.MenuPlotRange10, &menu.MenuPlotRange25, &menu.MenuPlotRange50})
      item->setChecked(false);
    menu.MenuPlotRangeMinMax.setChecked(true);
  }
  ts.XRangeFrac = TickedRangeFraction(menu);
  // A percentage ends the choice here; with no range item ticked at all, it also returns true,
  // with a fraction of 0.
  if (ts.XRangeFrac != 0 || !menu.MenuPlotRangeMinMax.checked()) return true;
  // AskXRange sets the parameter to None when the answer has no comma; the sweep is then abandoned
  // with PlotSurf back at 0.
  AskXRange(state, boxes, ts.XCurrent, ts.PlotXParam);
  if (ts.PlotXParam != Sweep::None) return true;
  ts.PlotSurf = 0;
  return false;
}

// A part of the range answer as a Single, or the value it had.
float RangePart(const QString& text, float previous) {
  double v = 0;
  // A part that is no number, or that overflows CSng, keeps the value from the previous round.
  if (parseNumber(text, &v) != NumberParse::Ok) return previous;
  try {
    return CSng(v);
  } catch (const VbError&) {
    return previous;
  }
}

}  // namespace

float ElementCurvature(AppState& state, int16_t s) {
  const optics::TraceState& ts = state.trace;
  // The curvature is 0 unless the hold is on, which is why ChooseParameter sets the flag first.
  if (ts.HoldElementCurvature == 0) return 0;
  const double r1 = SnapshotAt(ts.surfaces.SurfRArr, s), r2 = SnapshotAt(ts.surfaces.SurfRArr, s + 1);
  const double dir = SnapshotAt(ts.results().direction, s);
  // For example, r1 = 50, r2 = -100 and direction 1 give 0.02 + 0.01 = 0.03.
  if (r1 != 0 && r2 != 0) return static_cast<float>(dir * (1 / r1 - 1 / r2));
  if (r1 != 0) return static_cast<float>(dir / r1);  // a flat second surface
  if (r2 != 0) return 999999.0f;
  return 0;  // two flats: no curvature
}

// Sets XCurrent from slot s of the snapshot; Zone keeps the previous value when the box is no
// number, and None and HTanU leave it untouched.
void GetXParamValue(AppState& state, const app::ObjectBoxes& boxes, engine::Sweep param, int16_t s,
                    const QString& objectDistance) {
  optics::TraceState& ts = state.trace;
  const optics::SurfaceSnapshot& snap = ts.surfaces;
  float& x = ts.XCurrent;
  switch (param) {
    case Sweep::R: x = static_cast<float>(SnapshotAt(snap.SurfRArr, s)); break;
    case Sweep::E: x = static_cast<float>(SnapshotAt(snap.SurfEccArr, s)); break;
    case Sweep::B: x = static_cast<float>(SnapshotAt(snap.SurfBArr, s)); break;
    case Sweep::C: x = static_cast<float>(SnapshotAt(snap.SurfCArr, s)); break;
    case Sweep::D: x = static_cast<float>(SnapshotAt(snap.SurfDArr, s)); break;
    // For a T sweep, s is the already lowered PlotSurf, so this reads the distance in front of the
    // chosen surface.
    case Sweep::T: x = static_cast<float>(SnapshotAt(snap.SurfTArr, s)); break;
    case Sweep::I: x = static_cast<float>(SnapshotAt(snap.SurfNArr, s)); break;
    case Sweep::Z: {
      double v = 0;
      if (parseNumber(boxes.TextZone.text(), &v) == NumberParse::Ok) x = CSng(v);
      break;
    }
    case Sweep::O: {
      // An object at infinity has no distance in the sweep's range: no current value, so no
      // marker stands at a value an earlier sweep left.
      double v = 0;
      if (parseNumber(objectDistance, &v) == NumberParse::Ok)
        x = CSng(v);
      else
        x = std::numeric_limits<float>::quiet_NaN();
      break;
    }
    case Sweep::None:
    case Sweep::HTanU: break;
  }
}

void AskXRange(AppState& state, const app::PlotBoxes& boxes, float current, Sweep& param) {
  optics::TraceState& ts = state.trace;
  display::DrawingState& d = state.drawing;
  const QString& caption = state.plots.PlotXCaption;
  float xmin = 0, xmax = 0;
  // The loop repeats until a range is admissible or the answer has no comma.
  for (;;) {
    // An Index sweep offers 1.01 to 2.5 as the default on every round.
    if (param == Sweep::I) {
      d.PlotXLo = 1.01f;
      d.PlotXHi = 2.5f;
    }
    const QString answer = state.dialogs->inputBox(
        "Enter the Min-to-Max Range for the X-Axis Parameter, " + caption + ". Enter as ' Xmin , Xmax '.",
        "Setting Min-Max Range for " + caption, Str(d.PlotXLo) + " , " + Str(d.PlotXHi));
    const qsizetype comma = answer.indexOf(QLatin1Char(','));
    // An answer without a comma, including an empty one, cancels the sweep.
    if (comma < 0) {
      param = Sweep::None;
      return;
    }
    xmin = RangePart(answer.left(comma), xmin);
    xmax = RangePart(answer.mid(comma + 1), xmax);
    if (xmin > xmax) {
      state.dialogs->beep();
      state.dialogs->msgBox("The minimum value must be less than the maximum value!", vbOKOnly);
      continue;
    }
    app::SetMousePointer(state, app::vbHourglass);
    ts.XMin = xmin;
    ts.XMax = xmax;
    // Equal limits become 0 and 0, which the XMin >= XMax test below rejects; for example, "5 , 5"
    // is refused.
    if (xmin == xmax) ts.XMin = ts.XMax = 0;
    // A T range must keep the sign of the current distance: with current 20, "-5 , 30" fails
    // because -5 × 20 < 0, while with current 0 the test never fails.
    const bool inadmissible = (param == Sweep::E && ts.XMin < 0) || (param == Sweep::I && ts.XMin < 1) ||
                              (param == Sweep::T && (ts.XMin * current < 0 || ts.XMax * current < 0)) ||
                              ts.XMin >= ts.XMax;
    if (inadmissible) {
      state.dialogs->beep();
      state.dialogs->msgBox("You have entered one or more inadmissible values!", vbOKOnly);
      continue;
    }
    boxes.LoXAxisLabel.setText(Str(ts.XMin));
    boxes.HiXAxisLabel.setText(Str(ts.XMax));
    state.drawing.Screen.xLimitsInArcsec = false;
    return;
  }
}

void SweepPlotData(AppState& state, const app::ObjectBoxes& boxes) {
  optics::TraceState& ts = state.trace;
  ts.HTanUData.redim();
  ts.PlotData.redim();
  // The buffers are reset before the 101 traces, so points that fail to trace keep their reset
  // values.
  ts.PupilScanL.assign(engine::kMaxPoint + 1, 0.0);
  // Off the axis the oblique rays are traced too (not the pupil scan).
  const RayCode last = ObjectOnAxis(boxes) ? RayCode::StopImaging : RayCode::ChiefBlue;
  for (int16_t p = 1; p <= 101; ++p) {
    int16_t point = p;
    // Each point is its own step, so a failing point does not stop the rest.
    SkipFailedStep(state.skippedSteps, [&] {
      optics::TraceRx(state, RayCode::Paraxial, last, ts.PlotXParam, ts.XRangeFrac, ts.XMin, ts.XMax, point, 0);
    });
  }
}

void PlotSweep(AppState& s, MainForm& form) {
  const app::PlotBoxes boxes(form);
  const app::PlotMenuItems menu(form);
  const app::ViewMenuItems view(form);
  const app::ObjectBoxes object(form);
  optics::TraceState& ts = s.trace;
  auto step = [&](auto&& f) { return SkipFailedStep(s.skippedSteps, f); };
  // Every way out of the command gives the pointer back.
  PointerOnExit pointer(s, app::vbDefault);
  step([&] {
    for (forms::TextBox* box : {&boxes.HiYAxisLabel, &boxes.HiXAxisLabel, &boxes.LoXAxisLabel})
      box->setForeColor(kYellow);
    app::SetMousePointer(s, app::vbHourglass);
  });
  step([&] {
    const display::ScreenShows x = s.drawing.Screen.xCaption.plot;
    // After an HTanU or HL plot, both axes are switched to autoscale.
    if (x == display::ScreenShows::PlotHTanU || x == display::ScreenShows::PlotHL) {
      menu.MenuPlotXScale.setChecked(true);
      menu.MenuPlotYScale.setChecked(true);
    }
  });
  // The holds are cleared before the questions, so answers from an earlier sweep do not carry
  // over.
  ts.HoldElementCurvature = ts.HoldEqualRadii = ts.HoldOppositeDist = ts.HoldEqualSurfaces = 0;
  ts.PlotSurf = static_cast<int16_t>(s.catalogue.CurSurf.value_or(0));
  if (!ChooseParameter(s, form)) return;
  // This must come before GetXParamValue and ChooseRange, which both read PlotXParam.
  ts.PlotXParam = s.plots.PlotXCaptionParam;
  step([&] {
    const engine::ObjectDistance& od = ts.results().objDistText;
    const QString objDist = od.isInfinite() ? QStringLiteral("-INF")
                            : od.isNumber() ? CStr(od.value)
                                            : QString();
    GetXParamValue(s, object, ts.PlotXParam, ts.PlotSurf, objDist);
  });
  if (!ChooseRange(s, menu, boxes)) return;

  SweepPlotData(s, object);
  // A zone sweep starts with the zonal quantity; every other sweep starts with the marginal one.
  const YQuantity first =
      ts.PlotXParam == engine::Sweep::Z ? YQuantity::ZonalSpherical : YQuantity::MarginalSpherical;
  s.plots.PlotYName = first;
  float current = 0;
  // The first quantity's read-out counts as 0 when it is no number, whichever it is.
  step([&] { current = static_cast<float>(app::NzNum(Value(ts.readOuts.text(*RowOf(first).value)))); });
  s.plots.YCurrent = current;
  DrawXYPlot(s, form, SweepXAxis(s), first, ts.XCurrent, current);
  step([&] {
    for (forms::MenuItem* item :
         {&view.MenuViewRefresh, &view.MenuViewMove, &view.MenuViewZoomIn, &view.MenuViewZoomOut})
      item->setEnabled(false);
    // Next Y is enabled once DrawXYPlot returns, even when that drawing ended with no valid data.
    menu.MenuPlotNextY.setEnabled(true);
  });
}

}  // namespace vm::plots
