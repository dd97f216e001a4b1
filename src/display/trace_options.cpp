// Trace > Options > Draw Rays and Mark Paraxial Image Plane: the check marks the ray drawing
// reads, and the two repeated traces, the ray fan (the zonal ray at several zones) and
// Multiple Uo (the oblique rays at several field angles).
#include "display/trace_options.h"

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "platform/vb.h"

#include <cmath>

namespace vm::display {

const QString kMsgFanNeedsAxialObject =
    QStringLiteral("Ray Fan Option requires that Object Height = 0 and Object Angle = 0. Reset?");
const QString kMsgFanNeedsAxialObjectWide =
    QStringLiteral("Ray Fan Option requires that Object Height = 0 and Object Angle = 0.\r\n\r\nReset?");
const QString kPromptFanZones = QStringLiteral(
    "Specify number of zones for ray fan drawing >\r\n\r\n"
    "Then select 'Trace > Axial & Oblique' to draw the ray fan.");
const QString kTitleFanZones = QStringLiteral("Ray Fan Drawing");
const QString kMsgMultipleUoHeight = QStringLiteral("The Multiple Uo function requires that Object Height = 0.");
const QString kMsgMultipleUoAngle = QStringLiteral("The Multiple Uo function requires a non-zero Object Angle.");
const QString kMsgMultipleUoDistance = QStringLiteral("The Multiple Uo function requires Object Distance = -INF.");
const QString kTitleMultipleUo = QStringLiteral("Drawing Multiple Uo Traces");
const QString kMsgMultipleUoRange = QStringLiteral("Enter a whole number from 1 to 6");

QString MultipleUoPrompt(const QString& angle) {
  return QStringLiteral("Specify the number of rays to trace BETWEEN Uo = 0 and Uo = ") + angle +
         QStringLiteral(" degrees.\r\n\r\nThen select 'Trace > Axial & Oblique' to draw the rays.");
}

std::optional<int16_t> WholeCount(const QString& answer) {
  double v = 0;
  if (parseNumber(answer, &v) != NumberParse::Ok) return std::nullopt;
  const double count = std::abs(Int(v));
  if (count > 32767) return std::nullopt;
  return static_cast<int16_t>(count);
}

}  // namespace vm::display

