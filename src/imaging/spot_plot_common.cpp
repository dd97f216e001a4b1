/*
 * Shared helpers for the spot and encircled-energy plots: the surfaces a plot draws on, blacking
 * the plot and its axis boxes, the f/number hint and the caption lines of printed copies. The
 * captions read the design wavelength box, the object boxes and fields of the prescription
 * listing. Listing reads pass through ListingText, whose result is empty unless the wrapped read
 * completes.
 */
#include "imaging/spot_plot_common.h"

#include "app/app_state.h"
#include "app/settings_state.h"
#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/format.h"

namespace vm::imaging {

namespace {

// The text stays empty unless the lambda run by SkipFailedStep reaches its assignment, so a
// failing listing read gives an empty caption field.
QString ListingText(const SpotPlotView& form, RxField field) {
  QString text;
  SkipFailedStep(form.state.skippedSteps, [&] { text = form.listing(field).value().toString(); });
  return text;
}

}  // namespace

bool IsNamedPlane(const QString& plane) {
  return plane == QLatin1String("Parax") || plane == QLatin1String("DLC") || plane == QLatin1String("Midpoint");
}

PlotSurfaces SurfacesOf(AppState& state, const SpotPlotView& form) {
  // Any nonzero Printing adds the printer as the second surface; with Printing 0 it is nullptr, so
  // the caller draws on the screen alone.
  return {form.Plot.canvas(), state.trace.Printing != 0 ? state.app.printer.get() : nullptr};
}

void ClearPlotToBlack(const SpotPlotView& form) {
  form.state.drawing.Screen.mode = display::PlotMode::TraceDisplay;
  form.Plot.setBackColor(vbBlack);
  // The canvas may be absent; then only the picture box's colour is set.
  if (Canvas* plot = form.Plot.canvas()) plot->setBackColor(vbBlack);  // which clears it
}

void AxisBoxesOnBlack(const SpotPlotView& form) {
  for (auto* box : {&form.HiYAxisLabel, &form.HiXAxisLabel, &form.LoXAxisLabel, &form.LoYAxisLabel,
                    &form.YAxisLabel})
    box->setBackColor(vbBlack);
}

void ShowFNumberHint(AppState& state) {
  if (state.trace.Printing != 0 || state.settings.SuppressHints != 0) return;
  state.dialogs->msgBox(
      QStringLiteral("The f/number is required to draw the equivalent Airy Disk over the spot diagram.  "
                     "Select 'Axial & Oblique' from the Trace Menu before selecting the spot diagram or "
                     "encircled energy plot."),
      vbOKOnly, QStringLiteral("Velmora Hint #9"));
}

QString RxNameLine(const SpotPlotView& form) { return ListingText(form, RxField::RxName); }

QString WavelengthLine(const SpotPlotView& form, bool withRedAndBlue) {
  QString line = QStringLiteral("Wavelength ") + form.ComboDesignNM.text();
  if (withRedAndBlue)
    line += QStringLiteral("      Red nm: ") + ListingText(form, RxField::RedNm) + QStringLiteral("      Blue nm: ") +
            ListingText(form, RxField::BlueNm);
  return line;
}

QString ObjectDistanceLine(const SpotPlotView& form) {
  return QStringLiteral("Object Distance = ") + form.TextObjectDistance.text();
}

QString ObjectLine(const SpotPlotView& form) {
  // Only the exact text -INF gives the angle line. Any other text, lowercase or padded included,
  // gives the height line with the units box's text.
  if (form.TextObjectDistance.text() == QLatin1String("-INF"))
    return QStringLiteral("Object Angle = ") + form.TextObjectAngle.text() + QStringLiteral(" Deg");
  return QStringLiteral("Object Height = ") + form.TextObjectHeight.text() + QStringLiteral(" ") +
         form.TextUnits.text();
}

QString PlotCredit(const QDate& date) {
  return QStringLiteral("Velmora ") + FormatDate(date, QStringLiteral("mmm-dd-yyyy"));
}

}  // namespace vm::imaging
