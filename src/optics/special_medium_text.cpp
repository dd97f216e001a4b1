/*
 * Converts the engine's special-medium table to Qt strings and back. Stored Medium text is matched
 * exactly against each row's text. IsReflectingMedium looks the text up through SpecialMediumOf,
 * then reads that row's reflecting flag.
 */
#include "optics/special_medium_text.h"

namespace vm::optics {

namespace {

// A view over the engine's text by pointer and length; no copy is made.
QLatin1StringView Latin1(std::string_view text) { return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString MediumText(SpecialMedium medium) { return Latin1(engine::SpecialMediumText(medium)); }

std::optional<SpecialMedium> SpecialMediumOf(const QString& text) {
  for (const engine::SpecialMediumRow& row : engine::kSpecialMedia)
    if (text == Latin1(row.text)) return row.medium;
  return std::nullopt;
}

bool MediumIs(const QString& text, SpecialMedium medium) { return text == Latin1(engine::SpecialMediumText(medium)); }

bool IsReflectingMedium(const QString& text) {
  const std::optional<SpecialMedium> medium = SpecialMediumOf(text);
  return medium && engine::RowOf(*medium).reflecting;
}

}  // namespace vm::optics