namespace vm {

namespace {

// The leading number of a box is 0 (an empty box, or text without a number, reads 0).
bool ReadsZero(const QString& text) {
  try {
    return Val(text) == 0;
  } catch (const VbError&) {
    return false;  // a number too large for a Double is not 0
  }
}

// Another ray check switches the fan off: the check mark and the repeated trace.
void SwitchFanOff(MainForm& f) {
  f.MenuTraceDrawFan.setChecked(false);
  f.state.trace.FanMode = 0;
}

// The fan off as its own item switches it off: the single-zone rays back.
void FanOff(MainForm& f) {
  f.MenuTraceDrawFan.setChecked(false);
  f.MenuTraceDrawMarginal.setChecked(true);
  f.MenuTraceDrawOblique.setChecked(true);
  f.MenuTraceDrawZonal.setChecked(false);
  f.state.trace.FanMode = 0;
}

void MultipleUoOff(MainForm& f) {
  f.MenuTraceDrawMultiple.setChecked(false);
  f.state.trace.MultipleUoMode = 0;
}

// A plain check item: a click unchecks it, or checks it and switches the fan off when
// fanOff says so.
void Toggle(MainForm& f, forms::MenuItem& item, bool fanOff) {
  if (item.checked()) {
    item.setChecked(false);
    return;
  }
  item.setChecked(true);
  if (fanOff) SwitchFanOff(f);
}

}  // namespace

void MainForm::MenuTraceDrawMarginal_Click() { Toggle(*this, MenuTraceDrawMarginal, true); }
void MainForm::MenuTraceDrawZonal_Click() { Toggle(*this, MenuTraceDrawZonal, true); }
void MainForm::MenuTraceDrawOblique_Click() { Toggle(*this, MenuTraceDrawOblique, true); }
void MainForm::MenuTraceDrawParaxial_Click() { Toggle(*this, MenuTraceDrawParaxial, false); }
void MainForm::MenuTraceDrawChromatic_Click() {
  Toggle(*this, MenuTraceDrawChromatic, preset.size == app::LayoutSize::MediumWide);
}

void MainForm::MenuTraceDrawFan_Click() {
  AppState& s = state;
  if (MenuTraceDrawFan.checked()) {
    FanOff(*this);
    return;
  }
  // The fan is drawn for an object on the axis only: offer to put it there.
  const std::optional<double> angle = display::NumberInBox(TextObjectAngle.text());
  const std::optional<double> height = display::NumberInBox(TextObjectHeight.text());
  if (!angle || !height || *angle != 0 || *height != 0) {
    const QString& question = preset.size == app::LayoutSize::MediumWide
                                  ? display::kMsgFanNeedsAxialObjectWide
                                  : display::kMsgFanNeedsAxialObject;
    if (s.dialogs->msgBox(question, vbOKCancel) != vbOK) return;
    if (TextObjectAngle.enabled()) TextObjectAngle.setText(QStringLiteral("0"));
    if (TextObjectHeight.enabled()) TextObjectHeight.setText(QStringLiteral("0"));
    for (const char* field : {"Object Height", "Object Angle"}) {
      SkipFailedStep(s.skippedSteps, [&] {
        app::RunSQL(s, QStringLiteral("UPDATE [Rx] SET [%1] = 0 WHERE RxName = ?").arg(QLatin1String(field)),
                    {Value(s.catalogue.CurRxName)});
      });
    }
  }
  MenuTraceDrawFan.setChecked(true);
  for (auto* item : {&MenuTraceDrawMultiple, &MenuTraceDrawMarginal, &MenuTraceDrawOblique,
                     &MenuTraceDrawZonal, &MenuTraceDrawChromatic})
    item->setChecked(false);
  s.trace.FanMode = -1;
  s.trace.MultipleUoMode = 0;
  // The trace divides the aperture by the number of zones: without a count of at least one the
  // fan goes off again.
  const std::optional<int16_t> zones = display::WholeCount(
      s.dialogs->inputBox(display::kPromptFanZones, display::kTitleFanZones, QStringLiteral("10")));
  if (zones && *zones >= 1)
    s.trace.FanZones = *zones;
  else
    FanOff(*this);
}

void MainForm::MenuTraceDrawMultiple_Click() {
  AppState& s = state;
  if (MenuTraceDrawMultiple.checked()) {
    MultipleUoOff(*this);
    MenuTraceDrawMarginal.setChecked(true);
    MenuTraceDrawOblique.setChecked(true);
    return;
  }
  // The object: on the axis height, off the axis in angle, at infinity.
  auto refuse = [&](const QString& message, forms::TextBox& box, const QString& replacement) {
    s.dialogs->msgBox(message, vbOKOnly);
    SkipFailedStep(s.skippedSteps, [&] { box.setFocus(); });
    if (!replacement.isNull()) box.setText(replacement);
  };
  if (!ReadsZero(TextObjectHeight.text())) {
    refuse(display::kMsgMultipleUoHeight, TextObjectHeight, QStringLiteral("0"));
    return;
  }
  if (ReadsZero(TextObjectAngle.text())) {
    refuse(display::kMsgMultipleUoAngle, TextObjectAngle, QString());
    return;
  }
  if (TextObjectDistance.text() != QLatin1String("-INF")) {
    refuse(display::kMsgMultipleUoDistance, TextObjectDistance, QStringLiteral("-INF"));
    return;
  }
  MenuTraceDrawMultiple.setChecked(true);
  MenuTraceDrawFan.setChecked(false);
  MenuTraceDrawMarginal.setChecked(true);
  MenuTraceDrawOblique.setChecked(true);
  MenuTraceDrawZonal.setChecked(false);
  MenuTraceDrawChromatic.setChecked(false);
  s.trace.MultipleUoMode = -1;
  s.trace.FanMode = 0;
  for (;;) {
    const QString answer = s.dialogs->inputBox(display::MultipleUoPrompt(TextObjectAngle.text()),
                                               display::kTitleMultipleUo,
                                               QString::number(s.trace.MultipleUoRays));
    if (const std::optional<int16_t> rays = display::WholeCount(answer)) s.trace.MultipleUoRays = *rays;
    if (s.trace.MultipleUoRays >= 1 && s.trace.MultipleUoRays <= 6) return;
    if (s.dialogs->msgBox(display::kMsgMultipleUoRange, vbOKCancel) != vbOK) {
      MultipleUoOff(*this);
      return;
    }
  }
}

}  // namespace vm
