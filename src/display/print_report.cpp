#include "display/print_report.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/main_form.h"
#include "app/program_db.h"
#include "display/drawing_state.h"
#include "display/report_columns.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/runtime_error.h"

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

// The surface table's columns left to right on the page: the distance (11) stands before the
// tilt (10).
constexpr int kTableColumnsLeftToRight[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12};

// The x of each table column 1 to 12 (index 0 unused): ColumnX, or further right where a cell of
// a column left of it would reach it, so that one blank of the page font parts every value from
// the next column's. A long number ("-2,400.000" before a paraboloid's eccentricity) would
// otherwise run into its neighbour and read as another number.
std::array<float, 13> TableColumnX(Page& pg, const ReportInput& in) {
  std::array<float, 13> x{};
  std::array<Ink, 13> ink{};
  const double keepX = pg.pr.CurrentX();
  DecimalTabArray tabs{};
  for (int c = 1; c <= 12; ++c) {
    x[static_cast<size_t>(c)] = ColumnX(c, pg.P, pg.W);
    for (const auto& row : in.rows) {
      const QString& t = row[static_cast<size_t>(c - 1)];
      pg.pr.setCurrentX(0);
      const double start = c >= 4 && c <= 11 ? AlignDecimal(pg.pr, tabs, c, t) : 0.0;
      ink[static_cast<size_t>(c)].add(pg.pr, start, SurfaceCellText(c, t, row[1]));
    }
  }
  pg.pr.setCurrentX(keepX);
  const double gap = pg.pr.TextWidth(QStringLiteral(" "));
  double reached = -std::numeric_limits<double>::infinity();
  for (int c : kTableColumnsLeftToRight) {
    const Ink& k = ink[static_cast<size_t>(c)];
    if (k.empty()) continue;
    float& cx = x[static_cast<size_t>(c)];
    cx = static_cast<float>(std::max<double>(cx, reached + gap - k.left));
    reached = std::max(reached, cx + k.right);
  }
  return x;
}

