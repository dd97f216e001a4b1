// The first half of DrawXYPlot: the axis ranges (autoscaled from the data or typed into the limit
// boxes), the texts of the six axis boxes and the two failures that end a drawing before
// anything is drawn; and the entry checks of the four limit boxes.
#include <cmath>

#include "app/made_from.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "display/drawing_state.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "optics/trace_state.h"
#include "plots/plot_state.h"
#include "plots/pointer_on_exit.h"
#include "plots/xy_drawing.h"
#include "plots/y_quantities.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

// Typed limit: the box's number through NzNum, as a Single.
float TypedLimit(const forms::TextBox& box) {
  return static_cast<float>(app::NzNum(Value(box.text())));
}

// The limits of an autoscaled axis from the extremes of its nonzero values; a limit that cannot
// be rounded keeps its value.
void Autoscale(const ColumnExtremes& e, float& lo, float& hi) {
  if (auto v = imaging::RoundDownOneDigit(e.min)) lo = *v;
  if (auto v = imaging::RoundUpOneDigit(e.max)) hi = *v;
}

QString NoValidDataMessage(YQuantity y) {
  return "There are no valid data points for the " + CaptionOf(y) + " plot.\r\n\r\n" +
         "Possible reasons include . . . \r\n\r\n" + "- Missing index data\r\n" +
         "- Oblique angles too large\r\n" + "- No real or virtual image formed\r\n" +
         "- Physically inadmissible distances or curvatures\r\n" +
         "- Y-value is constant over the range of X";
}

}  // namespace

