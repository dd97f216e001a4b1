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
// - A value typed into a box that the list cannot write into its record as it leaves it (the
//   lens file in use, damaged, read-only, the disk full) is not lost with the move: the boxes
//   show it again whenever the list is back on that prescription, so that Save stores it, until
//   it is stored or the user drops the edits (CatalogueState::UnstoredObject).
#include <array>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_view.h"
#include "catalogue/object_fields.h"
#include "catalogue/unstored_object_values.h"
#include "optics/trace_publish.h"
#include "platform/db/recordset.h"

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

void MainForm::DataListing_Error(int16_t /*DataErr*/, int16_t& /*Response*/) {
  // The list could not write the boxes' typed values into the record it leaves: they are kept
  // for it. Other writes of the list say their own failure.
  catalogue::CatalogueState::UnstoredObjectValues kept{catalogue::ListedName(*this), {}};
  bool any = false;
  for (Control* box : catalogue::ObjectBoxesOf(*this)) {
    kept.values.push_back(box->dataChanged() ? box->boundValue() : Value());
    any = any || box->dataChanged();
  }
  if (any && !kept.rxName.isEmpty()) state.catalogue.UnstoredObject = std::move(kept);
}

void MainForm::DataListing_Moved(int LastBookmark, bool Reread) {
  catalogue::CatalogueState::UnstoredObjectValues& kept = state.catalogue.UnstoredObject;
  if (kept.rxName.isEmpty()) return;
  const std::array<Control*, catalogue::kObjectBoxCount> boxes = catalogue::ObjectBoxesOf(*this);
  // Left with the values written into its record: they are stored.
  const db::Recordset* rs = DataListing.recordset();
  if (!Reread && rs && LastBookmark >= 0 && LastBookmark < rs->recordCount() &&
      rs->valueAt(LastBookmark, rs->fieldIndex(RxField::RxName)).toString() == kept.rxName) {
    bool stored = true;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      if (!kept.values[i].isEmpty() &&
          rs->valueAt(LastBookmark, rs->fieldIndex(boxes[i]->dataField())).toString() != kept.values[i].toString())
        stored = false;
    if (stored) {
      kept = {};
      return;
    }
  }
  if (catalogue::ListedName(*this) != kept.rxName) return;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (kept.values[i].isEmpty()) continue;
    boxes[i]->loadBoundValue(kept.values[i]);
    boxes[i]->setDataChanged(true);
  }
}

namespace catalogue {

std::array<Control*, kObjectBoxCount> ObjectBoxesOf(MainForm& f) {
  return {&f.TextObjectMedium, &f.TextObjectDistance, &f.TextObjectAngle, &f.TextObjectHeight, &f.TextUnits};
}

void ForgetUnstoredObjectValues(CatalogueState& c, const QString& rxName) {
  if (c.UnstoredObject.rxName == rxName) c.UnstoredObject = {};
}

}  // namespace catalogue

void MainForm::TextZone_Validate(int16_t& Cancel) {
  if (catalogue::ZoneAdmissible(TextZone.text())) return;
  state.dialogs->msgBox(catalogue::kMsgZoneNotAdmissible);
  Cancel = -1;
}

}  // namespace vm
