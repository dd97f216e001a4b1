#include "imaging/draw_spot_diagram.h"

#include <QDate>
#include <optional>

#include "app/app_state.h"
#include "app/made_from.h"
#include "app/program_db.h"
#include "display/drawing_state.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/plot_frame.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

// Vertical stretch of the printed page: the page shows the diagram below its header.
constexpr double kPortraitStretch = 3.0, kLandscapeStretch = 2.28;
// Height of the printed hits' sagittal spread, by orientation.
constexpr double kPortraitHitScale = 0.65, kLandscapeHitScale = 0.84;

// How the diagram looks on the screen and on the page. The axis has no box: a line along the
// bottom with a tick at every tenth hanging below it (2 % of the height, the middle one 6 %) and
// a mark at 0 rising 4 %. The page prints the diagram stretched below its header: the hits
// around twice PlotYHi (their spread squeezed by the orientation's factor) with the Airy circles
// in grey, the axis under them at the top of the screen's window.
struct SpotLook {
  FrameLook axis;
  PlotMargins margins;
  OleColor airyInk, ringInk;
  int dotWidth;
  bool printed;
};
constexpr SpotLook kScreen{
    {kYellow, 1, 0, 10, -0.02, -0.06, 0, 0, 0.04}, kScreenMargins, kYellow, kLightCyan, 1, false};
constexpr SpotLook kPage{{kBlack, 1, 0, 10, -0.02, -0.06, 0, 0, 0.04}, {0.1, 0.25, 0.1, -0.05}, kGrey, kGrey, 10, true};

double PageStretch(const Printer& page) {
  return page.Orientation() == vbPRORPortrait ? kPortraitStretch : kLandscapeStretch;
}
double PageHitScale(const Printer& page) {
  return page.Orientation() == vbPRORPortrait ? kPortraitHitScale : kLandscapeHitScale;
}

// The image plane's distance from the last vertex; none where the marginal read-out holds no
// number (the plane then stays where it was).
std::optional<double> PlaneDistance(AppState& state, const QString& plane) {
  const double parax = state.trace.ParaxImageZ();
  if (plane == QLatin1String("Parax")) return parax;
  if (plane == QLatin1String("DLC") || plane == QLatin1String("Midpoint")) {
    const std::optional<double> m = NumberInBox(state.trace.readOuts.text(ReadOut::MarginalL));
    if (!m) return std::nullopt;
    return *m + (plane == QLatin1String("DLC") ? 0.25 : 0.625) * (parax - *m);
  }
  return state.imaging.OtherFocus;
}

// The window from the axis boxes (locked scale), or autoscaled from the hits with the boxes
// written.
void ChooseWindow(AppState& state, const SpotPlotView& form, const SpotHits& hits) {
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
    ds.Screen.xLimitsInArcsec = false;
  } else {
    // The window stays in lens units; only its ends are shown as angles.
    if (auto lo = ArcsecText(ds.PlotXLo, state.imaging.FocusZ)) {
      form.LoXAxisLabel.setText(*lo + QStringLiteral(" arcsec"));
      ds.Screen.xLimitsInArcsec = true;
    }
    if (auto hi = ArcsecText(ds.PlotXHi, state.imaging.FocusZ)) form.HiXAxisLabel.setText(*hi);
  }
}

// The printed end labels: each number once with its unit (after an autoscale the left box
// already ends with the unit or " arcsec", the right one holds the bare number).
void EndLabels(const SpotPlotView& form, QString& left, QString& right) {
  const QString lo = form.LoXAxisLabel.text().trimmed();
  const qsizetype blank = lo.indexOf(QLatin1Char(' '));
  const QString unit = blank >= 0 ? lo.mid(blank + 1).trimmed() : form.TextUnits.text();
  const QString hi = form.HiXAxisLabel.text().trimmed();
  left = lo.left(blank >= 0 ? blank : lo.size()) + QStringLiteral(" ") + unit;
  right = hi.left(hi.indexOf(QLatin1Char(' ')) >= 0 ? hi.indexOf(QLatin1Char(' ')) : hi.size()) +
          QStringLiteral(" ") + unit;
}

// The image-plane label; a printed copy keeps the label of the diagram on the screen. The X
// boxes show the window's ends, without a caption.
void ShowPlaneLabel(AppState& state, const SpotPlotView& form, const PlotSurfaces& on, const QString& imagePlane,
                    const QString& units) {
  form.HiYAxisLabel.setVisible(true);
  display::ScreenState& screen = state.drawing.Screen;
  screen.topYShown = true;
  if (!on.page) {
    const QString label =
        IsNamedPlane(imagePlane) ? imagePlane : QStringLiteral("@ ") + imagePlane + QStringLiteral(" ") + units;
    form.HiYAxisLabel.setText(label);
    screen.setTopY(display::ScreenShows::SpotDiagram, label);
    screen.plotMadeFrom = app::MadeFromTrace(state, nullptr);
  }
  form.HiYAxisLabel.setLocked(true);
  form.XAxisLabel.setVisible(false);
  form.LoXAxisLabel.setVisible(true);
  form.HiXAxisLabel.setVisible(true);
}

