#include "imaging/draw_spot_diagram.h"

#include <QDate>
#include <optional>

#include "app/app_state.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

// Vertical stretch of the printed page: the page shows the diagram below its header.
constexpr double kPortraitStretch = 3.0, kLandscapeStretch = 2.28;
// Height of the printed hits' sagittal spread, by orientation.
constexpr double kPortraitHitScale = 0.65, kLandscapeHitScale = 0.84;

// The image plane's distance from the last vertex; none where the marginal read-out holds no
// number (the plane then stays where it was).
std::optional<double> PlaneDistance(AppState& state, MainForm& form, const QString& plane) {
  const double parax = state.trace.ParaxImageZ();
  if (plane == QLatin1String("Parax")) return parax;
  if (plane == QLatin1String("DLC") || plane == QLatin1String("Midpoint")) {
    const std::optional<double> m = NumberInBox(form.TextD(1).text());
    if (!m) return std::nullopt;
    return *m + (plane == QLatin1String("DLC") ? 0.25 : 0.625) * (parax - *m);
  }
  return state.imaging.OtherFocus;
}

// The window from the axis boxes (locked scale), or autoscaled from the hits with the boxes
// written.
void ChooseWindow(AppState& state, MainForm& form, const SpotHits& hits) {
  auto& ds = state.drawing;
  bool autoscale = form.MenuTraceSpotAutoscale.checked();
  if (!autoscale) {
    ds.PlotXHi = static_cast<float>(app::NzNum(Value(form.HiXAxisLabel.text())));
    ds.PlotXLo = static_cast<float>(app::NzNum(Value(form.LoXAxisLabel.text())));
    autoscale = ds.PlotXHi == ds.PlotXLo;
  }
  if (!autoscale) return;

  float minimum = 3e10f, maximum = -3e10f;
  for (int h = 0; h < hits.SpotCount; ++h) {
    const float x = hits.xAt(0, h);
    if (x < minimum) minimum = x;
    if (x > maximum) maximum = x;
  }
  const SpotWindowEnds w = AutoscaleSpotWindow(minimum, maximum, {ds.PlotXLo, ds.PlotXHi});
  ds.PlotXLo = w.lo;
  ds.PlotXHi = w.hi;

  const QString units = form.TextUnits.text();
  if (!form.MenuTraceSpotArcsec.checked()) {
    form.LoXAxisLabel.setText(Format(ds.PlotXLo, QStringLiteral("0.######")) + QStringLiteral(" ") + units);
    form.HiXAxisLabel.setText(Format(ds.PlotXHi, QStringLiteral("0.######")));
  } else {
    // The window stays in lens units; only its ends are shown as angles.
    if (auto lo = ArcsecText(ds.PlotXLo, state.imaging.FocusZ)) form.LoXAxisLabel.setText(*lo + QStringLiteral(" arcsec"));
    if (auto hi = ArcsecText(ds.PlotXHi, state.imaging.FocusZ)) form.HiXAxisLabel.setText(*hi);
  }
}

// The printed end labels: each number once with its unit (after an autoscale the left box
// already ends with the unit or " arcsec", the right one holds the bare number).
void EndLabels(MainForm& form, QString& left, QString& right) {
  const QString lo = form.LoXAxisLabel.text().trimmed();
  const qsizetype blank = lo.indexOf(QLatin1Char(' '));
  const QString unit = blank >= 0 ? lo.mid(blank + 1).trimmed() : form.TextUnits.text();
  const QString hi = form.HiXAxisLabel.text().trimmed();
  left = lo.left(blank >= 0 ? blank : lo.size()) + QStringLiteral(" ") + unit;
  right = hi.left(hi.indexOf(QLatin1Char(' ')) >= 0 ? hi.indexOf(QLatin1Char(' ')) : hi.size()) +
          QStringLiteral(" ") + unit;
}

// The axis at height `base` (y grows upwards on the screen and on the page): 11 ticks down from
// it at tenths of the window's width, the middle one three times as long, and a mark up from it
// at 0.
void Axis(Surface& s, double lo, double hi, double base, double H, OleColor colour) {
  const double W = hi - lo;
  s.Line(lo, base, hi, base, colour);
  for (int i = 0; i <= 10; ++i) {
    const double x = lo + 0.1 * i * W;
    s.Line(x, base, x, base - (i == 5 ? 0.06 : 0.02) * H, colour);
  }
  if (lo <= 0 && 0 <= hi) s.Line(0, base, 0, base + 0.04 * H, colour);
}

}  // namespace

