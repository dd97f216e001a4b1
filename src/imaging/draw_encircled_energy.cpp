#include "imaging/draw_encircled_energy.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <vector>

#include "app/app_state.h"
#include "app/made_from.h"
#include "optics/trace_state.h"
#include "display/drawing_state.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/plot_frame.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

// Curve colour and printed legend height (a fraction of the plot's height) of each plane.
struct PlaneStyle {
  OleColor colour;
  double legendHeight;
};
const PlaneStyle kPlaneStyles[kMaxSpotPlanes] = {{kLightRed, 0.30}, {kGreen, 0.23}, {kDarkCyan, 0.16}};

// How the plot looks on the screen and on the page. The page draws it upside down (its y grows
// downwards) under a caption block, its curves with a wider pen and its frame ticked at every
// tenth, the middle one reaching higher and a mark at 0 hanging below; the Airy marks stand
// lower there, grey with captions in dark cyan, dotted with a thin pen (a wide pen draws solid).
struct EnergyLook {
  FrameLook frame;
  PlotMargins margins;
  int curveWidth;            // the curves' pen after the first point (0: as it was)
  double airyTop, ringTop;   // the marks' heights in % of E; their captions 5 % higher
  OleColor airyLine, airyText, ringLine, ringText;
  double markFontSize;       // the marks' captions (0: as it was)
  int markWidth;             // the marks' dotted lines (0: as it was); the pen is given back after
};
constexpr EnergyLook kScreen{kScreenFrame, kScreenMargins, 0, 60, 40, kYellow, kYellow, kLightCyan, kLightCyan, 8, 0};
constexpr EnergyLook kPage{{kBlack, -1, 0, 10, 0.02, 0.06, 0.01, 0.02, -0.04}, {0.2, 0.5, 0.1, 1.0}, 4, 50, 40,
                           kGrey, kDarkCyan, kGrey, kDarkCyan, 0, 1};

// The largest radius over the planes, from the single-precision squares.
float LargestRadius(const SpotHits& hits, int planes) {
  float largest = 0;
  for (int p = 0; p < planes; ++p)
    for (int h = 0; h < hits.SpotCount; ++h) {
      const double x = hits.xAt(p, h), y = hits.yAt(p, h);
      const auto r2 = static_cast<float>(x * x + y * y);
      if (r2 > largest) largest = r2;
    }
  return static_cast<float>(std::sqrt(static_cast<double>(largest)));
}

// A mark on the radius axis: a dotted line from the axis up to `top`, its caption `gap` beyond
// it (both already signed for the surface).
void RadiusMark(Surface& s, double r, double top, double gap, OleColor line, OleColor text, const QString& caption) {
  s.setDrawStyle(vbDot);
  s.Line(r, 0, r, top, line);
  s.setDrawStyle(vbInvisible);
  s.LineTo(r, top + gap);
  s.setForeColor(text);
  s.Print(caption);
  s.setDrawStyle(vbSolid);
}

QString RadiusCaption(const QString& what, double r, const QString& units) {
  return what + QStringLiteral(" Radius = ") + Format(r, QStringLiteral("0.#####")) + QStringLiteral(" ") + units;
}

// A rectangle of the plot's scale, y upwards.
struct Box {
  double left, bottom, right, top;
};

bool Overlap(const Box& a, const Box& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Whether the segment from (x0, y0) to (x1, y1) passes through the box (clipped parametrically).
bool SegmentMeets(const Box& b, double x0, double y0, double x1, double y1) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - b.left, b.right - x0, y0 - b.bottom, b.top - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  return true;
}

// How many pieces of the curves (each from the origin through its points) and marks the box
// meets.
int Crossings(const Box& b, const std::vector<Curve>& curves, const std::vector<Box>& marks) {
  int n = 0;
  for (const Curve& c : curves) {
    double x = 0, y = 0;
    for (const CurveStep& step : c) {
      if (SegmentMeets(b, x, y, step.x, step.y)) ++n;
      x = step.x;
      y = step.y;
    }
  }
  for (const Box& m : marks)
    if (Overlap(b, m)) ++n;
  return n;
}

