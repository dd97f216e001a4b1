/*
 * Draws plot frames on any Surface in plot units through the surface's scale; every y is
 * multiplied by the look's ySign, so the same calls serve a surface whose y grows upwards and one
 * whose y grows downwards.
 */
#include "platform/plot_frame.h"

namespace vm {

// Scale takes the top-left corner, then the bottom-right: for y from 0 to 100 with top 0.05 and
// bottom 0.15, yFactor 1 gives 105 down to -15, and -1 gives -105 down to 15.
void ScaleAround(Surface& s, const PlotWindow& w, const PlotMargins& m, double yFactor) {
  s.Scale(w.xLo - m.left * w.xSpan, yFactor * (w.yHi + m.top * w.ySpan), w.xHi + m.right * w.xSpan,
          yFactor * (w.yLo - m.bottom * w.ySpan));
}

void FrameBox(Surface& s, const PlotWindow& w, const FrameLook& look) {
  s.setFillStyle(vbFSTransparent);
  s.Line(w.xLo, look.ySign * w.yHi, w.xHi, look.ySign * w.yLo, look.ink, LineKind::Box);
}

void FrameBottom(Surface& s, const PlotWindow& w, const FrameLook& look) {
  s.Line(w.xLo, look.ySign * w.yLo, w.xHi, look.ySign * w.yLo, look.ink);
}

void FrameTicks(Surface& s, const PlotWindow& w, const FrameLook& look) {
  const double sign = look.ySign;
  for (int i = look.firstTick; i <= look.lastTick; ++i) {
    if (look.xTick != 0) {
      // Tenth i lies i/10 of the span from xLo: with xLo 0 and span 10, i = 3 puts the tick at x =
      // 3.
      const double x = w.xLo + 0.1 * i * w.xSpan;
      const double length = i == 5 ? look.xTickLong : look.xTick;
      s.Line(x, sign * w.yLo, x, sign * (w.yLo + length * w.ySpan), look.ink);
    }
    if (look.yTick != 0) {
      const double y = w.yLo + 0.1 * i * w.ySpan;
      const double length = i == 5 ? look.yTickLong : look.yTick;
      s.Line(w.xLo, sign * y, w.xLo + length * w.xSpan, sign * y, look.ink);
    }
  }
  if (look.zeroMark != 0 && w.xLo <= 0 && 0 <= w.xHi)
    s.Line(0, sign * w.yLo, 0, sign * (w.yLo + look.zeroMark * w.ySpan), look.ink);
}

void PrintAt(Surface& s, double x, double y, const QString& text, bool newLine) {
  s.setCurrentX(x);
  s.setCurrentY(y);
  s.Print(text, newLine);
}

void PrintLines(Surface& s, double x, const QStringList& lines) {
  for (const QString& line : lines) {
    s.setCurrentX(x);
    s.Print(line);
  }
}

void DrawCurve(Surface& s, const Curve& curve, OleColor colour, double ySign) {
  for (const CurveStep& step : curve) {
    const double y = ySign * step.y;
    switch (step.kind) {
      case CurveStep::Kind::Dot:
        s.PSet(step.x, y, colour);
        break;
      case CurveStep::Kind::Line:
        s.LineTo(step.x, y, colour);
        break;
      case CurveStep::Kind::Move:
        s.setCurrentX(step.x);
        s.setCurrentY(y);
        break;
    }
  }
}

}  // namespace vm
