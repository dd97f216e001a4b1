#include "imaging/draw_encircled_energy.h"

#include <QDate>
#include <cmath>

#include "app/app_state.h"
#include "app/main_form.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

// Curve colour and printed legend height (a fraction of the plot's height) of each plane.
struct PlaneStyle {
  OleColor colour;
  double legendHeight;
};
const PlaneStyle kPlaneStyles[kMaxSpotPlanes] = {{kLightRed, 0.30}, {kGreen, 0.23}, {kDarkCyan, 0.16}};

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

// A mark on the radius axis: a dotted line from the axis up to `top` (down on the page), its
// caption just beyond it.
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
  if (on.plot) {
    on.plot->setDrawStyle(vbSolid);
    on.plot->Scale(xLo - 0.1 * xSpan, yHi + 0.05 * ySpan, xHi + 0.1 * xSpan, yLo - 0.15 * ySpan);
  }
  // The page: y grows downwards, and the plot's (x, y) is drawn at (x, -y), the frame from -100
  // to 0 with the caption block above it.
  if (on.page) {
    on.page->setDrawStyle(vbSolid);
    on.page->setFillStyle(vbFSTransparent);
    on.page->Scale(xLo - 0.2 * xSpan, -150, xHi + 0.1 * xSpan, 100);
    on.page->Line(xLo, -yHi, xHi, -yLo, kBlack, LineKind::Box);
  }
  if (yHi == yLo || xHi == xLo) return;

  if (on.plot) {
    Canvas& plot = *on.plot;
    plot.Line(xLo, yHi, xHi, yLo, kYellow, LineKind::Box);
    for (int j = 1; j <= 9; ++j) {
      const double x = xLo + j * 0.1 * xSpan, y = yLo + j * 0.1 * ySpan;
      plot.Line(x, yLo, x, yLo + (j == 5 ? 0.04 : 0.02) * ySpan, kYellow);
      plot.Line(xLo, y, xLo + (j == 5 ? 0.02 : 0.01) * xSpan, y, kYellow);
    }
  }

  forms::TextBox* legends[kMaxSpotPlanes] = {&form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint};
  for (int p = 0; p < planes; ++p) {
    const PlaneStyle& style = kPlaneStyles[p];
    ds.PlotColor = style.colour;
    legends[p]->setVisible(true);
    if (on.page) {
      on.page->setForeColor(ds.PlotColor);
      on.page->setCurrentX(0.85 * xHi);
      on.page->setCurrentY(-yHi * style.legendHeight);
      on.page->Print(legends[p]->text());
    }
    const std::array<float, 101> entry = EncircledEnergyTable(hits, p, ds.PlotXHi, baseCount);
    // The curve from the origin, where a point in the foreground colour puts the pen.
    auto curve = [&](Surface& s, double sign) {
      for (size_t m = 0; m < entry.size(); ++m)
        s.LineTo(static_cast<double>(m + 1) * xHi / 100, sign * entry[m], ds.PlotColor);
    };
    if (on.plot) {
      on.plot->PSet(0, 0);
      curve(*on.plot, 1);
    }
    if (on.page) {
      on.page->PSet(0, 0);
      on.page->setDrawWidth(4);
      curve(*on.page, -1);
    }
  }

  if (on.page) {
    Printer& page = *on.page;
    page.setForeColor(kBlack);
    page.setCurrentY(-1.35 * yHi);
    for (const QString& text : {RxNameLine(form), WavelengthLine(form, true), ObjectLine(form)}) {
      page.setCurrentX(xLo);
      page.Print(text);
    }
    for (int j = 0; j <= 10; ++j) {
      const double x = xLo + j * 0.1 * xSpan, y = -yLo - j * 0.1 * ySpan;
      page.Line(x, -yLo, x, -yLo - (j == 5 ? 0.06 : 0.02) * ySpan, kBlack);
      page.Line(xLo, y, xLo + (j == 5 ? 0.02 : 0.01) * xSpan, y, kBlack);
    }
    if (xLo <= 0 && 0 <= xHi) page.Line(0, -yLo, 0, -yLo + 0.04 * ySpan, kBlack);
    auto at = [&](double x, double y, const QString& text, bool newLine = true) {
      page.setCurrentX(x);
      page.setCurrentY(y);
      page.Print(text, newLine);
    };
    at(-0.1 * xHi, -0.57 * yHi, QStringLiteral("    % of"));
    at(-0.1 * xHi, -0.53 * yHi, QStringLiteral(" Incident"));
    at(-0.1 * xHi, -0.49 * yHi, QStringLiteral("  Energy"));
    at(-0.05 * xHi, -1.02 * yHi, QStringLiteral("100"));
    at(-0.05 * xHi, -2, QStringLiteral("   0"));
    at(xLo, 5, form.LoXAxisLabel.text(), false);
    at(0.45 * xHi, 5, QStringLiteral("Encircled Radius (") + units + QStringLiteral(")"), false);
    at(0.99 * xHi, 5, form.HiXAxisLabel.text());
    page.setCurrentX(xLo);
    page.Print(QString());
    page.Print(QString());
    page.setCurrentX(xLo);
    page.Print(PlotCredit(QDate::currentDate()));
  }

  // The Airy disk's and the first bright ring's radii at the design wavelength.
  if (form.MenuTraceSpotAiry.checked()) {
    const QString fText = form.TextD(23).text();
    if (!fText.isEmpty()) {
      if (auto fNumber = NumberInBox(fText)) {
        st.AiryRadius = AiryDiskRadius(Val(form.ComboDesignNM.text()), *fNumber, units);
        st.FirstMaxRadius = FirstMaxRadius(st.AiryRadius);
        const QString airy = RadiusCaption(QStringLiteral("Airy Disk"), st.AiryRadius, units);
        const QString ring = RadiusCaption(QStringLiteral("First Max"), st.FirstMaxRadius, units);
        if (on.plot) {
          on.plot->setFontSize(8);
          RadiusMark(*on.plot, st.AiryRadius, 60, 5, kYellow, kYellow, airy);
        }
        if (on.page) RadiusMark(*on.page, st.AiryRadius, -50, -5, kGrey, kDarkCyan, airy);
        if (on.plot) RadiusMark(*on.plot, st.FirstMaxRadius, 40, 5, kLightCyan, kLightCyan, ring);
        if (on.page) RadiusMark(*on.page, st.FirstMaxRadius, -40, -5, kGrey, kDarkCyan, ring);
      }
    } else {
      ShowFNumberHint(state);
    }
  }
  if (on.plot) on.plot->setDrawStyle(vbSolid);
}

}  // namespace vm::imaging