// The place of a block of legends `width` x `height` (in the plot's scale) inside the frame,
// clear of its sides and ticks: the one nearest the lower right corner that no curve and no
// mark crosses (the curves climb from the lower left, so that corner is free first); where
// every place is crossed, the one crossed least.
Box LegendPlace(const PlotWindow& w, double width, double height, const std::vector<Curve>& curves,
                const std::vector<Box>& marks) {
  const double sideX = 0.03 * w.xSpan, sideY = 0.02 * w.ySpan, tickY = 0.06 * w.ySpan;
  const double stepX = w.xSpan / 50, stepY = w.ySpan / 50;
  Box best{w.xHi - sideX - width, w.yHi - sideY - height, w.xHi - sideX, w.yHi - sideY};
  int fewest = -1;
  for (double bottom = w.yLo + tickY; bottom + height <= w.yHi - sideY; bottom += stepY)
    for (double right = w.xHi - sideX; right - width >= w.xLo + sideX; right -= stepX) {
      const Box b{right - width, bottom, right, bottom + height};
      const int n = Crossings(b, curves, marks);
      if (n == 0) return b;
      if (fewest < 0 || n < fewest) {
        fewest = n;
        best = b;
      }
    }
  return best;
}

// The Airy marks as they will be drawn on the surface (lines and captions, in the plot's y
// upwards), so that the legends keep clear of them.
std::vector<Box> MarkBoxes(Surface& s, const EnergyLook& look, double airy, double ring, const QString& airyText,
                           const QString& ringText) {
  std::vector<Box> out;
  const double saved = s.FontSize();
  if (look.markFontSize > 0) s.setFontSize(look.markFontSize);
  const double h = std::abs(s.TextHeight());
  for (const auto& [r, top, text] : {std::tuple{airy, look.airyTop, airyText}, std::tuple{ring, look.ringTop, ringText}}) {
    out.push_back({r, 0, r, top});
    out.push_back({r, top + 5 - h, r + std::abs(s.TextWidth(text)), top + 5});
  }
  s.setFontSize(saved);
  return out;
}

// The captions of the Airy disk's and the first bright ring's radii.
using AiryCaptions = std::optional<std::pair<QString, QString>>;

// The Airy marks of the surface as boxes, none when no marks are drawn.
std::vector<Box> MarksOn(Surface& s, const EnergyLook& look, const ImagingState& st, const AiryCaptions& captions) {
  if (!captions) return std::vector<Box>{};
  return MarkBoxes(s, look, st.AiryRadius, st.FirstMaxRadius, captions->first, captions->second);
}

// Legends by the focus choice. A typed plane names itself; no plane chosen yet is the paraxial
// one, alone.
void ShowLegendChoice(const SpotPlotView& form, const QString& focus) {
  if (IsNamedPlane(focus)) {
    form.LegendParaxial.setText(QStringLiteral("---- Paraxial"));
    form.LegendDLC.setVisible(true);
    form.LegendMidPoint.setVisible(true);
  } else {
    form.LegendParaxial.setText(focus.isEmpty() ? QStringLiteral("---- Paraxial") : QStringLiteral("@ ") + focus);
    form.LegendDLC.setVisible(false);
    form.LegendMidPoint.setVisible(false);
  }
}

// The axis boxes: the encircled radius from 0 to PlotXHi across, the % of energy up; the screen
// state says so.
void ShowAxisBoxes(const SpotPlotView& form, display::DrawingState& ds, const QString& units) {
  form.LoXAxisLabel.setText(QStringLiteral("0"));
  form.HiXAxisLabel.setText(GeneralNumberText(ds.PlotXHi));
  form.LoYAxisLabel.setText(QStringLiteral("0"));
  form.HiYAxisLabel.setText(QStringLiteral("100"));
  form.XAxisLabel.setText(QStringLiteral("Encircled Radius (") + units + QStringLiteral(")"));
  form.YAxisLabel.setText(QStringLiteral("% of E"));
  for (auto* box : {&form.XAxisLabel, &form.LoXAxisLabel, &form.HiXAxisLabel, &form.YAxisLabel, &form.LoYAxisLabel,
                    &form.HiYAxisLabel})
    box->setVisible(true);
  display::ScreenState& screen = ds.Screen;
  screen.setTopY(display::ScreenShows::EncircledEnergy);
  screen.plotMadeFrom = app::MadeFromTrace(form.state, nullptr);
  screen.yCaption.write(display::ScreenShows::EncircledEnergy);
  screen.xCaption.write(display::ScreenShows::EncircledEnergy);
  screen.topYShown = screen.yCaptionShown = true;
  screen.xLimitsInArcsec = false;
}

// The Airy disk's and the first bright ring's radii at the design wavelength, when asked for and
// the f/number is known: kept in the imaging state, their captions returned.
AiryCaptions AiryRadii(AppState& state, const SpotPlotView& form, const QString& units) {
  ImagingState& st = state.imaging;
  AiryCaptions airyCaptions;
  if (form.MenuTraceSpotAiry.checked()) {
    const QString fText = state.trace.readOuts.text(ReadOut::FNumber);
    if (auto fNumber = fText.isEmpty() ? std::nullopt : NumberInBox(fText)) {
      st.AiryRadius = AiryDiskRadius(Val(form.ComboDesignNM.text()), *fNumber, units);
      st.FirstMaxRadius = FirstMaxRadius(st.AiryRadius);
      airyCaptions = {RadiusCaption(QStringLiteral("Airy Disk"), st.AiryRadius, units),
                      RadiusCaption(QStringLiteral("First Max"), st.FirstMaxRadius, units)};
    }
  }
  return airyCaptions;
}

