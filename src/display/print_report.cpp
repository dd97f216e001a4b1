#include "display/print_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "display/drawing_state.h"
#include "display/report_columns.h"
#include "optics/refractive_indices.h"
#include "optics/trace_state.h"
#include "optics/wavelength_controls.h"
#include "optics/working_copy.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/runtime_error.h"
#include "platform/vb.h"

namespace vm::display {

const QString kReportCredit = QStringLiteral("Velmora by Tolvane Labs");

QString ReportDate(const QDate& date) { return FormatDate(date, QStringLiteral("d-mmm-yyyy")); }

namespace {

// The em dash of the rule (character 151 of the Windows ANSI code page).
constexpr QChar kEmDash(0x2014);
// A rule longer than this is a font without a width for the dash.
constexpr int kMaxRuleDashes = 1000;
// Lines of the aberration block, and of the date with the empty line above it.
constexpr int kAberrationBlockLines = 13;
constexpr int kDateLines = 2;

// The page's geometry: S = PlotSpan, P = PrintX0 (-1.61 S), Y0 = PrintY0, table width W.
struct Page {
  Printer& pr;
  float S, P, Y0, W, absP;

  void at(float x) { pr.setCurrentX(x); }
  // Text without a line end: x moves on to just after it.
  void put(const QString& text) {
    if (!text.isEmpty()) pr.Print(text, false);
  }
  // Text with a line end: one line of the printer font down.
  void line(const QString& text = QString()) { pr.Print(text, true); }
  // Whether n more lines still fit above the bottom of the page.
  bool fits(int n) const {
    return pr.CurrentY() + n * pr.TextHeight() <= pr.ScaleTop() + pr.ScaleHeight();
  }
  bool landscape() const { return pr.Orientation() == vbPRORLandscape; }
  bool portrait() const { return pr.Orientation() == vbPRORPortrait; }
};

void TitleLine(Page& pg, const ReportInput& in) {
  pg.at(pg.P);
  pg.pr.setCurrentY(pg.Y0);
  pg.put(in.field(RxField::RxName));
  pg.at(1.1f * pg.S);
  pg.line(kReportCredit);
}

// A line of em dashes from P on, as many as "while x <= P + 0.98 W, print one" prints.
void Rule(Page& pg) {
  pg.at(pg.P);
  const double dash = pg.pr.TextWidth(QString(kEmDash));
  const double end = pg.P + 0.98f * pg.W;
  QString rule;
  for (double x = pg.P; x <= end && rule.size() < kMaxRuleDashes; x += dash) {
    rule += kEmDash;
    if (dash <= 0) break;
  }
  pg.put(rule);
  pg.line();
}

// Where the ink of texts in a column lies, from the column's start: blanks at either end of a
// text are not seen. Empty when no text shows.
struct Ink {
  double left = std::numeric_limits<double>::infinity();
  double right = -std::numeric_limits<double>::infinity();
  bool empty() const { return left > right; }
  void add(const Surface& page, double start, const QString& text) {
    const QString shown = text.trimmed();
    if (shown.isEmpty()) return;
    const double lead = page.TextWidth(text.left(text.indexOf(shown)));
    left = std::min(left, start + lead);
    right = std::max(right, start + lead + page.TextWidth(shown));
  }
};

// Something for each table column, by the field it prints.
template <class T>
struct ByColumn {
  std::array<T, app::kSurfaceFieldCount> at{};
  T& operator[](SurfaceField f) { return at[static_cast<size_t>(app::Position(f))]; }
  const T& operator[](SurfaceField f) const { return at[static_cast<size_t>(app::Position(f))]; }
};

// The surface table's columns left to right on the page: the distance stands before the tilt.
constexpr SurfaceField kTableColumnsLeftToRight[] = {
    SurfaceField::Surf, SurfaceField::Type, SurfaceField::Medium, SurfaceField::Diameter,
    SurfaceField::RofC, SurfaceField::Ecc,  SurfaceField::BVal,   SurfaceField::CVal,
    SurfaceField::DVal, SurfaceField::XDist, SurfaceField::mAxis, SurfaceField::YDist};

// The columns whose decimal points line up: Diameter to the distance (not the Y shift).
bool Tabbed(SurfaceField c) { return c >= SurfaceField::Diameter && c <= SurfaceField::XDist; }

// The x of each table column: ColumnX, or further right where a cell of a column left of it
// would reach it, so that one blank of the page font parts every value from the next column's.
// A long number ("-2,400.000" before a paraboloid's eccentricity) would otherwise run into its
// neighbour and read as another number.
ByColumn<float> TableColumnX(Page& pg, const ReportInput& in) {
  ByColumn<float> x;
  ByColumn<Ink> ink;
  const double keepX = pg.pr.CurrentX();
  DecimalTabArray tabs{};
  for (SurfaceField c : kReportColumns) {
    x[c] = ColumnX(c, pg.P, pg.W);
    for (const ReportRow& row : in.rows) {
      const QString& t = row[c];
      pg.pr.setCurrentX(0);
      const double start = Tabbed(c) ? AlignDecimal(pg.pr, tabs, c, t) : 0.0;
      ink[c].add(pg.pr, start, SurfaceCellText(c, t, row[SurfaceField::Type]));
    }
  }
  pg.pr.setCurrentX(keepX);
  const double gap = pg.pr.TextWidth(QStringLiteral(" "));
  double reached = -std::numeric_limits<double>::infinity();
  for (SurfaceField c : kTableColumnsLeftToRight) {
    const Ink& k = ink[c];
    if (k.empty()) continue;
    float& cx = x[c];
    cx = static_cast<float>(std::max<double>(cx, reached + gap - k.left));
    reached = std::max(reached, cx + k.right);
  }
  return x;
}

// The head stands over the columns, moved as far as they are.
void TableHead(Page& pg, const ByColumn<float>& x) {
  struct Head {
    SurfaceField column;
    const char* text;
  };
  static constexpr Head kHeads[] = {
      {SurfaceField::Surf, "Surf"},        {SurfaceField::Type, "Type"},         {SurfaceField::Medium, "Medium"},
      {SurfaceField::Diameter, "Diameter"}, {SurfaceField::RofC, "R_of_C"},      {SurfaceField::Ecc, "    Ecc"},
      {SurfaceField::BVal, "    BVal"},    {SurfaceField::CVal, "    CVal"},     {SurfaceField::DVal, "    DVal"},
      {SurfaceField::mAxis, "Tilt Deg"},   {SurfaceField::XDist, ""},            {SurfaceField::YDist, " Y-Shift"}};
  for (const Head& h : kHeads) {
    pg.at(x[h.column]);
    QString text = QString::fromLatin1(h.text);
    if (h.column == SurfaceField::DVal) {
      // "Distance" stands over the distance's column, which lies left of the tilt column.
      if (pg.landscape()) text += QString(7, QLatin1Char(' '));
      text += QString(8, QLatin1Char(' ')) + QStringLiteral("Distance");
    }
    pg.put(text);
  }
  pg.line();
  Rule(pg);
}

void HeaderFields(Page& pg, const ReportInput& in) {
  const auto f = [&in](RxField field) { return in.field(field); };
  const QString units = f(RxField::Units);
  const QString lines[] = {
      QStringLiteral(" Description: ") + f(RxField::Description),
      QStringLiteral(" Mfg: ") + f(RxField::Mfg),
      QStringLiteral(" FL (") + units + QStringLiteral("): ") + f(RxField::DesignFL),
      QStringLiteral(" Dia (") + units + QStringLiteral("): ") + f(RxField::Dia1),
      QStringLiteral(" Design nm: ") + f(RxField::DesignNm) + QStringLiteral("      Red nm: ") + f(RxField::RedNm) +
          QStringLiteral("      Blue nm: ") + f(RxField::BlueNm),
      QStringLiteral(" Object Medium: ") + f(RxField::ObjectMedium),
      QStringLiteral(" Reference:  ") + f(RxField::Link),
      QStringLiteral(" Author:  ") + f(RxField::Author),
      QString(),
  };
  pg.at(pg.P);
  pg.pr.setCurrentY(0.6f * pg.S);
  for (const QString& text : lines) {
    pg.at(pg.P);
    pg.line(text);
  }
}

// The page break of the table: before surface 21 in landscape, before 40 in portrait, where a
// page of the printer font the layout was made for is full. A row that would fall below the
// page with a larger font breaks the page as well, rather than being lost off its edge.
bool BreaksBefore(const Page& pg, const QString& surf) {
  return (pg.landscape() && surf == QLatin1String("21")) ||
         (pg.portrait() && surf == QLatin1String("40")) || !pg.fits(1);
}

void SurfaceTable(Page& pg, DecimalTabArray& tabs, const ReportInput& in) {
  const ByColumn<float> x = TableColumnX(pg, in);
  tabs.fill(0);
  TableHead(pg, x);
  for (const ReportRow& row : in.rows) {
    for (SurfaceField c : kReportColumns) {
      const QString& t = row[c];
      if (c == SurfaceField::Surf) {
        if (BreaksBefore(pg, t)) {
          pg.pr.NewPage();
          TitleLine(pg, in);
          pg.line();
          TableHead(pg, x);
        }
        pg.at(pg.P);
      }
      pg.at(x[c]);
      if (Tabbed(c)) pg.at(AlignDecimal(pg.pr, tabs, c, t));
      pg.put(SurfaceCellText(c, t, row[SurfaceField::Type]));
    }
    pg.line();
  }
}

// The colour of an aberration value: the box's tolerance highlight. A box without one (the
// default face colour, or white) prints black: a value printed in the page's own colour would
// be there and unreadable.
OleColor AberrationColour(const ReportInput& in, ReadOut r) {
  const OleColor back = in.back(r);
  if (in.fanMode || (static_cast<uint32_t>(back) & 0x80000000u) != 0) return vbBlack;
  return resolveColor(back) == vbWhite ? vbBlack : back;
}

// The aberration block's seven columns, left to right, each printed on the same six lines.
enum BlockColumn {
  kImageCaption, kImageValue, kAberrationCaption, kAberrationValue, kTolerance, kOtherCaption, kOtherValue,
  kBlockColumns
};

// The read-outs of the block's six lines: on each an image distance, an aberration with its
// tolerance, and one of the other values.
struct BlockLine {
  ReadOut image, aberration, tolerance, other;
};
constexpr BlockLine kBlockLines[] = {
    {ReadOut::ParaxialL, ReadOut::MarginalSpherical, ReadOut::MarginalSphericalTolerance, ReadOut::SecondarySpectrum},
    {ReadOut::MarginalL, ReadOut::ZonalSpherical, ReadOut::ZonalSphericalTolerance, ReadOut::FieldCurvature},
    {ReadOut::ZonalL, ReadOut::Osc, ReadOut::OscTolerance, ReadOut::LateralColor},
    {ReadOut::RedL, ReadOut::Chromatic, ReadOut::ChromaticTolerance, ReadOut::ImageHeight},
    {ReadOut::BlueL, ReadOut::TangentialComa, ReadOut::ComaTolerance, ReadOut::EffectiveDiameter},
    {ReadOut::FocalLength, ReadOut::Distortion, ReadOut::DistortionTolerance, ReadOut::FNumber},
};

// The block's values line up on the decimal tabs of the table's first four columns, which it
// sets afresh: the image distances, aberrations and tolerances as they are, the other values
// through the diameter's number format.
constexpr SurfaceField kImageTab = SurfaceField::Surf;
constexpr SurfaceField kAberrationTab = SurfaceField::Type;
constexpr SurfaceField kToleranceTab = SurfaceField::Medium;
constexpr SurfaceField kOtherTab = SurfaceField::Diameter;

Ink CaptionInk(const Surface& page, const std::vector<QString>& texts) {
  Ink ink;
  for (const QString& t : texts) ink.add(page, 0, t);
  return ink;
}

// The ink of texts lined up at their decimal points in tab column `tabColumn` (AlignDecimal):
// the first value with a point sets the tab, so a later one with a longer integer part starts
// left of the column's start.
Ink AlignedInk(Printer& page, SurfaceField tabColumn, const std::vector<QString>& texts) {
  DecimalTabArray tabs{};
  const double keepX = page.CurrentX();
  Ink ink;
  for (const QString& t : texts) {
    page.setCurrentX(0);
    ink.add(page, AlignDecimal(page, tabs, tabColumn, t), t);
  }
  page.setCurrentX(keepX);
  return ink;
}

// Where the layout puts each column, from P and |P|.
std::array<float, kBlockColumns> LaidColumnX(const Page& pg) {
  const float P = pg.P, aP = pg.absP;
  return {P, P + 0.26f * aP, P + 0.6f * aP, P + aP, P + 1.25f * aP, P + 1.5f * aP, P + 1.85f * aP};
}

// The x of each column: where the layout puts it (LaidColumnX), or further right where the
// ink of a column before it would reach it, so that two blanks of the page font part every
// caption from its value and every value from the next column. A long caption ("Chromatic
// L'(Blue) - L'(Red)" in a narrow page) moves the columns right of it.
std::array<float, kBlockColumns> BlockColumnX(Page& pg, const ReportInput& in) {
  const std::array<float, kBlockColumns> laid = LaidColumnX(pg);
  // The captions or the values of one read-out of each line, top to bottom.
  auto captions = [&](ReadOut BlockLine::*which) {
    std::vector<QString> out;
    for (const BlockLine& line : kBlockLines) out.push_back(in.caption(line.*which));
    return out;
  };
  auto values = [&](ReadOut BlockLine::*which) {
    std::vector<QString> out;
    for (const BlockLine& line : kBlockLines) out.push_back(in.readout(line.*which));
    return out;
  };
  const std::array<Ink, kBlockColumns> ink = {
      CaptionInk(pg.pr, captions(&BlockLine::image)),
      AlignedInk(pg.pr, kImageTab, values(&BlockLine::image)),
      CaptionInk(pg.pr, captions(&BlockLine::aberration)),
      AlignedInk(pg.pr, kAberrationTab, values(&BlockLine::aberration)),
      AlignedInk(pg.pr, kToleranceTab, values(&BlockLine::tolerance)),
      CaptionInk(pg.pr, captions(&BlockLine::other)),
      AlignedInk(pg.pr, kOtherTab, values(&BlockLine::other))};
  const double gap = pg.pr.TextWidth(QStringLiteral("  "));
  std::array<float, kBlockColumns> x = laid;
  double reached = -std::numeric_limits<double>::infinity();
  for (size_t k = 0; k < x.size(); ++k) {
    if (ink[k].empty()) continue;
    x[k] = static_cast<float>(std::max<double>(laid[k], reached + gap - ink[k].left));
    reached = std::max(reached, x[k] + ink[k].right);
  }
  return x;
}

void AberrationBlock(Page& pg, DecimalTabArray& tabs, const ReportInput& in) {
  tabs.fill(0);
  const int n = in.surfCount;
  if ((pg.landscape() && 9 < n && n < 21) || (pg.portrait() && 31 < n && n < 43) ||
      !pg.fits(kAberrationBlockLines)) {
    pg.pr.NewPage();
    TitleLine(pg, in);
  }
  pg.line(QStringLiteral(" "));
  pg.line(QStringLiteral(" "));

  const QString& objectDist = in.field(RxField::ObjectDist);
  pg.at(pg.P);
  if (objectDist.trimmed() == QLatin1String("-INF")) {
    pg.line(QStringLiteral("Object Distance: -INF"));
    pg.at(pg.P);
    pg.line(QStringLiteral("Object Angle: ") + in.objectAngle);
  } else {
    pg.line(QStringLiteral("Object Distance: ") + Format(Value(objectDist), QStringLiteral("###.###")));
    pg.at(pg.P);
    pg.line(QStringLiteral("Object Height: ") + in.objectHeight);
  }
  pg.line();

  // The heads stand over their columns, moved as far as the columns are.
  const float P = pg.P, W = pg.W;
  const std::array<float, kBlockColumns> x = BlockColumnX(pg, in);
  const std::array<float, kBlockColumns> laid = LaidColumnX(pg);
  auto moved = [&](BlockColumn k) { return x[k] - laid[k]; };
  const std::pair<float, QString> head[] = {
      {P + moved(kImageCaption), QStringLiteral("Image")},
      {P + 0.13f * W + moved(kImageValue), QStringLiteral("Distance (") + in.field(RxField::Units) + QStringLiteral(")")},
      {P + 0.3f * W + moved(kAberrationCaption), QStringLiteral("Aberration")},
      {P + 0.5f * W + moved(kAberrationValue), QStringLiteral("Value")},
      {P + 0.62f * W + moved(kTolerance), QStringLiteral("Tolerance")},
      {P + 0.75f * W + moved(kOtherCaption), QStringLiteral("Other")},
      {P + 0.93f * W + moved(kOtherValue), QStringLiteral("Value")},
  };
  for (const auto& [hx, text] : head) {
    pg.at(hx);
    pg.put(text);
  }
  pg.line();
  Rule(pg);

  const double y0 = pg.pr.CurrentY();
  auto value = [&](BlockColumn column, SurfaceField tabColumn, const QString& text) {
    pg.at(x[column]);
    pg.at(AlignDecimal(pg.pr, tabs, tabColumn, text));
  };
  for (const BlockLine& line : kBlockLines) {  // image distances
    pg.at(x[kImageCaption]);
    pg.put(in.caption(line.image));
    value(kImageValue, kImageTab, in.readout(line.image));
    pg.line(in.readout(line.image));
  }
  pg.pr.setCurrentY(y0);
  for (const BlockLine& line : kBlockLines) {  // aberrations and their tolerances
    pg.at(x[kAberrationCaption]);
    pg.put(in.caption(line.aberration));
    value(kAberrationValue, kAberrationTab, in.readout(line.aberration));
    pg.pr.setForeColor(AberrationColour(in, line.aberration));
    pg.put(in.readout(line.aberration));
    pg.pr.setForeColor(vbBlack);
    value(kTolerance, kToleranceTab, in.readout(line.tolerance));
    pg.line(in.readout(line.tolerance));
  }
  pg.pr.setCurrentY(y0);
  for (const BlockLine& line : kBlockLines) {  // the other values
    pg.at(x[kOtherCaption]);
    pg.put(in.caption(line.other));
    value(kOtherValue, kOtherTab, in.readout(line.other));
    pg.line(in.readout(line.other));
  }
}

}  // namespace

void PrintReport(Printer& printer, DrawingState& ds, const ReportInput& in, SkippedSteps& skipped) {
  const float S = ds.PlotSpan;
  Page pg{printer, S, ds.PrintX0, ds.PrintY0, std::abs(3.22f * S), std::abs(ds.PrintX0)};
  SkipFailedStep(skipped, [&] { TitleLine(pg, in); });
  SkipFailedStep(skipped, [&] { HeaderFields(pg, in); });
  SkipFailedStep(skipped, [&] { SurfaceTable(pg, ds.DecimalTabs, in); });
  if (in.traceDisplay) SkipFailedStep(skipped, [&] { AberrationBlock(pg, ds.DecimalTabs, in); });
  SkipFailedStep(skipped, [&] {
    if (!pg.fits(kDateLines)) {
      printer.NewPage();
      TitleLine(pg, in);
    }
    pg.line();
    pg.at(pg.P);
    pg.line(ReportDate(in.date));
  });
}

ReportInput GatherReport(AppState& state, MainForm& form) {
  const app::MainGrids grids(form);
  const app::ObjectBoxes boxes(form);
  const app::ReadOutBoxes readOutBoxes(form);
  ReportInput in;
  in.date = QDate::currentDate();
  for (int c = 0; c < static_cast<int>(in.listing.size()); ++c) {
    SkipFailedStep(state.skippedSteps, [&] {
      in.listing[static_cast<size_t>(c)] = grids.GridListing.column(c).value().toString();
    });
  }
  // The numbers printed were traced at the wavelength the design box shows, which need not be
  // the one stored (a wavelength chosen on a plot is not stored): the header names that one, and
  // the focal length beside it is the one traced at it (the read-out, while it is of that
  // wavelength), not the stored one.
  if (const QString traced = optics::WavelengthValueText(boxes.ComboDesignNM.text()); !traced.isEmpty()) {
    const QString stored = in.field(RxField::DesignNm);
    in.field(RxField::DesignNm) = traced;
    if (Val(stored) != Val(traced)) {
      const optics::TraceState::MadeReadOuts& made = state.trace.madeReadOuts;
      const bool ofTraced = made.valid && made.from.nm == optics::DesignBoxNm(boxes.ComboDesignNM.text());
      in.field(RxField::DesignFL) = ofTraced ? state.trace.readOuts.text(ReadOut::FocalLength) : QString();
    }
  }
  if (const auto copy = optics::CurrentWorkingCopy(state)) {
    for (const optics::WorkingRow& r : copy->rows) {
      ReportRow row;
      const std::pair<SurfaceField, const Value*> fields[] = {
          {SurfaceField::Surf, &r.Surf},   {SurfaceField::Type, &r.Type},       {SurfaceField::Medium, &r.Medium},
          {SurfaceField::Diameter, &r.Diameter}, {SurfaceField::RofC, &r.R_of_C}, {SurfaceField::Ecc, &r.Ecc},
          {SurfaceField::BVal, &r.BVal},   {SurfaceField::CVal, &r.CVal},       {SurfaceField::DVal, &r.DVal},
          {SurfaceField::mAxis, &r.mAxis}, {SurfaceField::XDist, &r.XDist},     {SurfaceField::YDist, &r.YDist}};
      for (const auto& [field, value] : fields) row[field] = value->toString().trimmed();
      in.rows.push_back(std::move(row));
    }
  }
  in.objectAngle = boxes.TextObjectAngle.text();
  in.objectHeight = boxes.TextObjectHeight.text();
  for (int i = 0; i < optics::kReadOutCount; ++i) {
    const auto r = static_cast<ReadOut>(i);
    in.readouts[static_cast<size_t>(i)] = state.trace.readOuts.text(r);
    in.readoutBack[static_cast<size_t>(i)] = state.trace.readOuts.colour(r);
  }
  for (const BlockLine& line : kBlockLines)
    for (ReadOut r : {line.image, line.aberration, line.other})
      in.captions[static_cast<size_t>(r)] = readOutBoxes.readOutCaption(r).caption();
  in.surfCount = static_cast<int>(app::NzNum(state.drawing.SurfCount));
  in.fanMode = state.trace.FanMode == -1;
  in.traceDisplay = state.drawing.Screen.blackTraceDisplay();
  return in;
}

}  // namespace vm::display
