// The second half of DrawXYPlot: the frame with its ticks, the tolerance band, the zero axes, the
// curve with gaps at failed points and at jumps, the end check and the marker of the current
// design; while a copy is printed each step on the printer page too, with the caption block.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "imaging/spot_plot_common.h"
#include "plots/xy_drawing.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

// A line on the screen, and on the page while printing.
struct Both {
  Canvas* screen;
  Printer* page;
  void line(double x1, double y1, double x2, double y2, OleColor c) const {
    if (screen) screen->Line(x1, y1, x2, y2, c);
    if (page) page->Line(x1, y1, x2, y2, c);
  }
};

// The frame and its ticks on one surface: ticks `first` to `last`, the long one at i = 5.
void Frame(Surface& s, const display::DrawingState& lim, float dx, float dy, OleColor c, int first,
           int last, double xTick, double xTickLong, double yTick, double yTickLong) {
  s.Line(lim.PlotXLo, lim.PlotYHi, lim.PlotXHi, lim.PlotYLo, c, LineKind::Box);
  for (int i = first; i <= last; ++i) {
    const double x = lim.PlotXLo + 0.1 * i * dx;
    s.Line(x, lim.PlotYLo, x, lim.PlotYLo + (i == 5 ? xTickLong : xTick) * dy, c);
    const double y = lim.PlotYLo + 0.1 * i * dy;
    s.Line(lim.PlotXLo, y, lim.PlotXLo + (i == 5 ? yTickLong : yTick) * dx, y, c);
  }
}

// The page's frame, axis texts and the caption block that names the prescription.
void PrintedFrame(Printer& page, MainForm& form, const display::DrawingState& lim, const XYDrawing& d) {
  const double dx = d.dx, dy = d.dy;
  page.setForeColor(kBlack);
  page.Scale(lim.PlotXLo - 0.15 * dx, lim.PlotYHi + 0.3 * dy, lim.PlotXHi + 0.15 * dx, lim.PlotYLo - 0.3 * dy);
  Frame(page, lim, d.dx, d.dy, kBlack, 0, 10, 0.015, 0.03, 0.01, 0.02);
  auto at = [&](double x, double y) {
    page.setCurrentX(x);
    page.setCurrentY(y);
  };
  auto atX = [&](double x) { page.setCurrentX(x); };
  at(lim.PlotXLo - 0.04 * dx, lim.PlotYHi);
  page.Print(d.yHiText);
  at(lim.PlotXLo - 0.04 * dx, lim.PlotYLo + 0.02 * dy);
  page.Print(d.yLoText);
  at(lim.PlotXLo - 0.04 * dx, lim.PlotYLo + 0.5 * dy + 0.015 * dy);
  page.Print(d.yName);
  at(lim.PlotXLo, lim.PlotYLo);
  page.Print(QString());
  atX(lim.PlotXLo);
  page.Print(d.xLoText, false);
  atX(lim.PlotXHi - 0.02 * dx);
  page.Print(d.xHiText, false);
  atX((lim.PlotXLo + lim.PlotXHi) / 2.0 - 0.03 * dx);
  page.Print(d.xName);
  page.Print(QString());
  atX(lim.PlotXLo);
  page.Print(QString());
  page.Print(QString());
  atX(lim.PlotXLo);
  page.Print(imaging::RxNameLine(form));
  atX(lim.PlotXLo);
  page.Print(imaging::WavelengthLine(form, true));
  atX(lim.PlotXLo);
  page.Print("Object Distance = " + form.TextObjectDistance.text());
  atX(lim.PlotXLo);
  page.Print(imaging::ObjectLine(form));
  page.Print(QString());
  atX(lim.PlotXLo);
  page.Print(imaging::PlotCredit(QDate::currentDate()));
}

// The tolerance of a quantity from its read-out (0 when the read-out holds no number).
float ToleranceOf(MainForm& form, const QString& yName) {
  auto readout = [&](int k) { return static_cast<float>(app::NzNum(Value(form.TextD[k].text()))); };
  if (yName == QLatin1String("LA'")) return readout(12);
  if (yName == QLatin1String("LZA'")) return readout(13);
  if (yName == QLatin1String("OSC")) return 0.0025f;
  if (yName == QLatin1String("Chr'")) return readout(15);
  if (yName == QLatin1String("Dst %")) return readout(17);
  if (yName == QLatin1String("Coma")) return readout(16);
  return 0;
}