void DrawSpotDiagram(AppState& state, MainForm& form, const QString& imagePlane, const SpotHits& hits) {
  ImagingState& st = state.imaging;
  display::DrawingState& ds = state.drawing;
  const PlotSurfaces on = SurfacesOf(state, form);
  const QString units = form.TextUnits.text();

  // The tilted-refractor hint is not shown: the skew-ray trace follows tilted surfaces.

  if (auto z = PlaneDistance(state, form, imagePlane)) st.FocusZ = *z;

  // Clearing.
  if (on.plot) {
    on.plot->setDrawStyle(vbSolid);
    on.plot->setDrawWidth(1);
  }
  ClearPlotToBlack(form);
  AxisBoxesOnBlack(form);
  for (auto* box : {&form.HiYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel}) box->setForeColor(kYellow);

  ChooseWindow(state, form, hits);

  // The image-plane label; a printed copy keeps the label of the diagram on the screen.
  form.HiYAxisLabel.setVisible(true);
  if (!on.page)
    form.HiYAxisLabel.setText(IsNamedPlane(imagePlane) ? imagePlane
                                                       : QStringLiteral("@ ") + imagePlane + QStringLiteral(" ") + units);
  form.HiYAxisLabel.setLocked(true);
  form.XAxisLabel.setVisible(false);
  form.LoXAxisLabel.setVisible(true);
  form.HiXAxisLabel.setVisible(true);

  // The vertical window, centred on 0 with the aspect of the lens view.
  const float W = ds.PlotXHi - ds.PlotXLo;
  const float H = W / 2 / state.app.PlotAspect;
  ds.PlotYHi = H / 2;
  ds.PlotYLo = -H / 2;
  if (ds.PlotYHi == ds.PlotYLo || ds.PlotXHi == ds.PlotXLo) return;
  const double lo = ds.PlotXLo, hi = ds.PlotXHi, yHi = ds.PlotYHi, yLo = ds.PlotYLo;

  if (on.plot) on.plot->Scale(lo - 0.1 * W, yHi + 0.05 * H, hi + 0.1 * W, yLo - 0.15 * H);
  if (on.page) {
    const double f = on.page->Orientation() == vbPRORPortrait ? kPortraitStretch : kLandscapeStretch;
    on.page->Scale(lo - 0.1 * W, f * (yHi + 0.25 * H), hi + 0.1 * W, f * (yLo + 0.05 * H));
  }

  // The Airy disk and its first bright ring; on the page around the printed hits.
  double airy = 0;
  if (form.MenuTraceSpotAiry.checked()) {
    const QString fText = form.TextD(23).text();
    if (!fText.isEmpty()) {
      if (auto fNumber = NumberInBox(fText)) {
        airy = AiryDiskRadius(Val(form.ComboDesignNM.text()), *fNumber, units);
        const double ring = FirstMaxRadius(airy);
        if (on.plot) {
          on.plot->Circle(0, 0, airy, kYellow);
          on.plot->Circle(0, 0, ring, kLightCyan);
        }
        if (on.page) {
          on.page->Circle(0, 2 * yHi, airy, kGrey);
          on.page->Circle(0, 2 * yHi, ring, kGrey);
        }
      }
    } else {
      ShowFNumberHint(state);
    }
  }

  // The printed header.
  if (on.page) {
    Printer& page = *on.page;
    page.setDrawWidth(4);
    page.setCurrentY(kLandscapeStretch * (yHi + 0.25 * H));
    auto line = [&](const QString& text) {
      page.setCurrentX(lo);
      page.Print(text);
    };
    line(RxNameLine(form) + (st.ResolutionTest ? QStringLiteral("  Resolution Test") : QString()));
    line(WavelengthLine(form, form.MenuTraceSpotPoly.checked()));
    line(QStringLiteral("Image Plane: ") + form.HiYAxisLabel.text());
    line(QStringLiteral("Object Distance = ") + form.TextObjectDistance.text());
    line(st.ResolutionTest ? QStringLiteral("Point source separation = ") + st.ResolutionSep + QStringLiteral(" arc-seconds")
                           : ObjectLine(form));
    if (airy != 0)
      line(QStringLiteral("Airy Disk Radius = ") + Format(airy, QStringLiteral("0.######")) + QStringLiteral(" ") + units);
    line(QString());
    line(PlotCredit(QDate::currentDate()));
  }

  // A locked window that shows none of the hits.
  bool anyInside = false;
  for (int h = 0; h < hits.SpotCount && !anyInside; ++h)
    anyInside = hits.xAt(0, h) > ds.PlotXLo && hits.xAt(0, h) < ds.PlotXHi;
  if (!anyInside) {
    state.dialogs->msgBox(QStringLiteral("There are no plot points in the range between the minimum and maximum values "
                                         "specified on the graph scale.\r\n\r\nReset the scale values or set them equal "
                                         "to each other for automatic graph scaling."),
                          vbOKOnly);
    form.LoXAxisLabel.setFocus();
  }

  // The printed axis and its end labels, under the hits.
  if (on.page) {
    Printer& page = *on.page;
    page.setDrawWidth(4);
    Axis(page, lo, hi, -yLo, H, kBlack);
    QString left, right;
    EndLabels(form, left, right);
    page.Print(QString());
    page.setCurrentY(-1.1 * yLo);
    page.Print(QString());
    page.Print(QString());
    page.setCurrentX(lo);
    page.Print(left, false);
    page.setCurrentX(hi);
    page.Print(right);
    page.setCurrentX(lo);
    page.Print(QString());
  }

  if (on.plot) Axis(*on.plot, lo, hi, yLo, H, kYellow);
}

void PlotSpotHits(AppState& state, MainForm& form, const SpotHits& hits, OleColor PlotColor) {
  display::DrawingState& ds = state.drawing;
  ds.PlotColor = PlotColor;
  const PlotSurfaces on = SurfacesOf(state, form);
  if (on.plot) {
    on.plot->setDrawWidth(1);
    for (int h = 0; h < hits.SpotCount; ++h) on.plot->PSet(hits.xAt(0, h), hits.yAt(0, h), PlotColor);
  }
  if (on.page) {
    on.page->setDrawWidth(10);
    const double f = on.page->Orientation() == vbPRORPortrait ? kPortraitHitScale : kLandscapeHitScale;
    const OleColor ink = resolveColor(PlotColor) == vbWhite ? kBlack : PlotColor;
    for (int h = 0; h < hits.SpotCount; ++h)
      on.page->PSet(hits.xAt(0, h), 2.0 * ds.PlotYHi + f * hits.yAt(0, h), ink);
  }
}

}  // namespace vm::imaging
