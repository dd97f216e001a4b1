#include "imaging/draw_encircled_energy.h"

#include <QDate>
#include <cmath>

#include "app/app_state.h"
#include "app/main_form.h"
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
// lower there, grey with captions in dark cyan.
struct EnergyLook {
  FrameLook frame;
  PlotMargins margins;
  int curveWidth;            // the curves' pen after the first point (0: as it was)
  double airyTop, ringTop;   // the marks' heights in % of E; their captions 5 % higher
  OleColor airyLine, airyText, ringLine, ringText;
  double markFontSize;       // the marks' captions (0: as it was)
};
constexpr EnergyLook kScreen{kScreenFrame, kScreenMargins, 0, 60, 40, kYellow, kYellow, kLightCyan, kLightCyan, 8};
constexpr EnergyLook kPage{{kBlack, -1, 0, 10, 0.02, 0.06, 0.01, 0.02, -0.04}, {0.2, 0.5, 0.1, 1.0}, 4, 50, 40,
                           kGrey, kDarkCyan, kGrey, kDarkCyan, 0};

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

void DrawEncircledEnergy(AppState& state, MainForm& form, const SpotHits& hits, int16_t LastColumn,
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

  // Legends: by the focus choice. A typed plane names itself; no plane chosen yet is the
  // paraxial one, alone.
  const QString& focus = st.SpotFocus;
  if (IsNamedPlane(focus)) {
    form.LegendParaxial.setText(QStringLiteral("---- Paraxial"));
    form.LegendDLC.setVisible(true);
    form.LegendMidPoint.setVisible(true);
  } else {
    form.LegendParaxial.setText(focus.isEmpty() ? QStringLiteral("---- Paraxial") : QStringLiteral("@ ") + focus);
    form.LegendDLC.setVisible(false);
    form.LegendMidPoint.setVisible(false);
  }

  st.MaxRadius = LargestRadius(hits, planes);
  ds.PlotXHi = EncircledRadiusEnd(st.MaxRadius);

  form.LoXAxisLabel.setText(QStringLiteral("0"));
  form.HiXAxisLabel.setText(GeneralNumberText(ds.PlotXHi));
  form.LoYAxisLabel.setText(QStringLiteral("0"));
  form.HiYAxisLabel.setText(QStringLiteral("100"));
  form.XAxisLabel.setText(QStringLiteral("Encircled Radius (") + units + QStringLiteral(")"));
  form.YAxisLabel.setText(QStringLiteral("% of E"));
  for (auto* box : {&form.XAxisLabel, &form.LoXAxisLabel, &form.HiXAxisLabel, &form.YAxisLabel, &form.LoYAxisLabel,
                    &form.HiYAxisLabel})
    box->setVisible(true);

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
  for (int p = 0; p < planes; ++p) {
    const PlaneStyle& style = kPlaneStyles[p];
    ds.PlotColor = style.colour;
    legends[p]->setVisible(true);
    if (on.page) {
      on.page->setForeColor(ds.PlotColor);
      PrintAt(*on.page, 0.85 * xHi, kPage.frame.ySign * yHi * style.legendHeight, legends[p]->text());
    }
    const std::array<float, 101> entry = EncircledEnergyTable(hits, p, ds.PlotXHi, baseCount);
    Curve curve;
    curve.reserve(entry.size());
    for (size_t m = 0; m < entry.size(); ++m)
      curve.push_back({CurveStep::Kind::Line, static_cast<double>(m + 1) * xHi / 100, entry[m]});
    // The curve from the origin, where a point in the foreground colour puts the pen.
    on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) {
      s.PSet(0, 0);
      if (look.curveWidth > 0) s.setDrawWidth(look.curveWidth);
      DrawCurve(s, curve, ds.PlotColor, look.frame.ySign);
    });
  }

  if (on.page) {
    Printer& page = *on.page;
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

  // The Airy disk's and the first bright ring's radii at the design wavelength.
  if (form.MenuTraceSpotAiry.checked()) {
    const QString fText = state.trace.readOuts.text(ReadOut::FNumber);
    if (!fText.isEmpty()) {
      if (auto fNumber = NumberInBox(fText)) {
        st.AiryRadius = AiryDiskRadius(Val(form.ComboDesignNM.text()), *fNumber, units);
        st.FirstMaxRadius = FirstMaxRadius(st.AiryRadius);
        const QString airy = RadiusCaption(QStringLiteral("Airy Disk"), st.AiryRadius, units);
        const QString ring = RadiusCaption(QStringLiteral("First Max"), st.FirstMaxRadius, units);
        on.each(kScreen, kPage, [&](Surface& s, const EnergyLook& look) {
          const double sign = look.frame.ySign;
          if (look.markFontSize > 0) s.setFontSize(look.markFontSize);
          RadiusMark(s, st.AiryRadius, sign * look.airyTop, sign * 5, look.airyLine, look.airyText, airy);
          RadiusMark(s, st.FirstMaxRadius, sign * look.ringTop, sign * 5, look.ringLine, look.ringText, ring);
        });
      }
    } else {
      ShowFNumberHint(state);
    }
  }
}

}  // namespace vm::imaging
