// The second half of DrawXYPlot: the frame with its ticks, the tolerance band, the zero axes, the
// curve with gaps at failed points and at jumps, the end check and the marker of the current
// design; while a copy is printed each step is drawn on the printer page too, in the page's
// look, with the caption block.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "display/drawing_state.h"
#include "imaging/spot_plot_common.h"
#include "optics/trace_state.h"
#include "plots/xy_drawing.h"
#include "plots/y_quantities.h"
#include "platform/canvas.h"
#include "platform/plot_frame.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

// How the plot looks on the screen and on the page: the page's frame stands in a wider margin
// with a tick at every tenth, and its marker is shorter.
struct XYLook {
  FrameLook frame;
  PlotMargins margins;
  double markerHalf;  // the marker's half height, a fraction of the Y span
};
constexpr XYLook kScreen{imaging::kScreenFrame, imaging::kScreenMargins, 0.05};
constexpr XYLook kPage{{kBlack, 1, 0, 10, 0.015, 0.03, 0.01, 0.02, 0}, {0.15, 0.3, 0.15, 0.3}, 0.03};

// Where a text left of the frame starts: 0.04 dx before the frame, or further left where it
// would reach the frame from there, so that it ends 0.01 dx before it.
double LeftOfFrame(const Printer& page, double xLo, double dx, const QString& text) {
  return std::min(xLo - 0.04 * dx, xLo - 0.01 * dx - std::abs(page.TextWidth(text)));
}

// The page's axis texts and the caption block that names the prescription.
void PrintedCaptions(Printer& page, MainForm& form, const display::DrawingState& lim, const XYDrawing& d) {
  const double dx = d.dx, dy = d.dy;
  page.setForeColor(kBlack);
  PrintAt(page, LeftOfFrame(page, lim.PlotXLo, dx, d.yHiText), lim.PlotYHi, d.yHiText);
  PrintAt(page, LeftOfFrame(page, lim.PlotXLo, dx, d.yLoText), lim.PlotYLo + 0.02 * dy, d.yLoText);
  const QString yName = CaptionOf(d.y);
  PrintAt(page, LeftOfFrame(page, lim.PlotXLo, dx, yName), lim.PlotYLo + 0.5 * dy + 0.015 * dy, yName);
  PrintAt(page, lim.PlotXLo, lim.PlotYLo, QString());
  page.setCurrentX(lim.PlotXLo);
  page.Print(d.xLoText, false);
  page.setCurrentX(lim.PlotXHi - 0.02 * dx);
  page.Print(d.xHiText, false);
  page.setCurrentX((lim.PlotXLo + lim.PlotXHi) / 2.0 - 0.03 * dx);
  page.Print(d.x.caption);
  page.Print(QString());
  page.setCurrentX(lim.PlotXLo);
  page.Print(QString());
  page.Print(QString());
  PrintLines(page, lim.PlotXLo,
             {imaging::RxNameLine(form), imaging::WavelengthLine(form, true),
              imaging::ObjectDistanceLine(form), imaging::ObjectLine(form)});
  page.Print(QString());
  PrintLines(page, lim.PlotXLo, {imaging::PlotCredit(QDate::currentDate())});
}

// The tolerance of a quantity by its rule (0 from a read-out that holds no number).
float ToleranceOf(MainForm& form, YQuantity y) {
  const ToleranceRule& rule = RowOf(y).tolerance;
  switch (rule.kind) {
    case ToleranceRule::Kind::FromReadOut:
      return static_cast<float>(app::NzNum(Value(form.state.trace.readOuts.text(rule.readout))));
    case ToleranceRule::Kind::Fixed: return rule.value;
    case ToleranceRule::Kind::None: break;
  }
  return 0;
}