// The screen's legends stand where no curve, mark or side of the frame lies under them.
void PlaceScreenLegends(Surface& s, forms::TextBox* const (&legends)[kMaxSpotPlanes], const PlotWindow& window,
                        const std::vector<Curve>& curves, const ImagingState& st, const AiryCaptions& airyCaptions) {
  const double perTwipX = s.ScaleWidth() / (s.WidthPx() * s.twipsPerPixel());
  const double perTwipY = s.ScaleHeight() / (s.HeightPx() * s.twipsPerPixel());
  float widest = 0, rowHeight = 0;
  int rows = 0;
  for (forms::TextBox* legend : legends)
    if (legend->visible()) {
      widest = std::max(widest, legend->width());
      rowHeight = std::max(rowHeight, legend->height());
      ++rows;
    }
  const Box place = LegendPlace(window, widest * std::abs(perTwipX), rows * rowHeight * std::abs(perTwipY), curves,
                                MarksOn(s, kScreen, st, airyCaptions));
  const auto left = static_cast<float>((place.left - s.ScaleLeft()) / perTwipX);
  const auto top = static_cast<float>((place.top - s.ScaleTop()) / perTwipY);
  int row = 0;
  for (forms::TextBox* legend : legends)
    if (legend->visible()) legend->move(left, top + static_cast<float>(row++) * rowHeight, widest, legend->height());
}

// The page's caption block, its ticks (with the curves' pen) and the axes' captions.
void PrintPageCaptions(Printer& page, const SpotPlotView& form, const PlotWindow& window, const QString& units) {
  const double xLo = window.xLo, xHi = window.xHi, yHi = window.yHi;
  page.setForeColor(kBlack);
  page.setCurrentY(-1.35 * yHi);
  PrintLines(page, xLo, {RxNameLine(form), WavelengthLine(form, true), ObjectLine(form)});
  FrameTicks(page, window, kPage.frame);
  PrintAt(page, -0.1 * xHi, -0.57 * yHi, QStringLiteral("    % of"));
  PrintAt(page, -0.1 * xHi, -0.53 * yHi, QStringLiteral(" Incident"));
  PrintAt(page, -0.1 * xHi, -0.49 * yHi, QStringLiteral("  Energy"));
  PrintAt(page, -0.05 * xHi, -1.02 * yHi, QStringLiteral("100"));
  PrintAt(page, -0.05 * xHi, -2, QStringLiteral("   0"));
  PrintAt(page, xLo, 5, form.LoXAxisLabel.text(), false);
  PrintAt(page, 0.45 * xHi, 5, QStringLiteral("Encircled Radius (") + units + QStringLiteral(")"), false);
  PrintAt(page, 0.99 * xHi, 5, form.HiXAxisLabel.text());
  page.setCurrentX(xLo);
  page.Print(QString());
  page.Print(QString());
  page.setCurrentX(xLo);
  page.Print(PlotCredit(QDate::currentDate()));
}

}  // namespace

std::array<float, 101> EncircledEnergyTable(const SpotHits& hits, int plane, float rangeEnd, int16_t baseCount) {
  // Each hit adds to the entries from the first radius beyond it on: a count per first entry,
  // then the running sum.
  std::array<float, 101> entry{};
  std::array<int, 102> firstAt{};
  for (int h = 0; h < hits.SpotCount; ++h) {
    const double x = hits.xAt(plane, h), y = hits.yAt(plane, h);
    const auto r = static_cast<float>(std::sqrt(x * x + y * y));
    const double first = Int(100.0 * r / rangeEnd);  // 0-based: entry `first` is the first to count it
    if (first >= 0 && first <= 100) ++firstAt[static_cast<size_t>(first)];
  }
  int sum = 0;
  for (size_t m = 0; m < entry.size(); ++m) {
    sum += firstAt[m];
    entry[m] = static_cast<float>(sum);
  }
  // Without a base there are no percentages: the counts stay.
  if (baseCount > 0)
    for (float& e : entry) e = 100.0f * e / static_cast<float>(baseCount);
  return entry;
}