// The Airy disk and its first bright ring, around the hits, when asked for and the f/number is
// known (without it, the hint). Returns the disk's radius, 0 when none is drawn.
double DrawAiryDisk(AppState& state, const SpotPlotView& form, const PlotSurfaces& on, double yHi, const QString& units) {
  double airy = 0;
  if (form.MenuTraceSpotAiry.checked()) {
    const QString fText = state.trace.readOuts.text(ReadOut::FNumber);
    if (!fText.isEmpty()) {
      if (auto fNumber = NumberInBox(fText)) {
        airy = AiryDiskRadius(Val(form.ComboDesignNM.text()), *fNumber, units);
        const double ring = FirstMaxRadius(airy);
        on.each(kScreen, kPage, [&](Surface& s, const SpotLook& look) {
          const double centre = look.printed ? 2 * yHi : 0;
          s.Circle(0, centre, airy, look.airyInk);
          s.Circle(0, centre, ring, look.ringInk);
        });
      }
    } else {
      ShowFNumberHint(state);
    }
  }
  return airy;
}

// The printed header above the diagram.
void PrintHeader(AppState& state, const SpotPlotView& form, Printer& page, const PlotWindow& window, double airy,
                 const QString& units) {
  const ImagingState& st = state.imaging;
  const double yHi = window.yHi, H = window.ySpan;
  page.setDrawWidth(4);
  page.setCurrentY(kLandscapeStretch * (yHi + 0.25 * H));
  QStringList header = {
      RxNameLine(form) + (st.ResolutionTest ? QStringLiteral("  Resolution Test") : QString()),
      WavelengthLine(form, form.MenuTraceSpotPoly.checked()),
      QStringLiteral("Image Plane: ") + state.drawing.Screen.spotPlane,
      ObjectDistanceLine(form),
      st.ResolutionTest ? QStringLiteral("Point source separation = ") + st.ResolutionSep + QStringLiteral(" arc-seconds")
                        : ObjectLine(form)};
  if (airy != 0)
    header << QStringLiteral("Airy Disk Radius = ") + Format(airy, QStringLiteral("0.######")) + QStringLiteral(" ") + units;
  header << QString() << PlotCredit(QDate::currentDate());
  PrintLines(page, window.xLo, header);
}

// A locked window that shows none of the hits: the user is told, and the low X box takes the
// focus.
void WarnWithoutHitsInside(AppState& state, const SpotPlotView& form, const SpotHits& hits) {
  const display::DrawingState& ds = state.drawing;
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
}

// The printed end labels under the axis.
void PrintEndLabels(const SpotPlotView& form, Printer& page, const PlotWindow& window) {
  const double lo = window.xLo, hi = window.xHi, yLo = window.yLo;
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

}  // namespace

void DrawSpotDiagram(AppState& state, const SpotPlotView& form, const QString& imagePlane, const SpotHits& hits) {
  ImagingState& st = state.imaging;
  display::DrawingState& ds = state.drawing;
  const PlotSurfaces on = SurfacesOf(state, form);
  const QString units = form.TextUnits.text();

  // The tilted-refractor hint is not shown: the skew-ray trace follows tilted surfaces.

  if (auto z = PlaneDistance(state, imagePlane)) st.FocusZ = *z;

  // Clearing.
  if (on.screen) {
    on.screen->setDrawStyle(vbSolid);
    on.screen->setDrawWidth(1);
  }
  ClearPlotToBlack(form);
  AxisBoxesOnBlack(form);
  for (auto* box : {&form.HiYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel}) box->setForeColor(kYellow);

  ChooseWindow(state, form, hits);

  ShowPlaneLabel(state, form, on, imagePlane, units);

  // The vertical window, centred on 0 with the aspect of the lens view.
  const float W = ds.PlotXHi - ds.PlotXLo;
  const float H = W / 2 / state.app.PlotAspect;
  ds.PlotYHi = H / 2;
  ds.PlotYLo = -H / 2;
  if (ds.PlotYHi == ds.PlotYLo || ds.PlotXHi == ds.PlotXLo) return;
  const double lo = ds.PlotXLo, hi = ds.PlotXHi, yHi = ds.PlotYHi, yLo = ds.PlotYLo;

  // The margins are tenths of the Single width; the axis's ticks step by tenths of hi - lo.
  const PlotWindow window{lo, hi, yLo, yHi, W, H};
  on.each(kScreen, kPage, [&](Surface& s, const SpotLook& look) {
    ScaleAround(s, window, look.margins, look.printed ? PageStretch(*on.page) : 1);
  });

  const double airy = DrawAiryDisk(state, form, on, yHi, units);
  if (on.page) PrintHeader(state, form, *on.page, window, airy, units);
  WarnWithoutHitsInside(state, form, hits);

  // The axis, under the hits.
  on.each(kScreen, kPage, [&](Surface& s, const SpotLook& look) {
    const PlotWindow axis{lo, hi, look.printed ? -yLo : yLo, yHi, hi - lo, H};
    FrameBottom(s, axis, look.axis);
    FrameTicks(s, axis, look.axis);
  });

  if (on.page) PrintEndLabels(form, *on.page, window);
}

void PlotSpotHits(AppState& state, const SpotPlotView& form, const SpotHits& hits, OleColor PlotColor) {
  display::DrawingState& ds = state.drawing;
  ds.PlotColor = PlotColor;
  const PlotSurfaces on = SurfacesOf(state, form);
  on.each(kScreen, kPage, [&](Surface& s, const SpotLook& look) {
    // The page lifts the hits to twice PlotYHi, squeezes their spread and prints white ones black.
    const double f = look.printed ? PageHitScale(*on.page) : 1;
    const OleColor ink = look.printed && resolveColor(PlotColor) == vbWhite ? kBlack : PlotColor;
    s.setDrawWidth(look.dotWidth);
    for (int h = 0; h < hits.SpotCount; ++h) {
      const double y = hits.yAt(0, h);
      s.PSet(hits.xAt(0, h), look.printed ? 2.0 * ds.PlotYHi + f * y : y, ink);
    }
  });
}

}  // namespace vm::imaging
