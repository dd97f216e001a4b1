#pragma once
// The frame of a plot, drawn by the same routines on the screen's Canvas and on the printer's
// page: the window of plot units set as the surface's scale with room around it, the box, the
// ticks at the tenths of its bottom and left sides, the mark at x = 0, texts placed in plot
// units, and the curve. What differs between the screen and the page (the ink, which tenths get
// a tick and how long, which way up) is the surface's `FrameLook`; a plot keeps one look for the
// screen and one for the page and draws each step on both.
//
//   const PlotWindow w{xLo, xHi, yLo, yHi, xHi - xLo, yHi - yLo};
//   surfaces.each(kScreenLook, kPageLook, [&](Surface& s, const FrameLook& look) {
//     ScaleAround(s, w, {0.1, 0.05, 0.1, 0.15}, look.ySign);
//     FrameBox(s, w, look);
//     FrameTicks(s, w, look);
//     DrawCurve(s, curve, colour, look.ySign);
//   });
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/canvas.h"
#include "platform/colors.h"

namespace vm {

// The plot's window in plot units, and the widths its tenths are taken of (each plot passes the
// spans it measures: |hi - lo|, or the end of a range that starts at 0).
struct PlotWindow {
  double xLo = 0, xHi = 1, yLo = 0, yHi = 1;
  double xSpan = 1, ySpan = 1;
};

// Room around the window on the surface, as fractions of the spans; a negative one cuts into
// the window.
struct PlotMargins {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// How one surface shows the frame. Tick lengths are fractions of the other axis's span: an x
// tick rises from the bottom side into the window (a negative length hangs below it), a y tick
// runs right from the left side. Tenth 5 gets the long tick.
struct FrameLook {
  OleColor ink = kBlack;
  double ySign = 1;                 // -1: plot y is drawn at -y (a page whose y grows downwards)
  int firstTick = 1, lastTick = 9;  // the tenths that get ticks
  double xTick = 0, xTickLong = 0;
  double yTick = 0, yTickLong = 0;  // 0: no y ticks
  double zeroMark = 0;              // the mark at x = 0 on the bottom side, as an x tick (0: none)
};

// The surfaces of one plot: the screen's picture box and, while a copy is printed, the
// printer's page (else null).
struct PlotSurfaces {
  Canvas* screen = nullptr;
  Printer* page = nullptr;
  // One step of the plot, written once: drawn on the screen in the screen's look, then on the
  // page in the page's.
  template <class Look, class Draw>
  void each(const Look& onScreen, const Look& onPage, Draw&& draw) const {
    if (screen) draw(static_cast<Surface&>(*screen), onScreen);
    if (page) draw(static_cast<Surface&>(*page), onPage);
  }
};

// The surface's scale: the window with the margins around it. yFactor multiplies both y ends:
// -1 turns the plot upside down, a factor above 1 leaves more room above and below.
void ScaleAround(Surface& s, const PlotWindow& w, const PlotMargins& m, double yFactor = 1);

// The window's outline, an unfilled box in the look's ink.
void FrameBox(Surface& s, const PlotWindow& w, const FrameLook& look);
// The bottom side alone, as the axis of a plot without a box.
void FrameBottom(Surface& s, const PlotWindow& w, const FrameLook& look);
// The ticks of the tenths firstTick to lastTick, each x tick followed by the y tick of the same
// tenth, then the zero mark where x = 0 lies within the window.
void FrameTicks(Surface& s, const PlotWindow& w, const FrameLook& look);

// Print with the text's top-left corner at (x, y) of the surface's scale.
void PrintAt(Surface& s, double x, double y, const QString& text, bool newLine = true);
// Lines one below the other from the current position, each starting at x.
void PrintLines(Surface& s, double x, const QStringList& lines);

// A curve as the pen draws it: pieces that each start with a dot and go on with lines, and
// points the pen passes unseen (it moves there without drawing; the next line starts there).
struct CurveStep {
  enum class Kind { Dot, Line, Move };
  Kind kind = Kind::Line;
  double x = 0, y = 0;
};
using Curve = std::vector<CurveStep>;

// The curve in one colour, each y drawn at ySign y.
void DrawCurve(Surface& s, const Curve& curve, OleColor colour, double ySign = 1);

}  // namespace vm
