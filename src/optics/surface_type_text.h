#pragma once
// The surface types (optics/engine/surface_type.h) in Qt's strings: the stored text of a type,
// and the type a text names. Every reader of a row's Type compares SurfaceType, never the text.
#include <QString>
#include <optional>

#include "optics/engine/surface_type.h"
#include "platform/value.h"

namespace vm {
using engine::SurfaceType;
}

namespace vm::optics {

// The text the Type column stores for type.
QString TypeText(SurfaceType type);

// The type a stored text names, compared exactly (also in letter case); nothing for any other
// text, "" included.
std::optional<SurfaceType> SurfaceTypeOf(const QString& text);

// The same, letter case compared as cs says.
std::optional<SurfaceType> SurfaceTypeOf(const QString& text, Qt::CaseSensitivity cs);

// The type a stored Type value names: text naming a type, compared exactly; nothing for Null,
// a number or any other text.
std::optional<SurfaceType> StoredSurfaceType(const Value& stored);

// True when text names type (compared exactly).
bool TypeIs(const QString& text, SurfaceType type);

}  // namespace vm::optics
