#pragma once
// A field of one of the program's tables named by its enumerator (RxField, SurfaceField,
// GlassField, DefaultsField): the enum's own namespace gives its name in the table, FieldName(f),
// which the typed overloads of the records and data controls find by the enum's type. The
// platform itself names no table of the program's.
#include <QString>
#include <concepts>
#include <type_traits>

namespace vm::db {

template <class F>
concept NamedField = std::is_enum_v<F> && requires(F f) {
  { FieldName(f) } -> std::convertible_to<QString>;
};

// The field's name in its table.
template <NamedField F>
QString NameOf(F f) {
  return FieldName(f);
}

}  // namespace vm::db
