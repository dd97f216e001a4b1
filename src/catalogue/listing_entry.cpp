/*
 * Checks a value typed into a prescription-list cell before it is stored. Red nm and Blue nm must
 * name one of their menu's lines, by its text or an equal number, and are stored as that line's
 * own text. Number fields must read as a storable number, and the object angle and design
 * wavelength must also be in range. An empty cell or a text field passes unchanged.
 */
#include "catalogue/listing_entry.h"

#include <cmath>

#include "catalogue/object_fields.h"
#include "catalogue/surface_checks.h"
#include "optics/design_wavelength.h"
#include "optics/engine/conrady.h"
#include "optics/engine/spectral_lines.h"
#include "optics/optics_util.h"
#include "platform/stored_number.h"

namespace vm::catalogue {

namespace {

// The menu line a typed Red nm or Blue nm names: its own text, or a number equal to the line's.
std::optional<int> namedLine(const QString& typed, int firstLine, int count) {
  double nm = 0;
  const bool number = ReadNumberEntry(typed, &nm) == NumberEntry::Number;
  for (int line = firstLine; line < firstLine + count; ++line) {
    const QString text = optics::LineNumberText(line);
    // nm is only compared when the text read as a number, so any other text matches only by exact
    // text.
    if (typed.trimmed() == text || (number && nm == text.toDouble())) return line;
  }
  return std::nullopt;
}

}  // namespace

ListingEntry CheckListingEntry(RxField field, const QString& caption, const QString& typed) {
  if (typed.isEmpty()) return {};
  if (field == RxField::RedNm || field == RxField::BlueNm) {
    const bool red = field == RxField::RedNm;
    // The red lines start at engine::kRedFirstLine and the blue ones at 0.
    const auto line = red ? namedLine(typed, engine::kRedFirstLine, engine::kRedItemCount)
                          : namedLine(typed, 0, engine::kBlueItemCount);
    // The words of the load, which refuses such a line.
    if (!line)
      return {QStringLiteral("%1 '%2' is none of the lines of Trace > Options.").arg(app::FieldName(field), typed), {}};
    return {{}, Value(optics::LineNumberText(*line))};
  }
  if (!app::kRxNumberFields.contains(app::FieldName(field))) return {};
  double v = 0;
  switch (ReadNumberEntry(typed, &v)) {
    case NumberEntry::NotNumber: return {NumberNeeded(caption), {}};
    case NumberEntry::TooLarge:
    case NumberEntry::TooSmall: return {NumberOutOfRange(caption), {}};
    case NumberEntry::Number: break;
  }
  // Checks the size, so -90 is refused as well as 90.
  if (field == RxField::ObjectAngle && std::fabs(v) >= 90) return {kMsgAngleLimit, {}};
  if (field == RxField::DesignNm && (v < engine::kCustomMinNm || v > engine::kCustomMaxNm))
    return {optics::kCustomRangeMessage, {}};
  return {};
}

}  // namespace vm::catalogue