void DrawEncircledEnergy(AppState& state, const SpotPlotView& form, const SpotHits& hits, int16_t LastColumn,
                         int16_t baseCount) {
  ImagingState& st = state.imaging;
  display::DrawingState& ds = state.drawing;
  const PlotSurfaces on = SurfacesOf(state, form);
  const QString units = form.TextUnits.text();
  int planes = LastColumn - 2;
  if (planes > hits.planes()) planes = hits.planes();
  if (planes < 1) planes = 1;

  ClearPlotToBlack(form);
  AxisBoxesOnBlack(form);
  form.LegendParaxial.setVisible(true);

  ShowLegendChoice(form, st.SpotFocus);

  st.MaxRadius = LargestRadius(hits, planes);
  ds.PlotXHi = EncircledRadiusEnd(st.MaxRadius);
  ShowAxisBoxes(form, ds, units);

  const double xSpan = ds.PlotXHi, ySpan = 100;
  ds.PlotXLo = 0;
  ds.PlotYHi = 100;
  ds.PlotYLo = 0;
  const double xLo = ds.PlotXLo, xHi = ds.PlotXHi, yLo = ds.PlotYLo, yHi = ds.PlotYHi;
  const PlotWindow window{xLo, xHi, yLo, yHi, xSpan, ySpan};
  on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) {
    s.setDrawStyle(vbSolid);
    ScaleAround(s, window, look.margins, look.frame.ySign);
  });
  if (yHi == yLo || xHi == xLo) return;

  // The frame. The page ticks it after the curves, with their pen.
  on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) { FrameBox(s, window, look.frame); });
  if (on.screen) FrameTicks(*on.screen, window, kScreen.frame);

  forms::TextBox* legends[kMaxSpotPlanes] = {&form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint};
  std::vector<Curve> curves;
  for (int p = 0; p < planes; ++p) {
    const std::array<float, 101> entry = EncircledEnergyTable(hits, p, ds.PlotXHi, baseCount);
    // The curve ends at the frame's right side: the table's last entry, at 1.01 of the range,
    // would stand beyond it (the entry at the range itself already counts every hit, the range
    // being rounded up past the largest radius).
    Curve curve;
    curve.reserve(entry.size() - 1);
    for (size_t m = 0; m + 1 < entry.size(); ++m)
      curve.push_back({CurveStep::Kind::Line, static_cast<double>(m + 1) * xHi / 100, entry[m]});
    curves.push_back(std::move(curve));
  }

  const AiryCaptions airyCaptions = AiryRadii(state, form, units);

  // The legends stand where no curve, mark or side of the frame lies under them.
  for (int p = 0; p < planes; ++p) legends[p]->setVisible(true);
  if (on.screen) PlaceScreenLegends(*on.screen, legends, window, curves, st, airyCaptions);
  Box pagePlace{};
  double pageRow = 0;
  if (on.page) {
    Printer& page = *on.page;
    double widest = 0;
    for (int p = 0; p < planes; ++p) widest = std::max(widest, std::abs(page.TextWidth(legends[p]->text())));
    pageRow = std::abs(page.TextHeight());
    pagePlace = LegendPlace(window, widest, planes * pageRow, curves, MarksOn(page, kPage, st, airyCaptions));
  }

  for (int p = 0; p < planes; ++p) {
    const PlaneStyle& style = kPlaneStyles[p];
    ds.PlotColor = style.colour;
    if (on.page) {
      on.page->setForeColor(ds.PlotColor);
      PrintAt(*on.page, pagePlace.left, kPage.frame.ySign * (pagePlace.top - p * pageRow), legends[p]->text());
    }
    // The curve from the origin, where a point in the foreground colour puts the pen.
    on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) {
      s.PSet(0, 0);
      if (look.curveWidth > 0) s.setDrawWidth(look.curveWidth);
      DrawCurve(s, curves[static_cast<size_t>(p)], ds.PlotColor, look.frame.ySign);
    });
  }

  if (on.page) PrintPageCaptions(*on.page, form, window, units);

  if (airyCaptions) {
    const auto& [airy, ring] = *airyCaptions;
    on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) {
      const double sign = look.frame.ySign;
      if (look.markFontSize > 0) s.setFontSize(look.markFontSize);
      const int width = s.DrawWidth();
      if (look.markWidth > 0) s.setDrawWidth(look.markWidth);
      RadiusMark(s, st.AiryRadius, sign * look.airyTop, sign * 5, look.airyLine, look.airyText, airy);
      RadiusMark(s, st.FirstMaxRadius, sign * look.ringTop, sign * 5, look.ringLine, look.ringText, ring);
      s.setDrawWidth(width);
    });
  } else if (form.MenuTraceSpotAiry.checked() && state.trace.readOuts.text(ReadOut::FNumber).isEmpty()) {
    ShowFNumberHint(state);
  }
}

}  // namespace vm::imaging