// The curve through PlotData, with gaps at failed points (X = 0) and at jumps from one end of the
// Y range to the other; whether a point within the X limits was reached by a line.
Curve CurveOf(AppState& state, const display::DrawingState& lim, const XYDrawing& d, bool& inRange,
              bool& endedAtLastRow) {
  const auto& data = state.trace.PlotData;
  auto X = [&](int r) { return data.get(r, d.x.column); };
  const optics::PlotColumn yColumn = ColumnOf(d.y);
  auto Y = [&](int r) { return data.get(r, yColumn); };
  Curve curve;
  auto step = [&](CurveStep::Kind kind, float x, float y) { curve.push_back({kind, x, y}); };
  int first = 1;
  while (first <= 101 && X(first) == 0) ++first;
  if (first <= 101) step(CurveStep::Kind::Dot, X(first), Y(first));
  if (first == 101) {
    endedAtLastRow = true;
    return curve;
  }
  const ColumnExtremes& e = d.yExtremes;
  const float yRange = e.max - e.min;
  bool penUp = false;
  for (int r = first + 1; r <= 101; ++r) {
    const float x = X(r);
    if (x == 0) {
      penUp = true;
      continue;
    }
    float y = Y(r);
    if (r != first + 1 && yRange > 0.0001f) {
      const float prev = Y(r - 1);
      if ((y == e.min && prev == e.max) || (y == e.max && prev == e.min)) penUp = true;
    }
    y = std::clamp(y, -1000000.0f, 1000000.0f);
    if (penUp) {
      step(CurveStep::Kind::Dot, x, y);
      penUp = false;
    } else if (x < lim.PlotXLo || x > lim.PlotXHi) {
      continue;
    } else {
      inRange = true;
      // The pen moves to a point outside the Y limits without drawing: the curve goes on from there.
      step(y < lim.PlotYLo || y > lim.PlotYHi ? CurveStep::Kind::Move : CurveStep::Kind::Line, x, y);
    }
  }
  return curve;
}

}  // namespace

void DrawFrameAndCurve(AppState& state, MainForm& form, const XYDrawing& d) {
  const display::DrawingState& lim = state.drawing;
  auto step = [&](auto&& f) { SkipFailedStep(state.skippedSteps, f); };
  const bool printing = state.trace.Printing != 0;
  const PlotSurfaces out = imaging::SurfacesOf(state, form);
  const double dx = d.dx, dy = d.dy;
  const PlotWindow window{lim.PlotXLo, lim.PlotXHi, lim.PlotYLo, lim.PlotYHi, dx, dy};

  step([&] {
    out.each(kScreen, kPage, [&](Surface& s, const XYLook& look) {
      ScaleAround(s, window, look.margins);
      FrameBox(s, window, look.frame);
      FrameTicks(s, window, look.frame);
    });
  });
  step([&] {
    if (out.page) PrintedCaptions(*out.page, form, lim, d);
  });

  step([&] {
    if (!form.MenuPlotShowTol.checked()) return;
    const float tol = ToleranceOf(form, d.y);
    if (!((tol != 0 && d.x.param != engine::Sweep::Z) || RowOf(d.y).bandAlways)) return;
    // Each line only where it lies strictly inside the Y limits.
    const bool lower = -tol > lim.PlotYLo && -tol < lim.PlotYHi;
    const bool upper = tol < lim.PlotYHi && tol > lim.PlotYLo;
    out.each(kScreen, kPage, [&](Surface& s, const XYLook&) {
      if (lower) s.Line(lim.PlotXLo, -tol, lim.PlotXHi, -tol, kGreen);
      if (upper) s.Line(lim.PlotXLo, tol, lim.PlotXHi, tol, kGreen);
    });
  });

  step([&] {
    out.each(kScreen, kPage, [&](Surface& s, const XYLook&) {
      if (lim.PlotYLo < 0 && lim.PlotYHi > 0) s.Line(lim.PlotXLo, 0, lim.PlotXHi, 0, kGrey);
      if (lim.PlotXLo < 0 && lim.PlotXHi > 0) s.Line(0, lim.PlotYLo, 0, lim.PlotYHi, kGrey);
    });
  });

  bool inRange = false, endedAtLastRow = false;
  step([&] {
    const Curve curve = CurveOf(state, lim, d, inRange, endedAtLastRow);
    out.each(kScreen, kPage, [&](Surface& s, const XYLook&) { DrawCurve(s, curve, lim.PlotColor); });
  });
  if (endedAtLastRow) return;

  app::SetMousePointer(state, app::vbArrow);
  if (!inRange && !printing) {
    if (form.MenuPlotYScale.checked()) {
      state.dialogs->msgBox(QStringLiteral("No data points are located within the X- and Y-axis scale ranges."),
                            vbOKOnly, QStringLiteral("Possible Autoscale Error"));
      form.MenuViewRefresh_Click();
      return;
    }
    if (form.MenuPlotNextY.enabled()) return;
  }

  step([&] {
    if (std::isnan(d.xCur) || d.xCur < lim.PlotXLo || d.xCur > lim.PlotXHi || d.yCur == 0) return;
    out.each(kScreen, kPage, [&](Surface& s, const XYLook& look) {
      s.Line(d.xCur, d.yCur + look.markerHalf * dy, d.xCur, d.yCur - look.markerHalf * dy, lim.PlotColor);
    });
    if (!out.page) return;
    const display::ScreenShows x = state.drawing.Screen.xCaption.plot;
    if (x != display::ScreenShows::PlotHTanU && x != display::ScreenShows::PlotHL)
      out.page->Print(d.x.caption + " = " + CStr(d.xCur));
  });
}

}  // namespace vm::plots