QString YLimitText(float v) {
  QString t = Str(v);
  if (t.size() > 8) {
    // A cut through the exponent would show another number: the mantissa gives way instead.
    const qsizetype e = t.indexOf(QLatin1Char('E'));
    if (e >= 0) {
      const QString exponent = t.mid(e);
      QString mantissa = t.left(std::max<qsizetype>(0, 8 - exponent.size()));
      if (mantissa.endsWith(QLatin1Char('.'))) mantissa.chop(1);
      t = mantissa + exponent;
    } else {
      t = t.left(8);
    }
  }
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

QString XLimitText(float v) { return imaging::GeneralNumberText(v); }

ColumnExtremes ExtremesOf(AppState& state, optics::PlotColumn col) {
  ColumnExtremes e;
  const auto& data = state.trace.PlotData;
  for (int r = 1; r <= 101; ++r) {
    const float v = data.get(r, col);
    if (v == 0) continue;
    e.anyNonzero = true;
    if (v > e.max) e.max = v;
    if (v < e.min) e.min = v;
  }
  return e;
}

namespace {

// The plot cleared to black with its axis boxes, no legends, the pens set and the curve's colour.
void ClearForPlot(AppState& state, MainForm& form) {
  if (Canvas* plot = form.Plot.canvas()) {
    plot->setDrawWidth(1);
    plot->setDrawStyle(vbSolid);
  }
  imaging::ClearPlotToBlack(form);
  imaging::AxisBoxesOnBlack(form);
  form.LegendDLC.setVisible(false);
  form.LegendParaxial.setVisible(false);
  form.LegendMidPoint.setVisible(false);
  if (Printer* printer = state.app.printer.get()) {
    printer->setDrawStyle(vbSolid);
    printer->setDrawWidth(6);
  }
  state.drawing.PlotColor = kLightRed;
}

// The window of the plot: the typed limits where the scale is not automatic, else (or where the
// typed limits are equal) the range of the swept values and of the quantity's column; a zone
// runs from 0 to 1 and an index from 1 to 2.5, whatever the caption says. The Y column's
// extremes go into d.
void ChooseWindow(AppState& state, MainForm& form, XYDrawing& d) {
  display::DrawingState& lim = state.drawing;
  auto step = [&](auto&& f) { SkipFailedStep(state.skippedSteps, f); };
  const bool xAuto = form.MenuPlotXScale.checked(), yAuto = form.MenuPlotYScale.checked();
  step([&] {
    if (!xAuto) {
      lim.PlotXHi = TypedLimit(form.HiXAxisLabel);
      lim.PlotXLo = TypedLimit(form.LoXAxisLabel);
    }
  });
  step([&] {
    if (!yAuto) {
      lim.PlotYHi = TypedLimit(form.HiYAxisLabel);
      lim.PlotYLo = TypedLimit(form.LoYAxisLabel);
    }
  });
  step([&] {
    if (!xAuto && lim.PlotXHi != lim.PlotXLo) return;
    const engine::Sweep swept = state.trace.PlotXParam;
    if (swept == engine::Sweep::I || swept == engine::Sweep::O) {
      lim.PlotXLo = state.trace.XMin;
      lim.PlotXHi = state.trace.XMax;
    } else {
      Autoscale(ExtremesOf(state, d.x.column), lim.PlotXLo, lim.PlotXHi);
    }
  });
  d.yExtremes = ExtremesOf(state, ColumnOf(d.y));
  step([&] {
    if (yAuto || lim.PlotYHi == lim.PlotYLo) Autoscale(d.yExtremes, lim.PlotYLo, lim.PlotYHi);
  });
  if (d.x.param == engine::Sweep::Z) {
    lim.PlotXLo = 0;
    lim.PlotXHi = 1;
  } else if (d.x.param == engine::Sweep::I) {
    lim.PlotXLo = 1;
    lim.PlotXHi = 2.5f;
  }
}

// The axis boxes with the quantities and the window's limits; the screen state says which plot
// they belong to.
void ShowAxisBoxes(AppState& state, MainForm& form, const XYDrawing& d) {
  auto step = [&](auto&& f) { SkipFailedStep(state.skippedSteps, f); };
  display::ScreenState& screen = state.drawing.Screen;
  const display::ScreenShows plot = d.x.plot;
  step([&] {
    form.XAxisLabel.setText(d.x.caption);
    screen.xCaption.write(plot);
    screen.xCaption.sweep = d.x.param;
    screen.xCaption.sweptSurface = d.x.surface;
    form.LoXAxisLabel.setText(Format(app::NzNum(Value(d.xLoText)), QStringLiteral("0.######")));
    form.HiXAxisLabel.setText(Format(app::NzNum(Value(d.xHiText)), QStringLiteral("0.######")));
    screen.xLimitsInArcsec = false;
    for (forms::TextBox* box : {&form.XAxisLabel, &form.LoXAxisLabel, &form.HiXAxisLabel}) box->setVisible(true);
  });
  step([&] {
    form.YAxisLabel.setText(CaptionOf(d.y));
    screen.yCaption.write(plot);
    screen.yCaption.quantity = d.y;
    form.LoYAxisLabel.setText(d.yLoText);
    form.HiYAxisLabel.setText(d.yHiText);
    screen.setTopY(plot);
    screen.plotMadeFrom = app::MadeFromTrace(state, nullptr);
    for (forms::TextBox* box : {&form.YAxisLabel, &form.LoYAxisLabel, &form.HiYAxisLabel}) box->setVisible(true);
    screen.topYShown = screen.yCaptionShown = true;
  });
}

}  // namespace

void DrawXYPlot(AppState& state, MainForm& form, const XAxis& x, YQuantity y, float xCur, float yCur) {
  display::DrawingState& lim = state.drawing;
  // The pointer is the arrow again however the drawing ends.
  PointerOnExit pointer(state, app::vbArrow);

  SkipFailedStep(state.skippedSteps, [&] { ClearForPlot(state, form); });

  XYDrawing d;
  d.x = x;
  d.y = y;
  d.xCur = xCur;
  d.yCur = yCur;
  ChooseWindow(state, form, d);

  display::ScreenState& screen = lim.Screen;
  if (!d.yExtremes.anyNonzero) {
    for (forms::TextBox* box : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.XAxisLabel, &form.YAxisLabel})
      box->setText(QString());
    screen.setTopY(display::ScreenShows::Lens);
    screen.yCaption.clear();
    screen.xCaption.clear();
    state.dialogs->msgBox(NoValidDataMessage(y), vbOKOnly);
    state.plots.NoValidPoint = true;
    return;
  }

  d.yHiText = YLimitText(lim.PlotYHi);
  d.yLoText = YLimitText(lim.PlotYLo);
  d.xHiText = XLimitText(lim.PlotXHi);
  d.xLoText = XLimitText(lim.PlotXLo);
  ShowAxisBoxes(state, form, d);

  d.dx = std::fabs(lim.PlotXHi - lim.PlotXLo);
  d.dy = std::fabs(lim.PlotYHi - lim.PlotYLo);
  if (d.dx == 0 || d.dy == 0) {
    for (forms::TextBox* box : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.XAxisLabel, &form.YAxisLabel,
                                &form.HiXAxisLabel, &form.LoXAxisLabel})
      box->setText(QString());
    screen.setTopY(display::ScreenShows::Lens);
    screen.yCaption.clear();
    screen.xCaption.clear();
    screen.xLimitsInArcsec = false;
    state.dialogs->msgBox(QStringLiteral("The requested process could not be completed."), vbOKOnly);
    return;
  }
  DrawFrameAndCurve(state, form, d);
}

}  // namespace vm::plots

