// The boxes inside the drawing: the plots' axis boxes and the legends of the encircled-energy
// plot. Each stands where the layout puts it and grows with a text longer than that place, so
// that a plot's caption ("Encircled Radius (mm)") or image-plane label ("@ 49.5 mm") is never
// cut or wrapped out of sight.
#include "app/main_form_plot_boxes.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

#include "platform/fonts.h"

namespace vm::app {

namespace {

constexpr float kTwipsPerPixel = 15;       // the screen's 96 pixels an inch
constexpr float kBoxWidth = 1200, kBoxHeight = 300, kEdge = 60;
// What a text field keeps free of text at its edges (margins, frame, cursor), in pixels.
constexpr double kFieldEdgesPx = 10;

// The width in twips that shows the longest line of text in the font on the screen.
float TextWidthTwips(const forms::Font& font, const QString& text) {
  const QFontMetricsF fm(vbFont(font.name, font.size, font.bold, font.italic, 96.0));
  double widest = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, fm.horizontalAdvance(QString(line).remove(QLatin1Char('\r'))));
  return static_cast<float>((widest + kFieldEdgesPx) * kTwipsPerPixel);
}

enum class Anchor { Left, Centre, Right };

}  // namespace

void PlacePlotBox(const PlotBoxes& boxes, forms::TextBox& box) {
  // The layout's place: the Y titles down the left edge, the X titles along the bottom, the
  // legends in the top right corner; and the side a wider box keeps.
  const float w = boxes.Plot.width(), h = boxes.Plot.height();
  float left = kEdge, top = kEdge, width = kBoxWidth;
  Anchor anchor = Anchor::Left;
  if (&box == &boxes.YAxisLabel) {
    top = h / 2 - kBoxHeight / 2;
  } else if (&box == &boxes.LoYAxisLabel) {
    top = h - 2 * kBoxHeight - kEdge;
  } else if (&box == &boxes.LoXAxisLabel) {
    left = kBoxWidth + 120;
    top = h - kBoxHeight - 30;
  } else if (&box == &boxes.XAxisLabel) {
    left = w / 2 - kBoxWidth;
    top = h - kBoxHeight - 30;
    width = 2 * kBoxWidth;
    anchor = Anchor::Centre;
  } else if (&box == &boxes.HiXAxisLabel) {
    left = w - kBoxWidth - kEdge;
    top = h - kBoxHeight - 30;
    anchor = Anchor::Right;
  } else if (&box == &boxes.LegendParaxial || &box == &boxes.LegendDLC || &box == &boxes.LegendMidPoint) {
    const int row = &box == &boxes.LegendParaxial ? 0 : &box == &boxes.LegendDLC ? 1 : 2;
    left = w - 2 * kBoxWidth - kEdge;
    top = kEdge + row * kBoxHeight;
    width = 2 * kBoxWidth;
    anchor = Anchor::Right;
  }
  const float wanted = std::clamp(TextWidthTwips(box.font(), box.text()), width, std::max(width, w - 2 * kEdge));
  if (anchor == Anchor::Centre) left += (width - wanted) / 2;
  if (anchor == Anchor::Right) left += width - wanted;
  box.move(left, top, wanted, kBoxHeight);
}

}  // namespace vm::app
