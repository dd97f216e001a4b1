#pragma once
// Drawing surfaces with VB's graphics methods: `Canvas`, the picture box (a persistent QImage
// backing store, as with AutoRedraw on), and `Printer`, the printer as one PDF per print job.
// Both share `Surface`: the user scale, the pen and fill state, the text position and font,
// and Line, Circle, PSet, Print, Cls. Every primitive is also kept in a list of what was drawn,
// in user coordinates, so that tests can check a drawing without reading pixels.
//
// Coordinates: a surface is WidthPx x HeightPx device pixels. The user scale maps x from
// ScaleLeft to ScaleLeft + ScaleWidth across the device and y from ScaleTop to
// ScaleTop + ScaleHeight down it; either extent may be negative (y upwards). The fixed scale
// modes (twips, points, pixels, inches...) put the origin at the top-left corner.
#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/colors.h"

class QPainter;
class QPagedPaintDevice;
class QFont;

namespace vm {

// ScaleMode values.
enum ScaleModes : int16_t {
  vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbCharacters = 4, vbInches = 5,
  vbMillimeters = 6, vbCentimeters = 7,
};
// DrawStyle values. A pen wider than one pixel draws solid whatever the style, as VB does.
enum DrawStyles : int16_t {
  vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4, vbInvisible = 5,
  vbInsideSolid = 6,
};
// DrawMode values (the Windows binary raster operations).
enum DrawModes : int16_t {
  vbBlackness = 1, vbNotMergePen = 2, vbMaskNotPen = 3, vbNotCopyPen = 4, vbMaskPenNot = 5,
  vbInvert = 6, vbXorPen = 7, vbNotMaskPen = 8, vbMaskPen = 9, vbNotXorPen = 10, vbNop = 11,
  vbMergeNotPen = 12, vbCopyPen = 13, vbMergePenNot = 14, vbMergePen = 15, vbWhiteness = 16,
};
// FillStyle values.
enum FillStyles : int16_t {
  vbFSSolid = 0, vbFSTransparent = 1, vbHorizontalLine = 2, vbVerticalLine = 3,
  vbUpwardDiagonal = 4, vbDownwardDiagonal = 5, vbCross = 6, vbDiagonalCross = 7,
};
// The printer's Orientation.
enum PrinterOrientations : int16_t { vbPRORPortrait = 1, vbPRORLandscape = 2 };

// The B / BF argument of Line.
enum class LineKind { Line, Box, FilledBox };

// One primitive as it was asked for.
struct DrawnItem {
  enum class Kind { Line, Box, FilledBox, Circle, Point, Text, Picture };
  Kind kind = Kind::Line;
  double x1 = 0, y1 = 0;  // line start, box corner, circle centre, point, text position
  double x2 = 0, y2 = 0;  // line end, opposite box corner (and a picture's corners)
  double radius = 0;      // circle
  std::optional<double> start, end;  // arc angles (radians) as given; none for a full circle
  double aspect = 1;
  OleColor colour = 0;
  int width = 1;       // DrawWidth
  int style = 0;       // DrawStyle
  int drawMode = 13;   // DrawMode
  int fillStyle = 1;   // FillStyle
  OleColor fillColour = 0;
  QString text;        // Print
  int page = 1;        // printer page (1 on a picture box)
};

class Surface {
 public:
  virtual ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // --- scale ---------------------------------------------------------------------------
  int16_t ScaleMode() const { return scaleMode_; }
  void setScaleMode(int16_t mode);  // a fixed mode resets the origin to the top-left corner
  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }
  // Setting one of these switches to the user scale (ScaleMode 0). A zero extent is refused
  // (VB raises "Invalid property value") and the setter returns false.
  void setScaleLeft(double v);
  void setScaleTop(double v);
  bool setScaleWidth(double v);
  bool setScaleHeight(double v);
  // Scale (x1, y1)-(x2, y2): (x1, y1) is the top-left corner, (x2, y2) the bottom-right one.
  // Refused (returns false, scale unchanged) when x1 = x2 or y1 = y2.
  bool Scale(double x1, double y1, double x2, double y2);
  // Scale with no arguments: back to twips.
  void Scale();
  // Device pixels and the size of a device pixel in twips (15 on a 96 ppi screen).
  double WidthPx() const;
  double HeightPx() const;
  virtual double twipsPerPixel() const = 0;