// The curve; returns whether a point within the X limits was reached by a line.
bool Curve(AppState& state, const Both& out, const display::DrawingState& lim, const XYDrawing& d,
           bool& endedAtLastRow) {
  const auto& data = state.trace.PlotData;
  const OleColor colour = lim.PlotColor;
  auto X = [&](int r) { return data.get(r, d.xCol); };
  auto Y = [&](int r) { return data.get(r, d.yCol); };
  auto point = [&](double x, double y) {
    if (out.screen) out.screen->PSet(x, y, colour);
    if (out.page) out.page->PSet(x, y, colour);
  };
  // The pen moves to a point outside the Y limits without drawing: the curve goes on from there.
  auto moveTo = [&](double x, double y) {
    for (Surface* s : {static_cast<Surface*>(out.screen), static_cast<Surface*>(out.page)})
      if (s) {
        s->setCurrentX(x);
        s->setCurrentY(y);
      }
  };
  int first = 1;
  while (first <= 101 && X(first) == 0) ++first;
  if (first <= 101) point(X(first), Y(first));
  if (first == 101) {
    endedAtLastRow = true;
    return false;
  }
  const float yRange = d.y.max - d.y.min;
  bool inRange = false, penUp = false;
  for (int r = first + 1; r <= 101; ++r) {
    const float x = X(r);
    if (x == 0) {
      penUp = true;
      continue;
    }
    float y = Y(r);
    if (r != first + 1 && yRange > 0.0001f) {
      const float prev = Y(r - 1);
      if ((y == d.y.min && prev == d.y.max) || (y == d.y.max && prev == d.y.min)) penUp = true;
    }
    y = std::clamp(y, -1000000.0f, 1000000.0f);
    if (penUp) {
      point(x, y);
      penUp = false;
    } else if (x < lim.PlotXLo || x > lim.PlotXHi) {
      continue;
    } else {
      inRange = true;
      if (y < lim.PlotYLo || y > lim.PlotYHi) {
        moveTo(x, y);
      } else {
        if (out.screen) out.screen->LineTo(x, y, colour);
        if (out.page) out.page->LineTo(x, y, colour);
      }
    }
  }
  return inRange;
}

}  // namespace

void DrawFrameAndCurve(AppState& state, MainForm& form, const XYDrawing& d) {
  const display::DrawingState& lim = state.drawing;
  auto step = [&](auto&& f) { SkipFailedStep(state.skippedSteps, f); };
  const bool printing = state.trace.Printing != 0;
  const imaging::PlotSurfaces surfaces = imaging::SurfacesOf(state, form);
  const Both out{surfaces.plot, surfaces.page};
  const double dx = d.dx, dy = d.dy;

  step([&] {
    if (!out.screen) return;
    out.screen->Scale(lim.PlotXLo - 0.1 * dx, lim.PlotYHi + 0.05 * dy, lim.PlotXHi + 0.1 * dx,
                      lim.PlotYLo - 0.15 * dy);
    Frame(*out.screen, lim, d.dx, d.dy, kYellow, 1, 9, 0.02, 0.04, 0.01, 0.02);
  });
  step([&] {
    if (out.page) PrintedFrame(*out.page, form, lim, d);
  });

  step([&] {
    if (!form.MenuPlotShowTol.checked()) return;
    const float tol = ToleranceOf(form, d.yName);
    if (!((tol != 0 && d.xName != QLatin1String("Zone")) || d.yName == QLatin1String("Chr'"))) return;
    // Each line only where it lies strictly inside the Y limits.
    const bool lower = -tol > lim.PlotYLo && -tol < lim.PlotYHi;
    const bool upper = tol < lim.PlotYHi && tol > lim.PlotYLo;
    if (out.screen) {
      if (lower) out.screen->Line(lim.PlotXLo, -tol, lim.PlotXHi, -tol, kGreen);
      if (upper) out.screen->Line(lim.PlotXLo, tol, lim.PlotXHi, tol, kGreen);
    }
    if (out.page) {
      if (upper) out.page->Line(lim.PlotXLo, tol, lim.PlotXHi, tol, kGreen);
      if (lower) out.page->Line(lim.PlotXLo, -tol, lim.PlotXHi, -tol, kGreen);
    }
  });

  step([&] {
    if (lim.PlotYLo < 0 && lim.PlotYHi > 0) out.line(lim.PlotXLo, 0, lim.PlotXHi, 0, kGrey);
    if (lim.PlotXLo < 0 && lim.PlotXHi > 0) out.line(0, lim.PlotYLo, 0, lim.PlotYHi, kGrey);
  });

  bool inRange = false, endedAtLastRow = false;
  step([&] { inRange = Curve(state, out, lim, d, endedAtLastRow); });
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
    if (out.screen) out.screen->Line(d.xCur, d.yCur + 0.05 * dy, d.xCur, d.yCur - 0.05 * dy, lim.PlotColor);
    if (!out.page) return;
    out.page->Line(d.xCur, d.yCur + 0.03 * dy, d.xCur, d.yCur - 0.03 * dy, lim.PlotColor);
    const QString caption = form.XAxisLabel.text();
    if (caption != QLatin1String("TAN U'") && caption != QLatin1String("L"))
      out.page->Print(d.xName + " = " + CStr(d.xCur));
  });
}

}  // namespace vm::plots
