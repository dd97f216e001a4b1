// The object boxes: the object at infinity or at a distance as the distance is typed and left,
// the field angle's limit, the medium in capitals, the zone of the zonal ray, and the ray-option
// preset of the Ctrl key in the medium box. A change typed by the user (or set by a command)
// enables Save and disables the XY Plot and Spot Diagram menus, whose results no longer match
// the prescription; the read-outs of the object traced before are blanked with every other
// thing made of it (app/stale_things.h).
//
// Choices made on purpose:
// - The list filling the boxes with the values of the row it moves to is not an edit: it leaves
//   Save and the XY Plot menu as they were, and the zeros the distance's rule writes into the
//   angle or height box then are no pending writes into the record.
// - A distance or height that a unit conversion shows rounded stands for the exact value it
//   stored (CatalogueState::KeptObjectDist): leaving the box keeps it as it is, and Save stores
//   the exact value.
// - A distance, angle or height whose number cannot be stored (too large for a Double, a
//   denormal, one too small to read as more than 0: platform/stored_number.h) is refused as the
//   box is left, with a message; the box shows its record's value again, which is what stays
//   stored. The Save command's shortcut leaves no box, but a menu checks the box it takes the
//   keys from as if it were left (forms::MenuItem::choose).
#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/object_fields.h"

namespace vm {

using namespace forms;

namespace {

void objectChanged(MainForm& f, const TextBox& box) {
  if (!box.dataChanged()) return;  // the list filled the box
  f.MenuFileSave.setEnabled(true);
  f.MenuPlot.setEnabled(false);
  // The spot diagrams, whose image planes the read-outs of the object traced before give, wait
  // for the next trace as the XY plots do.
  f.MenuTraceSpot.setEnabled(false);
}

// The angle and height boxes as the distance box's text requires: an object at infinity has a
// field angle and no height, one at a distance a height and no angle.
void objectAtInfinity(MainForm& f, bool infinite) {
  if (infinite) {
    f.TextObjectAngle.setEnabled(true);
    f.TextObjectHeight.setText(QStringLiteral("0"));
    f.TextObjectHeight.setEnabled(false);
  } else {
    f.TextObjectHeight.setEnabled(true);
    f.TextObjectAngle.setText(QStringLiteral("0"));
    f.TextObjectAngle.setEnabled(false);
  }
}

// A number the box's field cannot store: the message, and the box shows the value its record
// holds again (the old value, which is what stays stored); the caller keeps the focus there.
void refuseObjectNumber(MainForm& f, TextBox& box, RxField field, const QString& message) {
  f.state.dialogs->msgBox(message);
  SkipFailedStep(f.state.skippedSteps, [&] { box.loadBoundValue(f.listing(field).value()); });
}

}  // namespace

void MainForm::TextObjectMedium_Change() { objectChanged(*this, TextObjectMedium); }
void MainForm::TextObjectAngle_Change() { objectChanged(*this, TextObjectAngle); }
void MainForm::TextObjectHeight_Change() { objectChanged(*this, TextObjectHeight); }

void MainForm::TextObjectDistance_Change() {
  const bool filling = !TextObjectDistance.dataChanged();
  const bool saveWas = MenuFileSave.enabled(), plotWas = MenuPlot.enabled();
  const bool angleWas = TextObjectAngle.dataChanged(), heightWas = TextObjectHeight.dataChanged();
  try {
    objectChanged(*this, TextObjectDistance);
    const QString upper = TextObjectDistance.text().toUpper();
    if (upper != TextObjectDistance.text()) {
      TextObjectDistance.setText(upper);  // the change this raises applies the rule
    } else if (catalogue::DistanceMeansInfinity(upper)) {
      TextObjectDistance.setText(QStringLiteral("-INF"));
      objectAtInfinity(*this, true);
    } else {
      objectAtInfinity(*this, false);
    }
  } catch (const RuntimeError& e) {
    state.skippedSteps.record(e);
    TextObjectDistance.setText(QStringLiteral("-INF"));
    TextObjectAngle.setEnabled(true);
    TextObjectAngle.setText(QStringLiteral("0"));
    TextObjectHeight.setText(QStringLiteral("0"));
    TextObjectHeight.setEnabled(false);
  }
  if (filling) {
    MenuFileSave.setEnabled(saveWas);
    MenuPlot.setEnabled(plotWas);
    TextObjectAngle.setDataChanged(angleWas);
    TextObjectHeight.setDataChanged(heightWas);
  }
}

void MainForm::TextObjectDistance_Validate(int16_t& Cancel) {
  const catalogue::CatalogueState& c = state.catalogue;
  const QString text = TextObjectDistance.text();
  if (catalogue::ShowsKeptValue(c.KeptObjectDist, c.CurRxName, text)) return;
  const std::optional<QString> left = catalogue::DistanceOnLeaving(text);
  if (!left) {
    refuseObjectNumber(*this, TextObjectDistance, RxField::ObjectDist, catalogue::kMsgDistanceOutOfRange);
    Cancel = -1;
    return;
  }
  TextObjectDistance.setText(*left);
  objectAtInfinity(*this, *left == QLatin1String("-INF"));
}

void MainForm::TextObjectAngle_Validate(int16_t& Cancel) {
  const catalogue::AngleCheck a = catalogue::CheckObjectAngle(TextObjectAngle.text());
  if (a.verdict == catalogue::AngleVerdict::NotANumber) {
    Cancel = -1;  // no message: the box keeps the focus until it holds a number
    return;
  }
  if (a.verdict == catalogue::AngleVerdict::OutOfRange) {
    refuseObjectNumber(*this, TextObjectAngle, RxField::ObjectAngle, catalogue::kMsgAngleOutOfRange);
    Cancel = -1;
    return;
  }
  TextObjectAngle.setText(a.text);
  if (a.verdict == catalogue::AngleVerdict::TooLarge) {
    state.dialogs->msgBox(catalogue::kMsgAngleLimit);
    TextObjectAngle.setText(QStringLiteral("0"));
    Cancel = -1;
  }
}

void MainForm::TextObjectHeight_Validate(int16_t& Cancel) {
  if (catalogue::HeightStorable(TextObjectHeight.text())) return;
  refuseObjectNumber(*this, TextObjectHeight, RxField::ObjectHeight, catalogue::kMsgHeightOutOfRange);
  Cancel = -1;
}

void MainForm::TextObjectMedium_LostFocus() {
  const QString upper = TextObjectMedium.text().toUpper();
  if (upper != TextObjectMedium.text()) TextObjectMedium.setText(upper);
}

// Ctrl in the medium box toggles three ray options at once, each as a click on its menu item.
void MainForm::TextObjectMedium_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  constexpr int16_t kKeyControl = 17;
  if (KeyCode != kKeyControl) return;
  MenuTraceDrawChromatic_Click();
  MenuTraceDrawZonal_Click();
  MenuTraceDrawParaxial_Click();
  state.dialogs->msgBox(catalogue::kMsgRayOptionsSet);
}

void MainForm::TextZone_Validate(int16_t& Cancel) {
  if (catalogue::ZoneAdmissible(TextZone.text())) return;
  state.dialogs->msgBox(catalogue::kMsgZoneNotAdmissible);
  Cancel = -1;
}

}  // namespace vm