  // --- pen, fill, colours, font ---------------------------------------------------------
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void setCurrentX(double x) { currentX_ = x; }
  void setCurrentY(double y) { currentY_ = y; }
  int DrawWidth() const { return drawWidth_; }
  void setDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
  int16_t DrawStyle() const { return drawStyle_; }
  void setDrawStyle(int16_t s) { drawStyle_ = (s < 0 || s > 6) ? int16_t(0) : s; }
  int16_t DrawMode() const { return drawMode_; }
  void setDrawMode(int16_t m) { drawMode_ = (m < 1 || m > 16) ? int16_t(vbCopyPen) : m; }
  int16_t FillStyle() const { return fillStyle_; }
  void setFillStyle(int16_t s) { fillStyle_ = (s < 0 || s > 7) ? int16_t(vbFSTransparent) : s; }
  OleColor FillColor() const { return fillColor_; }
  void setFillColor(OleColor c) { fillColor_ = c; }
  OleColor ForeColor() const { return foreColor_; }
  void setForeColor(OleColor c) { foreColor_ = c; }
  OleColor BackColor() const { return backColor_; }
  // As on a VB picture box, setting the background colour erases the drawing (Cls).
  virtual void setBackColor(OleColor c);
  QString FontName() const { return fontName_; }
  void setFontName(const QString& name) { fontName_ = name; }
  double FontSize() const { return fontSize_; }
  void setFontSize(double points) { if (points > 0) fontSize_ = points; }
  bool FontBold() const { return fontBold_; }
  void setFontBold(bool b) { fontBold_ = b; }
  bool FontItalic() const { return fontItalic_; }
  void setFontItalic(bool b) { fontItalic_ = b; }

  // --- graphics methods ------------------------------------------------------------------
  // Line (x1, y1)-(x2, y2), colour, B / BF. Without a colour the ForeColor draws. A box is
  // filled per FillStyle/FillColor; BF fills it with the line colour. CurrentX/Y become (x2, y2).
  void Line(double x1, double y1, double x2, double y2, std::optional<OleColor> colour = {},
            LineKind kind = LineKind::Line);
  // Line -(x2, y2): from the current point.
  void LineTo(double x2, double y2, std::optional<OleColor> colour = {},
              LineKind kind = LineKind::Line);
  // Circle (x, y), radius, colour, start, end, aspect. The radius is in units of the x axis
  // (of the y axis when aspect > 1). Angles in radians, counter-clockwise from 3 o'clock; a
  // negative angle also draws the radius to that end. CurrentX/Y become the centre.
  void Circle(double x, double y, double radius, std::optional<OleColor> colour = {},
              std::optional<double> start = {}, std::optional<double> end = {},
              double aspect = 1.0);
  // PSet (x, y), colour: a dot DrawWidth pixels across. CurrentX/Y become (x, y).
  void PSet(double x, double y, std::optional<OleColor> colour = {});
  // PaintPicture picture, x1, y1, width, height: the picture stretched (nearest pixel, no
  // smoothing) over the rectangle from (x1, y1) to (x1 + width, y1 + height) in the user scale;
  // its first row lies along y1. One primitive however many pixels the picture has.
  void PaintPicture(const QImage& picture, double x1, double y1, double width, double height);
  // Print: the text with its top-left corner at CurrentX/Y in ForeColor and the current font.
  // With a line end CurrentX goes back to ScaleLeft and CurrentY one line of the font down;
  // without one ("Print text;") CurrentX moves to just after the text.
  void Print(const QString& text, bool newLine = true);
  // Text extent in the current scale: signed like ScaleWidth/ScaleHeight, so that
  // CurrentY + TextHeight is always one line lower on the surface.
  double TextWidth(const QString& text) const;
  double TextHeight(const QString& text = QStringLiteral("Ag")) const;
  // Point (x, y): the colour of the pixel there, or -1 outside the surface (and on a page).
  virtual OleColor Point(double x, double y) const;
  // Cls: fill with BackColor, CurrentX/Y to 0, forget what was drawn.
  virtual void Cls();