namespace vm {

namespace {

// A limit box's text the plot cannot take: the limits are Singles, which the plot divides by
// their difference and the value pick writes into the working copy, so a typed one is a Single
// the program takes as typed (platform/stored_range.h). A text that is no number is judged by the
// order below.
bool LimitOutOfRange(const QString& text) {
  const NumberEntry e = ReadSingleEntry(text);
  return e == NumberEntry::TooLarge || e == NumberEntry::TooSmall;
}

// The entry check of one limit box (own, one of the pair) against its partner; the message names
// the partner's text.
void ValidateLimit(MainForm& form, forms::TextBox& lo, forms::TextBox& hi, const forms::TextBox& own, bool xPair,
                   const QString& message, int16_t& Cancel) {
  if (form.state.drawing.Screen.topY == display::ScreenShows::SpotDiagram) return;
  if (lo.text().isEmpty() && hi.text().isEmpty()) return;
  if (LimitOutOfRange(own.text())) {
    form.state.dialogs->msgBox(SingleOutOfRange(QStringLiteral("this limit")), vbOKOnly);
    Cancel = -1;
    return;
  }
  bool ordered = false;
  if (xPair) {
    // Both must be numbers; a text that is none fails the check.
    double l = 0, h = 0;
    ordered = parseNumber(lo.text(), &l) == NumberParse::Ok && parseNumber(hi.text(), &h) == NumberParse::Ok &&
              static_cast<float>(l) < static_cast<float>(h);
  } else {
    ordered = app::NzNum(Value(lo.text())) < app::NzNum(Value(hi.text()));
  }
  if (ordered) return;
  form.state.dialogs->msgBox(message, vbOKOnly);
  Cancel = -1;
}

}  // namespace

void MainForm::HiXAxisLabel_Validate(int16_t& Cancel) {
  ValidateLimit(*this, LoXAxisLabel, HiXAxisLabel, HiXAxisLabel, true,
                "This value must be greater than " + LoXAxisLabel.text(), Cancel);
}
void MainForm::LoXAxisLabel_Validate(int16_t& Cancel) {
  ValidateLimit(*this, LoXAxisLabel, HiXAxisLabel, LoXAxisLabel, true,
                "This value must be less than " + HiXAxisLabel.text(), Cancel);
}
void MainForm::HiYAxisLabel_Validate(int16_t& Cancel) {
  ValidateLimit(*this, LoYAxisLabel, HiYAxisLabel, HiYAxisLabel, false,
                "This value must be greater than " + LoYAxisLabel.text(), Cancel);
}
void MainForm::LoYAxisLabel_Validate(int16_t& Cancel) {
  ValidateLimit(*this, LoYAxisLabel, HiYAxisLabel, LoYAxisLabel, false,
                "This value must be less than " + HiYAxisLabel.text(), Cancel);
}

}  // namespace vm
