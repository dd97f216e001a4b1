/*
 * Implements drawing surfaces with a scale-and-pen graphics model named by the vb* constants.
 * Surface keeps the scale (left, top, width, height and a scale mode), the pen and fill state, the
 * current point and a list of DrawnItems, and maps user coordinates to device pixels. Each drawing
 * call refuses non-finite arguments, records a DrawnItem whether or not anything is painted, and
 * paints through beginPaint/endPaint, which the subclasses supply. Canvas paints into an in-memory
 * RGB32 image at 96 ppi and bumps a revision and calls its listener on each change. Printer opens
 * a job on the first paint, to a PDF file or to a device from a supplied maker, and closes it with
 * EndDoc or discards it with KillDoc.
 */
#include "platform/canvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>
#include <cmath>
#include <numbers>

#include "platform/fonts.h"

namespace vm {

namespace {

// Primitives farther off the device than this (in pixels) are clipped or skipped: a wild ray
// can reach 1e30, which the rasteriser must never see.
constexpr double kFarOff = 1.0e5;

// Rejects NaN and both infinities, and every public drawing entry tests its arguments with it.
bool finite(double v) { return std::isfinite(v); }

// Liang-Barsky clipping of a segment to a rectangle; false when nothing is left.
bool clipSegment(QPointF& a, QPointF& b, const QRectF& r) {
  // t0..t1 is the part of the segment still inside, and each of the four edges narrows it.
  // Example: from (-10, 5) to (10, 5) against a rectangle starting at x = 0, the left edge has p =
  // -20 and q = -10, so t = 0.5 raises t0 and a becomes (0, 5).
  double t0 = 0, t1 = 1;
  const double dx = b.x() - a.x(), dy = b.y() - a.y();
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    // A segment parallel to this edge lies wholly outside when its start is outside (q < 0).
    // Otherwise this edge does not limit it.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
    } else {
      const double t = q[i] / p[i];
      if (p[i] < 0) {
        if (t > t1) return false;
        if (t > t0) t0 = t;
      } else {
        if (t < t0) return false;
        if (t < t1) t1 = t;
      }
    }
  }
  // a is overwritten first, so its old value is kept to compute b.
  const QPointF a0 = a;
  a = QPointF(a0.x() + t0 * dx, a0.y() + t0 * dy);
  b = QPointF(a0.x() + t1 * dx, a0.y() + t1 * dy);
  return true;
}

// Maps the draw mode to a raster op. Any other mode, including copy pen, vbBlackness and
// vbWhiteness, draws source-over, and preparePainter handles the latter two by changing the
// colour.
QPainter::CompositionMode compositionFor(int drawMode) {
  switch (drawMode) {
    case vbNotMergePen: return QPainter::RasterOp_NotSourceAndNotDestination;
    case vbMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case vbNotCopyPen: return QPainter::RasterOp_NotSource;
    case vbMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case vbInvert: return QPainter::RasterOp_NotDestination;
    case vbXorPen: return QPainter::RasterOp_SourceXorDestination;
    case vbNotMaskPen: return QPainter::RasterOp_NotSourceOrNotDestination;
    case vbMaskPen: return QPainter::RasterOp_SourceAndDestination;
    case vbNotXorPen: return QPainter::RasterOp_NotSourceXorDestination;
    case vbMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case vbMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case vbMergePen: return QPainter::RasterOp_SourceOrDestination;
    default: return QPainter::CompositionMode_SourceOver;
  }
}