  // --- what was drawn ----------------------------------------------------------------------
  const std::vector<DrawnItem>& drawn() const { return drawn_; }
  void clearDrawn() { drawn_.clear(); }

  // user <-> device
  double toDeviceX(double x) const;
  double toDeviceY(double y) const;
  double fromDeviceX(double px) const;
  double fromDeviceY(double py) const;

 protected:
  Surface();
  // The device: its size in pixels, a painter to draw with (nullptr when it cannot draw), and
  // the end of one drawing call. The text font is built for the device's pixels per inch.
  virtual QSizeF deviceSize() const = 0;
  virtual QPainter* beginPaint() = 0;
  virtual void endPaint() = 0;
  virtual bool snapsToPixels() const = 0;  // a screen draws on whole pixels, a page does not
  virtual bool supportsRasterOps() const = 0;
  virtual int currentPage() const { return 1; }
  QFont currentFont() const;
  double pixelsPerInch() const { return 1440.0 / twipsPerPixel(); }
  // Recompute the extents of a fixed scale mode after the device changed size.
  void refreshFixedScale();
  void record(DrawnItem item);

 private:
  void drawLine(QPainter& p, double x1, double y1, double x2, double y2, OleColor colour);
  void drawBox(QPainter& p, double x1, double y1, double x2, double y2, OleColor colour,
               LineKind kind);
  void preparePainter(QPainter& p, OleColor colour) const;
  double unitsPerTwip(bool vertical) const;
  QPointF snap(QPointF p) const;
  DrawnItem stateItem(DrawnItem::Kind kind, OleColor colour) const;

  int16_t scaleMode_ = vbTwips;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
  double currentX_ = 0, currentY_ = 0;
  int drawWidth_ = 1;
  int16_t drawStyle_ = vbSolid, drawMode_ = vbCopyPen, fillStyle_ = vbFSTransparent;
  OleColor fillColor_ = vbBlack, foreColor_ = vbWindowText, backColor_ = vbButtonFace;
  QString fontName_ = QStringLiteral("MS Sans Serif");
  double fontSize_ = 8.25;
  bool fontBold_ = false, fontItalic_ = false;
  std::vector<DrawnItem> drawn_;
};

// The picture box: a QImage backing store at 96 pixels per inch (15 twips a pixel).
class Canvas : public Surface {
 public:
  explicit Canvas(int widthPx = 320, int heightPx = 240);
  ~Canvas() override;

  // The picture box's size. The drawing so far is kept at the top-left; new area gets BackColor.
  void setSizePx(int widthPx, int heightPx);
  void setSizeTwips(double widthTwips, double heightTwips);
  const QImage& image() const { return image_; }
  double twipsPerPixel() const override { return 15.0; }
  OleColor Point(double x, double y) const override;
  void setBackColor(OleColor c) override;
  void Cls() override;

  // Called after every change of the pixels (the window repaints its widget from it).
  void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
  // Counts the changes of the pixels; a view can tell whether it is up to date.
  quint64 revision() const { return revision_; }

 protected:
  QSizeF deviceSize() const override { return QSizeF(image_.width(), image_.height()); }
  QPainter* beginPaint() override;
  void endPaint() override;
  bool snapsToPixels() const override { return true; }
  bool supportsRasterOps() const override { return true; }

 private:
  void changed();
  QImage image_;
  std::unique_ptr<QPainter> painter_;
  std::function<void()> listener_;
  quint64 revision_ = 0;
};

