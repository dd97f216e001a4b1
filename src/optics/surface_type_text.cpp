/*
 * Maps between the engine's surface-type table and Qt strings. Each lookup scans kSurfaceTypes and
 * returns the first row whose text matches, exactly unless a case rule is passed.
 */
#include "optics/surface_type_text.h"

namespace vm::optics {

namespace {

QLatin1StringView Latin1(std::string_view text) { return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

QString TypeText(SurfaceType type) { return Latin1(engine::SurfaceTypeText(type)); }

std::optional<SurfaceType> SurfaceTypeOf(const QString& text) { return SurfaceTypeOf(text, Qt::CaseSensitive); }

std::optional<SurfaceType> SurfaceTypeOf(const QString& text, Qt::CaseSensitivity cs) {
  for (const engine::SurfaceTypeRow& row : engine::kSurfaceTypes)
    if (text.compare(Latin1(row.text), cs) == 0) return row.type;
  return std::nullopt;
}

// A Null or numeric Value never reaches the text comparison.
std::optional<SurfaceType> StoredSurfaceType(const Value& stored) {
  return stored.isText() ? SurfaceTypeOf(stored.toString()) : std::nullopt;
}

bool TypeIs(const QString& text, SurfaceType type) { return text == Latin1(engine::SurfaceTypeText(type)); }

}  // namespace vm::optics