// vbFSTransparent and any unknown style give no brush.
Qt::BrushStyle brushFor(int fillStyle) {
  switch (fillStyle) {
    case vbFSSolid: return Qt::SolidPattern;
    case vbHorizontalLine: return Qt::HorPattern;
    case vbVerticalLine: return Qt::VerPattern;
    case vbUpwardDiagonal: return Qt::BDiagPattern;
    case vbDownwardDiagonal: return Qt::FDiagPattern;
    case vbCross: return Qt::CrossPattern;
    case vbDiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
  }
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Surface

Surface::Surface() = default;
Surface::~Surface() = default;

double Surface::WidthPx() const { return deviceSize().width(); }
double Surface::HeightPx() const { return deviceSize().height(); }

// How many scale-mode units make one twip: 20 twips are a point and 1440 an inch, so 1440 twips
// are 25.4 mm. A character counts 120 twips across and 240 down.
double Surface::unitsPerTwip(bool vertical) const {
  switch (scaleMode_) {
    case vbPoints: return 1.0 / 20.0;
    case vbPixels: return 1.0 / twipsPerPixel();
    case vbCharacters: return vertical ? 1.0 / 240.0 : 1.0 / 120.0;
    case vbInches: return 1.0 / 1440.0;
    case vbMillimeters: return 25.4 / 1440.0;
    case vbCentimeters: return 2.54 / 1440.0;
    default: return 1.0;  // twips
  }
}

// In user mode the caller's scale stands. Otherwise the origin returns to 0,0 and the extent
// becomes the device size in the mode's units, e.g. 960 pixels at 15 twips per pixel in inches
// give 960 * 15 / 1440 = 10. A zero extent falls back to 1 so the conversions never divide by 0.
void Surface::refreshFixedScale() {
  if (scaleMode_ == vbUser) return;
  const QSizeF d = deviceSize();
  scaleLeft_ = 0;
  scaleTop_ = 0;
  scaleWidth_ = d.width() * twipsPerPixel() * unitsPerTwip(false);
  scaleHeight_ = d.height() * twipsPerPixel() * unitsPerTwip(true);
  if (scaleWidth_ == 0) scaleWidth_ = 1;
  if (scaleHeight_ == 0) scaleHeight_ = 1;
}

void Surface::setScaleMode(int16_t mode) {
  // Modes outside the range vbUser..vbCentimeters are ignored.
  if (mode < vbUser || mode > vbCentimeters) return;
  scaleMode_ = mode;
  refreshFixedScale();
}

// Setting one scale property switches to user mode without recomputing the others, so the other
// three keep their last values.
void Surface::setScaleLeft(double v) {
  if (!finite(v)) return;
  scaleLeft_ = v;
  scaleMode_ = vbUser;
}

void Surface::setScaleTop(double v) {
  if (!finite(v)) return;
  scaleTop_ = v;
  scaleMode_ = vbUser;
}

// Zero and non-finite widths are refused with false because toDeviceX divides by the width. A
// negative width is accepted and mirrors the axis.
bool Surface::setScaleWidth(double v) {
  if (v == 0 || !finite(v)) return false;
  scaleWidth_ = v;
  scaleMode_ = vbUser;
  return true;
}

bool Surface::setScaleHeight(double v) {
  if (v == 0 || !finite(v)) return false;
  scaleHeight_ = v;
  scaleMode_ = vbUser;
  return true;
}

// Example: Scale(0, 10, 100, 0) gives width 100 and height -10, so y grows upward on the device. A
// zero extent on either axis is refused.
bool Surface::Scale(double x1, double y1, double x2, double y2) {
  if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return false;
  if (x2 - x1 == 0 || y2 - y1 == 0) return false;
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
  scaleMode_ = vbUser;
  return true;
}

void Surface::Scale() { setScaleMode(vbTwips); }

// Linear maps between user units and device pixels. With ScaleLeft 0 and ScaleWidth 100 on a
// 500-pixel device, x = 20 maps to 100 px.
double Surface::toDeviceX(double x) const { return (x - scaleLeft_) * deviceSize().width() / scaleWidth_; }
double Surface::toDeviceY(double y) const { return (y - scaleTop_) * deviceSize().height() / scaleHeight_; }
double Surface::fromDeviceX(double px) const { return scaleLeft_ + px * scaleWidth_ / deviceSize().width(); }
double Surface::fromDeviceY(double py) const { return scaleTop_ + py * scaleHeight_ / deviceSize().height(); }

// Rounds half up to whole pixels only when snapsToPixels holds, and otherwise keeps fractional
// device coordinates.
QPointF Surface::snap(QPointF p) const {
  if (!snapsToPixels()) return p;
  return QPointF(std::floor(p.x() + 0.5), std::floor(p.y() + 0.5));
}

// Changing the back colour calls Cls, which also resets the current point and empties the drawn
// list.
void Surface::setBackColor(OleColor c) {
  backColor_ = c;
  Cls();
}

QFont Surface::currentFont() const {
  return vbFont(fontName_, fontSize_, fontBold_, fontItalic_, pixelsPerInch());
}

// The base resets only the current point and the record of drawn items. Repainting the background
// is done by the subclass's own Cls.
void Surface::Cls() {
  currentX_ = 0;
  currentY_ = 0;
  drawn_.clear();
}

void Surface::record(DrawnItem item) { drawn_.push_back(std::move(item)); }

// Copies the pen and fill state and the current page into the item, so each recorded item carries
// the state it was drawn with.
DrawnItem Surface::stateItem(DrawnItem::Kind kind, OleColor colour) const {
  DrawnItem item;
  item.kind = kind;
  item.colour = colour;
  item.width = drawWidth_;
  item.style = drawStyle_;
  item.drawMode = drawMode_;
  item.fillStyle = fillStyle_;
  item.fillColour = fillColor_;
  item.page = currentPage();
  return item;
}

// vbBlackness and vbWhiteness override the colour, and raster ops are used only where
// supportsRasterOps holds. The brush is reset to none, so callers that fill must set it
// afterwards.
void Surface::preparePainter(QPainter& p, OleColor colour) const {
  QColor c = toQColor(colour);
  if (drawMode_ == vbBlackness) c = Qt::black;
  if (drawMode_ == vbWhiteness) c = Qt::white;
  p.setRenderHint(QPainter::Antialiasing, !snapsToPixels());
  p.setCompositionMode(supportsRasterOps() ? compositionFor(drawMode_)
                                           : QPainter::CompositionMode_SourceOver);
  QPen pen(c);
  pen.setWidthF(drawWidth_);
  if (drawWidth_ > 1) {
    // VB: a pen wider than one pixel always draws solid (the styles are for cosmetic pens).
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (drawStyle_ == vbInvisible) pen.setStyle(Qt::NoPen);
  } else {
    switch (drawStyle_) {
      case vbDash: pen.setStyle(Qt::DashLine); break;
      case vbDot: pen.setStyle(Qt::DotLine); break;
      case vbDashDot: pen.setStyle(Qt::DashDotLine); break;
      case vbDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
      case vbInvisible: pen.setStyle(Qt::NoPen); break;
      default: pen.setStyle(Qt::SolidLine); break;
    }
    // A one-pixel pen on a page: a hairline of one device pixel, like a printer's.
    pen.setCapStyle(Qt::FlatCap);
    // Its dots and dashes keep the length they have on a 96 ppi screen: measured in pixels of
    // a page they would be too fine to see, and a dotted line would print as a solid one.
    if (!snapsToPixels() && pen.style() != Qt::SolidLine && pen.style() != Qt::NoPen) {
      QList<qreal> pattern = pen.dashPattern();  // in pen widths, one device pixel here
      // Example: at 600 ppi a screen pixel is 6.25 device pixels, so a dash 4 pen widths long
      // becomes 25.
      const double screenPixel = pixelsPerInch() / 96.0;
      for (qreal& v : pattern) v *= screenPixel;
      pen.setDashPattern(pattern);
    }
  }
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

// Clipped in device pixels to a rectangle kFarOff beyond each edge, so a ray reaching 1e30 becomes
// a finite segment, and a segment that misses it draws nothing. A line that snaps to zero length
// draws a single point.
void Surface::drawLine(QPainter& p, double x1, double y1, double x2, double y2, OleColor colour) {
  QPointF a(toDeviceX(x1), toDeviceY(y1)), b(toDeviceX(x2), toDeviceY(y2));
  const QSizeF d = deviceSize();
  if (!clipSegment(a, b, QRectF(-kFarOff, -kFarOff, d.width() + 2 * kFarOff, d.height() + 2 * kFarOff)))
    return;
  preparePainter(p, colour);
  a = snap(a);
  b = snap(b);
  if (a == b) {
    p.drawPoint(a);
  } else {
    p.drawLine(a, b);
  }
}

// Boxes are clamped rather than clipped. Pulling each corner to within kFarOff of the device
// leaves the visible part of an axis-aligned box where it was.
void Surface::drawBox(QPainter& p, double x1, double y1, double x2, double y2, OleColor colour,
                      LineKind kind) {
  const QSizeF d = deviceSize();
  auto clampX = [&](double v) { return std::clamp(v, -kFarOff, d.width() + kFarOff); };
  auto clampY = [&](double v) { return std::clamp(v, -kFarOff, d.height() + kFarOff); };
  QPointF a = snap(QPointF(clampX(toDeviceX(x1)), clampY(toDeviceY(y1))));
  QPointF b = snap(QPointF(clampX(toDeviceX(x2)), clampY(toDeviceY(y2))));
  const QRectF r = QRectF(a, b).normalized();
  preparePainter(p, colour);
  if (kind == LineKind::FilledBox) {
    // BF fills with the line colour, the corner pixels included.
    QColor c = p.pen().color();
    if (snapsToPixels()) {
      // The extra pixel lets the fill cover the right and bottom edges, which a drawn rectangle
      // would also touch.
      p.fillRect(QRectF(r.topLeft(), r.size() + QSizeF(1, 1)), c);
    } else {
      p.fillRect(r, c);
    }
    // Only a visible pen wider than one pixel adds an outline around the fill.
    if (drawWidth_ > 1 && drawStyle_ != vbInvisible) p.drawRect(r);
    return;
  }
  // An open box takes the fill brush only when the fill style is not transparent, and the outline
  // is drawn in the pen.
  if (fillStyle_ != vbFSTransparent) p.setBrush(QBrush(toQColor(fillColor_), brushFor(fillStyle_)));
  p.drawRect(r);
}

void Surface::Line(double x1, double y1, double x2, double y2, std::optional<OleColor> colour,
                   LineKind kind) {
  // Only non-finite coordinates do nothing at all. With vbNop, or when no painter is available,
  // the item is still recorded and the current point still moves to (x2, y2).
  if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
  const OleColor c = colour.value_or(foreColor_);
  DrawnItem item = stateItem(kind == LineKind::Line        ? DrawnItem::Kind::Line
                             : kind == LineKind::Box       ? DrawnItem::Kind::Box
                                                           : DrawnItem::Kind::FilledBox,
                             c);
  item.x1 = x1;
  item.y1 = y1;
  item.x2 = x2;
  item.y2 = y2;
  if (drawMode_ != vbNop) {
    if (QPainter* p = beginPaint()) {
      if (kind == LineKind::Line) {
        drawLine(*p, x1, y1, x2, y2, c);
      } else {
        drawBox(*p, x1, y1, x2, y2, c, kind);
      }
      endPaint();
    }
  }
  record(std::move(item));
  currentX_ = x2;
  currentY_ = y2;
}

void Surface::LineTo(double x2, double y2, std::optional<OleColor> colour, LineKind kind) {
  // Draws from the current point, which Line then moves to (x2, y2).
  Line(currentX_, currentY_, x2, y2, colour, kind);
}

void Surface::Circle(double x, double y, double radius, std::optional<OleColor> colour,
                     std::optional<double> start, std::optional<double> end, double aspect) {
  // The current point moves to the centre even when nothing is painted. The item keeps the aspect
  // as given, while the drawing uses 1 in place of a non-positive one.
  if (!finite(x) || !finite(y) || !finite(radius) || !finite(aspect)) return;
  if ((start && !finite(*start)) || (end && !finite(*end))) return;
  const OleColor c = colour.value_or(foreColor_);
  DrawnItem item = stateItem(DrawnItem::Kind::Circle, c);
  item.x1 = x;
  item.y1 = y;
  item.radius = radius;
  item.start = start;
  item.end = end;
  item.aspect = aspect;
  currentX_ = x;
  currentY_ = y;
  if (aspect <= 0) aspect = 1;  // VB refuses; nothing sensible to draw otherwise
  // The radius in pixels, along x (along y when aspect > 1).
  const QSizeF d = deviceSize();
  // The radius is measured along the longer axis. With aspect 2 and a radius of 10 units at 5 px
  // per unit, rPx is 50, so ry = 50 and rx = 25.
  const double rPx = std::abs(aspect > 1 ? radius * d.height() / scaleHeight_
                                         : radius * d.width() / scaleWidth_);
  const double rx = aspect > 1 ? rPx / aspect : rPx;
  const double ry = aspect > 1 ? rPx : rPx * aspect;
  const QPointF centre = snap(QPointF(toDeviceX(x), toDeviceY(y)));
  // Circles whose radius or centre lies beyond kFarOff are skipped whole rather than clipped, but
  // they are still recorded.
  const bool onDevice = rx < kFarOff && ry < kFarOff &&
                        std::abs(centre.x()) < d.width() + kFarOff &&
                        std::abs(centre.y()) < d.height() + kFarOff;
  if (drawMode_ != vbNop && onDevice) {
    if (QPainter* p = beginPaint()) {
      preparePainter(*p, c);
      const QRectF box(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry);
      if (!start && !end) {
        if (fillStyle_ != vbFSTransparent) p->setBrush(QBrush(toQColor(fillColor_), brushFor(fillStyle_)));
        p->drawEllipse(box);
      } else {
        // Angles are in radians, and only their magnitudes place the arc. Example: start 0, end
        // pi/2 gives qtStart 0 and qtSpan 1440 (90 degrees in Qt's sixteenths). An end at or
        // before the start wraps on by 2 pi.
        const double twoPi = 2 * std::numbers::pi;
        const double a0 = std::abs(start.value_or(0.0)), a1 = std::abs(end.value_or(twoPi));
        double span = a1 - a0;
        if (span <= 0) span += twoPi;
        const int qtStart = static_cast<int>(std::lround(a0 * 180.0 / std::numbers::pi * 16));
        const int qtSpan = static_cast<int>(std::lround(span * 180.0 / std::numbers::pi * 16));
        const bool pieStart = start && *start < 0, pieEnd = end && *end < 0;
        // A negative sign on an angle asks for a radius line to that end. With both negative the
        // shape is a closed pie, filled like a full circle.
        if (pieStart && pieEnd) {
          if (fillStyle_ != vbFSTransparent) p->setBrush(QBrush(toQColor(fillColor_), brushFor(fillStyle_)));
          p->drawPie(box, qtStart, qtSpan);
        } else {
          p->drawArc(box, qtStart, qtSpan);
          // Angles run counter-clockwise on the screen, y pointing down.
          auto rim = [&](double a) { return QPointF(centre.x() + rx * std::cos(a), centre.y() - ry * std::sin(a)); };
          if (pieStart) p->drawLine(centre, snap(rim(a0)));
          if (pieEnd) p->drawLine(centre, snap(rim(a1)));
        }
      }
      endPaint();
    }
  }
  record(std::move(item));
}

// Paints whatever the draw mode, without smoothing, and leaves the current point where it was. A
// negative width or height still draws, mirrored.
void Surface::PaintPicture(const QImage& picture, double x1, double y1, double width, double height) {
  if (!finite(x1) || !finite(y1) || !finite(width) || !finite(height) || picture.isNull()) return;
  DrawnItem item = stateItem(DrawnItem::Kind::Picture, foreColor_);
  item.x1 = x1;
  item.y1 = y1;
  item.x2 = x1 + width;
  item.y2 = y1 + height;
  const double dx1 = toDeviceX(x1), dy1 = toDeviceY(y1);
  const double dx2 = toDeviceX(x1 + width), dy2 = toDeviceY(y1 + height);
  if (QPainter* p = beginPaint()) {
    // A negative extent on the device flips the picture, as VB's PaintPicture does.
    const bool flipX = dx2 < dx1, flipY = dy2 < dy1;
    const QImage shown = (flipX || flipY) ? picture.mirrored(flipX, flipY) : picture;
    p->setRenderHint(QPainter::SmoothPixmapTransform, false);
    p->drawImage(QRectF(QPointF(std::min(dx1, dx2), std::min(dy1, dy2)), QPointF(std::max(dx1, dx2), std::max(dy1, dy2))),
                 shown);
    endPaint();
  }
  record(std::move(item));
}

void Surface::PSet(double x, double y, std::optional<OleColor> colour) {
  if (!finite(x) || !finite(y)) return;
  const OleColor c = colour.value_or(foreColor_);
  DrawnItem item = stateItem(DrawnItem::Kind::Point, c);
  item.x1 = x;
  item.y1 = y;
  currentX_ = x;
  currentY_ = y;
  const QPointF at = snap(QPointF(toDeviceX(x), toDeviceY(y)));
  const QSizeF d = deviceSize();
  // Points farther than kFarOff off the device are recorded but not painted.
  if (drawMode_ != vbNop && std::abs(at.x()) < d.width() + kFarOff && std::abs(at.y()) < d.height() + kFarOff) {
    if (QPainter* p = beginPaint()) {
      preparePainter(*p, c);
      if (drawWidth_ > 1) {
        // A round dot DrawWidth pixels across centred on the pixel (pixel centres lie at +0.5).
        const QColor ink = p->pen().color();
        const double half = drawWidth_ / 2.0;
        p->setPen(Qt::NoPen);
        p->setBrush(ink);
        if (snapsToPixels()) {
          p->drawEllipse(at + QPointF(0.5, 0.5), half + 0.1, half + 0.1);
        } else {
          p->drawEllipse(at, half, half);
        }
      } else {
        // A one-pixel pen always draws a solid point, whatever the draw style.
        QPen pen = p->pen();
        pen.setStyle(Qt::SolidLine);
        p->setPen(pen);
        p->drawPoint(at);
      }
      endPaint();
    }
  }
  record(std::move(item));
}

// Converts font pixels to user units through the current scale. The height counts lines by
// newlines, so "a\nb" is two font heights.
double Surface::TextWidth(const QString& text) const {
  const QFontMetricsF fm(currentFont());
  return fm.horizontalAdvance(text) * scaleWidth_ / deviceSize().width();
}

double Surface::TextHeight(const QString& text) const {
  const QFontMetricsF fm(currentFont());
  const int lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
  return fm.height() * lines * scaleHeight_ / deviceSize().height();
}

// The text's top sits at the current point (the baseline is ascent pixels lower), always
// source-over and in the fore colour, whatever the draw mode. Afterwards newLine moves to the left
// edge one line down, or else the current point advances by the text's width.
void Surface::Print(const QString& text, bool newLine) {
  DrawnItem item = stateItem(DrawnItem::Kind::Text, foreColor_);
  item.x1 = currentX_;
  item.y1 = currentY_;
  item.text = text;
  const QFont font = currentFont();
  const QFontMetricsF fm(font);
  const QPointF at(toDeviceX(currentX_), toDeviceY(currentY_));
  const QSizeF d = deviceSize();
  if (!text.isEmpty() && std::abs(at.x()) < d.width() + kFarOff && std::abs(at.y()) < d.height() + kFarOff) {
    if (QPainter* p = beginPaint()) {
      preparePainter(*p, foreColor_);
      p->setCompositionMode(QPainter::CompositionMode_SourceOver);
      p->setRenderHint(QPainter::TextAntialiasing, true);
      p->setFont(font);
      p->setPen(toQColor(foreColor_));
      p->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
      endPaint();
    }
  }
  record(std::move(item));
  if (newLine) {
    currentX_ = scaleLeft_;
    currentY_ += fm.height() * scaleHeight_ / d.height();
  } else {
    currentX_ += fm.horizontalAdvance(text) * scaleWidth_ / d.width();
  }
}

// The base answers -1 for every point, and Canvas reads its own image instead.
OleColor Surface::Point(double, double) const { return -1; }

// ------------------------------------------------------------------------------------------
// Canvas

namespace {
// 96 ppi is 96 / 0.0254 ≈ 3779.5 dots per metre, rounded here to 3780.
constexpr int kDotsPerMeter96 = 3780;  // 96 pixels per inch
}

// Sizes below one pixel are raised to 1 so the image is never null. The image is filled with the
// back colour before the scale is set to its size.
Canvas::Canvas(int widthPx, int heightPx)
    : image_(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32) {
  image_.setDotsPerMeterX(kDotsPerMeter96);
  image_.setDotsPerMeterY(kDotsPerMeter96);
  image_.fill(toQColor(BackColor()));
  refreshFixedScale();
}

Canvas::~Canvas() = default;

// The old picture is kept at the top left and new area gets the back colour, so growing adds
// background and shrinking crops. An unchanged size does nothing and notifies no one.
void Canvas::setSizePx(int widthPx, int heightPx) {
  widthPx = std::max(1, widthPx);
  heightPx = std::max(1, heightPx);
  if (widthPx == image_.width() && heightPx == image_.height()) return;
  QImage grown(widthPx, heightPx, QImage::Format_RGB32);
  grown.setDotsPerMeterX(kDotsPerMeter96);
  grown.setDotsPerMeterY(kDotsPerMeter96);
  grown.fill(toQColor(BackColor()));
  {
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(grown);
  refreshFixedScale();
  changed();
}

void Canvas::setSizeTwips(double widthTwips, double heightTwips) {
  setSizePx(static_cast<int>(std::lround(widthTwips / twipsPerPixel())),
            static_cast<int>(std::lround(heightTwips / twipsPerPixel())));
}

// A new painter is made per call. If it cannot become active, callers get null and skip the
// drawing, and endPaint destroys it before telling listeners of the change.
QPainter* Canvas::beginPaint() {
  painter_ = std::make_unique<QPainter>(&image_);
  return painter_->isActive() ? painter_.get() : nullptr;
}

void Canvas::endPaint() {
  painter_.reset();
  changed();
}

void Canvas::changed() {
  // The revision counter lets viewers tell that the image has changed since they last looked.
  ++revision_;
  if (listener_) listener_();
}

// Rounds to the nearest pixel, and returns -1 off the image or for non-finite coordinates.
OleColor Canvas::Point(double x, double y) const {
  const double px = toDeviceX(x), py = toDeviceY(y);
  if (!finite(px) || !finite(py)) return -1;
  const int ix = static_cast<int>(std::floor(px + 0.5)), iy = static_cast<int>(std::floor(py + 0.5));
  if (ix < 0 || iy < 0 || ix >= image_.width() || iy >= image_.height()) return -1;
  return fromQColor(image_.pixelColor(ix, iy));
}

void Canvas::setBackColor(OleColor c) { Surface::setBackColor(c); }

// Refills the image with the back colour as well as resetting the state, and notifies listeners.
void Canvas::Cls() {
  Surface::Cls();
  image_.fill(toQColor(BackColor()));
  changed();
}

// ------------------------------------------------------------------------------------------
// Printer

namespace {
// The unprintable edge of a typical printer; the page's coordinates start inside it.
const QMarginsF kPrinterMargins(0.25, 0.25, 0.25, 0.25);

// The resolution a PDF job draws at. For a system printer startJob replaces it with the device's
// own logical dpi.
constexpr int kPdfResolution = 600;

QPageLayout layoutFor(const QPageSize& size, int16_t orientation) {
  return QPageLayout(size, orientation == vbPRORLandscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     kPrinterMargins, QPageLayout::Inch);
}
}  // namespace

// A printer starts with a white page and black ink, and its scale is taken from the page.
Printer::Printer() {
  setBackColor(vbWhite);
  setForeColor(vbBlack);
  refreshFixedScale();
}

// Destroying the printer ends an open job, so a PDF is finished and its path recorded in
// documents_.
Printer::~Printer() { EndDoc(); }

// The size is the paint rectangle inside the quarter-inch margins at the current resolution. For
// example, a portrait page 8.5 in wide at 600 dpi paints 8 in, that is 4800 px, across.
QSizeF Printer::deviceSize() const {
  // While a job is open the page's own orientation holds; a change waits for the next page.
  int16_t o = orientation_;
  if (writer_) {
    o = writer_->pageLayout().orientation() == QPageLayout::Landscape ? int16_t(vbPRORLandscape)
                                                                      : int16_t(vbPRORPortrait);
  }
  return QSizeF(layoutFor(pageSize_, o).paintRectPixels(resolution_).size());
}

// With a job open the scale is not recomputed. NewPage applies the new orientation and rescales
// then.
void Printer::setOrientation(int16_t o) {
  if (o != vbPRORPortrait && o != vbPRORLandscape) return;
  orientation_ = o;
  if (!writer_) refreshFixedScale();
}

void Printer::setSystemPrinter(const QString& name, PageDeviceMaker maker) {
  systemPrinter_ = name;
  maker_ = std::move(maker);
}

// An explicit output file comes first, then pdfFile_. Failing both, the first numbered print file
// not yet present is used, in the output folder, else the documents folder, else the home folder.
QString Printer::nextPath() const {
  if (!outputFile_.isEmpty()) return outputFile_;
  if (!pdfFile_.isEmpty()) return pdfFile_;
  QString folder = outputFolder_;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  for (int n = 1;; ++n) {
    const QString path = QDir(folder).filePath(QStringLiteral("Velmora print %1.pdf").arg(n));
    if (!QFileInfo::exists(path)) return path;
  }
}

// Opens the job at first need, and later calls return at once while the painter exists. On failure
// lastError_ names the device or path and no job stays open.
bool Printer::startJob() {
  if (painter_) return true;
  resolution_ = kPdfResolution;
  jobOnPrinter_ = static_cast<bool>(maker_);
  if (maker_) {
    jobPath_ = systemPrinter_;
    writer_ = maker_(resolution_);
    if (!writer_) {
      lastError_ = QStringLiteral("Cannot print on %1").arg(jobPath_);
      return false;
    }
    // The page is drawn in the device's own pixels, whatever it made of the resolution asked.
    if (writer_->logicalDpiX() > 0) resolution_ = writer_->logicalDpiX();
  } else {
    jobPath_ = nextPath();
    // outputFile_ serves one job only. It is cleared here, so the next job picks its path anew.
    outputFile_.clear();
    QDir().mkpath(QFileInfo(jobPath_).absolutePath());
    auto pdf = std::make_unique<QPdfWriter>(jobPath_);
    pdf->setResolution(resolution_);
    pdf->setCreator(QStringLiteral("Velmora"));
    pdf->setTitle(QStringLiteral("Velmora"));
    writer_ = std::move(pdf);
  }
  writer_->setPageLayout(layoutFor(pageSize_, orientation_));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(writer_.get())) {
    lastError_ = QStringLiteral("Cannot write %1").arg(jobPath_);
    painter_.reset();
    writer_.reset();
    return false;
  }
  lastError_.clear();
  // The job opens on its first page, which later NewPage calls count on from.
  pages_ = 1;
  refreshFixedScale();
  return true;
}

QPainter* Printer::beginPaint() { return startJob() ? painter_.get() : nullptr; }

// Opens a job first if none is open, so a NewPage before any drawing leaves a blank first page and
// moves on to page 2. The current point then returns to the top left of the new scale.
void Printer::NewPage() {
  if (!startJob()) return;
  writer_->setPageLayout(layoutFor(pageSize_, orientation_));
  writer_->newPage();
  ++pages_;
  refreshFixedScale();
  setCurrentX(ScaleLeft());
  setCurrentY(ScaleTop());
}

// Records the job's path, which is the printer's name for a system job, in documents_. The scale
// returns to the orientation property.
void Printer::EndDoc() {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
  writer_.reset();
  documents_.append(jobPath_);
  refreshFixedScale();
}

// The job is not recorded, and the page count returns to 0.
void Printer::KillDoc() {
  if (!painter_) return;
  painter_->end();
  painter_.reset();
  writer_.reset();
  // A PDF is removed; a job handed to a system printer cannot be taken back from here.
  if (!jobOnPrinter_) QFile::remove(jobPath_);
  pages_ = 0;
  refreshFixedScale();
}

void Printer::Cls() { Surface::Cls(); }

void Printer::setBackColor(OleColor c) { Surface::setBackColor(c); }

}  // namespace vm