// The printer: one document per print job, a PDF file or a job on a system printer. The job
// starts with the first output after EndDoc (or at the start) and is ended by EndDoc; a job
// that drew nothing makes no document. Coordinates are in the printable area of the page (the
// paper less a quarter-inch margin), in twips by default, as on a Windows printer.
class Printer : public Surface {
 public:
  // Makes the paint device of one document on a system printer, drawing at about the given
  // dots per inch; the Printer gives it its page layout. Made by the gui (Qt's QPrinter).
  using PageDeviceMaker = std::function<std::unique_ptr<QPagedPaintDevice>(int resolution)>;

  Printer();
  ~Printer() override;  // ends an open job (its document is written)

  // Where PDF documents go: the next job writes outputFile when set (then it is used once),
  // else pdfFile when set (the file chosen in the printer dialog, written again by every job),
  // else a new file "Velmora print N.pdf" in outputFolder (default: the user's documents
  // folder) that does not yet exist.
  void setOutputFile(const QString& path) { outputFile_ = path; }
  void setOutputFolder(const QString& folder) { outputFolder_ = folder; }
  void setPdfFile(const QString& path) { pdfFile_ = path; }
  QString pdfFile() const { return pdfFile_; }
  // Jobs go to a system printer of this name, each through a device the maker makes; an empty
  // maker sends them to PDF files again.
  void setSystemPrinter(const QString& name, PageDeviceMaker maker);
  QString systemPrinter() const { return maker_ ? systemPrinter_ : QString(); }
  // The documents ended so far, oldest first: the path of a PDF, or the printer's name.
  const QStringList& documents() const { return documents_; }
  // Pages of the open job, or of the last one after EndDoc.
  int pageCount() const { return pages_; }
  bool jobOpen() const { return painter_ != nullptr; }
  // The error of the last failed start of a job ("" when none).
  QString lastError() const { return lastError_; }

  int16_t Orientation() const { return orientation_; }
  // Takes effect now when no page is begun, else from the next page.
  void setOrientation(int16_t o);
  int16_t Copies() const { return copies_; }
  void setCopies(int16_t n) { copies_ = n < 1 ? int16_t(1) : n; }
  void setPageSize(const QPageSize& size) { pageSize_ = size; refreshFixedScale(); }
  QPageSize pageSize() const { return pageSize_; }
  int resolution() const { return resolution_; }

  double twipsPerPixel() const override { return 1440.0 / resolution_; }
  OleColor Point(double, double) const override { return -1; }
  // A page starts out white; Cls on a page has nothing to do but reset the position.
  void Cls() override;
  void setBackColor(OleColor c) override;

  // NewPage: starts the next page (the job starts first if needed); CurrentX/Y go to the
  // top-left corner of the scale.
  void NewPage();
  // EndDoc: ends the job and closes its PDF. Nothing happens when no job is open.
  void EndDoc();
  // KillDoc: abandons the open job; its file is removed.
  void KillDoc();

 protected:
  QSizeF deviceSize() const override;
  QPainter* beginPaint() override;
  void endPaint() override {}
  bool snapsToPixels() const override { return false; }
  bool supportsRasterOps() const override { return false; }
  // Without an open job the next output starts one, on its page 1.
  int currentPage() const override { return painter_ && pages_ > 1 ? pages_ : 1; }

 private:
  bool startJob();
  QString nextPath() const;

  int resolution_ = 600;
  QPageSize pageSize_{QPageSize::Letter};
  int16_t orientation_ = vbPRORPortrait;
  int16_t copies_ = 1;
  QString outputFile_, outputFolder_, pdfFile_, jobPath_, lastError_;
  QString systemPrinter_;
  PageDeviceMaker maker_;
  bool jobOnPrinter_ = false;
  QStringList documents_;
  int pages_ = 0;
  std::unique_ptr<QPagedPaintDevice> writer_;
  std::unique_ptr<QPainter> painter_;
};

}  // namespace vm