// The head stands over the columns, moved as far as they are.
void TableHead(Page& pg, const std::array<float, 13>& x) {
  static const char* const kHead[12] = {"Surf",     "Type",     "Medium",   "Diameter",
                                        "R_of_C",   "    Ecc",  "    BVal", "    CVal",
                                        "    DVal", "Tilt Deg", "",         " Y-Shift"};
  for (int c = 1; c <= 12; ++c) {
    pg.at(x[static_cast<size_t>(c)]);
    QString text = QString::fromLatin1(kHead[c - 1]);
    if (c == 9) {
      // "Distance" stands over column 11, which lies left of the tilt column.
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
  const std::array<float, 13> x = TableColumnX(pg, in);
  tabs.fill(0);
  TableHead(pg, x);
  for (const auto& row : in.rows) {
    for (int c = 1; c <= 12; ++c) {
      const QString& t = row[static_cast<size_t>(c - 1)];
      if (c == 1) {
        if (BreaksBefore(pg, t)) {
          pg.pr.NewPage();
          TitleLine(pg, in);
          pg.line();
          TableHead(pg, x);
        }
        pg.at(pg.P);
      }
      pg.at(x[static_cast<size_t>(c)]);
      if (c >= 4 && c <= 11) pg.at(AlignDecimal(pg.pr, tabs, c, t));
      pg.put(SurfaceCellText(c, t, row[1]));
    }
    pg.line();
  }
}

// The colour of an aberration value: the box's tolerance highlight. A box without one (the
// default face colour, or white) prints black: a value printed in the page's own colour would
// be there and unreadable.
OleColor AberrationColour(const ReportInput& in, int i) {
  const OleColor back = in.readoutBack[static_cast<size_t>(i)];
  if (in.fanMode || (static_cast<uint32_t>(back) & 0x80000000u) != 0) return vbBlack;
  return resolveColor(back) == vbWhite ? vbBlack : back;
}

// The aberration block's seven columns, left to right, each printed on the same six lines.
enum BlockColumn {
  kImageCaption, kImageValue, kAberrationCaption, kAberrationValue, kTolerance, kOtherCaption, kOtherValue,
  kBlockColumns
};

Ink CaptionInk(const Surface& page, const std::vector<QString>& texts) {
  Ink ink;
  for (const QString& t : texts) ink.add(page, 0, t);
  return ink;
}

// The ink of texts lined up at their decimal points in tab column `tabColumn` (AlignDecimal):
// the first value with a point sets the tab, so a later one with a longer integer part starts
// left of the column's start.
Ink AlignedInk(Printer& page, int tabColumn, const std::vector<QString>& texts) {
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
  auto texts = [&](const auto& from, int first) {
    std::vector<QString> out;
    for (int i = first; i < first + 6; ++i) out.push_back(from[static_cast<size_t>(i)]);
    return out;
  };
  const std::array<Ink, kBlockColumns> ink = {
      CaptionInk(pg.pr, texts(in.captions, 0)),     AlignedInk(pg.pr, 1, texts(in.readouts, 0)),
      CaptionInk(pg.pr, texts(in.captions, 6)),     AlignedInk(pg.pr, 2, texts(in.readouts, 6)),
      AlignedInk(pg.pr, 3, texts(in.readouts, 12)), CaptionInk(pg.pr, texts(in.captions, 12)),
      AlignedInk(pg.pr, 4, texts(in.readouts, 18))};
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
  auto value = [&](BlockColumn column, int tabColumn, const QString& text) {
    pg.at(x[column]);
    pg.at(AlignDecimal(pg.pr, tabs, tabColumn, text));
  };
  for (int i = 0; i <= 5; ++i) {  // image distances
    pg.at(x[kImageCaption]);
    pg.put(in.captions[static_cast<size_t>(i)]);
    value(kImageValue, 1, in.readouts[static_cast<size_t>(i)]);
    pg.line(in.readouts[static_cast<size_t>(i)]);
  }
  pg.pr.setCurrentY(y0);
  for (int i = 6; i <= 11; ++i) {  // aberrations and their tolerances
    pg.at(x[kAberrationCaption]);
    pg.put(in.captions[static_cast<size_t>(i)]);
    value(kAberrationValue, 2, in.readouts[static_cast<size_t>(i)]);
    pg.pr.setForeColor(AberrationColour(in, i));
    pg.put(in.readouts[static_cast<size_t>(i)]);
    pg.pr.setForeColor(vbBlack);
    value(kTolerance, 3, in.readouts[static_cast<size_t>(i + 6)]);
    pg.line(in.readouts[static_cast<size_t>(i + 6)]);
  }
  pg.pr.setCurrentY(y0);
  for (int i = 12; i <= 17; ++i) {  // the other values
    pg.at(x[kOtherCaption]);
    pg.put(in.captions[static_cast<size_t>(i)]);
    value(kOtherValue, 4, in.readouts[static_cast<size_t>(i + 6)]);
    pg.line(in.readouts[static_cast<size_t>(i + 6)]);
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
  ReportInput in;
  in.date = QDate::currentDate();
  for (int c = 0; c < static_cast<int>(in.listing.size()); ++c) {
    SkipFailedStep(state.skippedSteps, [&] {
      in.listing[static_cast<size_t>(c)] = form.GridListing.column(c).value().toString();
    });
  }
  if (const auto copy = optics::CurrentWorkingCopy(state)) {
    for (const optics::WorkingRow& r : copy->rows) {
      std::array<QString, 12> row;
      const Value* fields[12] = {&r.Surf,  &r.Type, &r.Medium, &r.Diameter, &r.R_of_C, &r.Ecc,
                                 &r.BVal,  &r.CVal, &r.DVal,   &r.mAxis,    &r.XDist,  &r.YDist};
      for (size_t k = 0; k < row.size(); ++k) row[k] = fields[k]->toString().trimmed();
      in.rows.push_back(std::move(row));
    }
  }
  in.objectAngle = form.TextObjectAngle.text();
  in.objectHeight = form.TextObjectHeight.text();
  for (int i = 0; i < optics::kReadOutCount; ++i) {
    const auto r = static_cast<ReadOut>(i);
    in.readouts[static_cast<size_t>(i)] = state.trace.readOuts.text(r);
    in.readoutBack[static_cast<size_t>(i)] = state.trace.readOuts.colour(r);
  }
  for (int i = 0; i < 18; ++i) in.captions[static_cast<size_t>(i)] = form.LabelD(i).caption();
  in.surfCount = static_cast<int>(app::NzNum(state.drawing.SurfCount));
  in.fanMode = state.trace.FanMode == -1;
  in.traceDisplay = state.drawing.Screen.blackTraceDisplay();
  return in;
}

}  // namespace vm::display
