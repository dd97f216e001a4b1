#pragma once
// The columns of the program's tables, in table order. Rows are copied between tables by column
// position, so these orders are part of the data model; the setup step builds the tables from
// data/*.sql and the tests hold the two together.
#include <QStringList>
#include <iterator>
#include <optional>

#include "optics/engine/ray_code.h"
#include "optics/engine/spectral_lines.h"

namespace vm::app {

// [Rx]: one prescription header (RxRecord). Each row of the list gives a field its name in code
// (RxField) and in the table; the enum and the name list below are both made from it, so a field
// is reached by name everywhere and its position is its place in this list.
#define VM_RX_FIELDS(X)                                                                           \
  X(RxName, "RxName") X(Description, "Description") X(Mfg, "Mfg") X(DesignFL, "Design FL")       \
  X(Dia1, "Dia(1)") X(Units, "Units") X(DesignNm, "Design nm") X(ObjectDist, "Object Dist")      \
  X(ObjectMedium, "Object Medium") X(SFactor, "SFactor") X(Xo, "Xo") X(Yo, "Yo") X(RelF, "RelF") \
  X(RelD, "RelD") X(ReadOnly, "ReadOnly") X(Author, "Author") X(ObjectAngle, "Object Angle")     \
  X(ObjectHeight, "Object Height") X(Link, "Link") X(RedNm, "Red nm") X(BlueNm, "Blue nm")

// [Rx Detail] and [Rx Detail Append]: one surface (SurfaceRow); the first columns of
// [Rx Detail Temp] too.
#define VM_SURFACE_FIELDS(X)                                                                       \
  X(RxName, "RxName") X(Surf, "Surf") X(Type, "Type") X(Medium, "Medium") X(Diameter, "Diameter") \
  X(RofC, "R_of_C") X(Ecc, "Ecc") X(BVal, "BVal") X(CVal, "CVal") X(DVal, "DVal")                 \
  X(mAxis, "mAxis") X(XDist, "XDist") X(YDist, "YDist") X(Components, "Components")

#define VM_FIELD_ENUM(id, name) id,
#define VM_FIELD_NAME(id, name) QStringLiteral(name),
enum class RxField : int { VM_RX_FIELDS(VM_FIELD_ENUM) };
enum class SurfaceField : int { VM_SURFACE_FIELDS(VM_FIELD_ENUM) };
inline const QStringList kRxFields = {VM_RX_FIELDS(VM_FIELD_NAME)};
inline const QStringList kSurfaceColumns = {VM_SURFACE_FIELDS(VM_FIELD_NAME)};
#define VM_FIELD_COUNT(id, name) +1
inline constexpr int kRxFieldCount = 0 VM_RX_FIELDS(VM_FIELD_COUNT);
inline constexpr int kSurfaceFieldCount = 0 VM_SURFACE_FIELDS(VM_FIELD_COUNT);
#undef VM_FIELD_COUNT
#undef VM_FIELD_ENUM
#undef VM_FIELD_NAME

// A field's position in its table (and in the list's grid, whose columns follow the table).
constexpr int Position(RxField f) { return static_cast<int>(f); }
constexpr int Position(SurfaceField f) { return static_cast<int>(f); }
// A field's name in the table, for SQL and for the data controls' fields.
inline const QString& FieldName(RxField f) { return kRxFields[Position(f)]; }
inline const QString& FieldName(SurfaceField f) { return kSurfaceColumns[Position(f)]; }

// The surface grid's columns, left to right: the field each shows and its caption. The grid does
// not follow the table's order (Distance comes before Rc), so code finds a field's column here.
struct SurfaceGridColumn {
  SurfaceField field;
  const char* caption;
};
inline constexpr SurfaceGridColumn kSurfaceGridColumns[] = {
    {SurfaceField::RxName, "RxName"}, {SurfaceField::Surf, "Surf"},     {SurfaceField::Type, "Type"},
    {SurfaceField::Medium, "Medium"}, {SurfaceField::Diameter, "Diameter"}, {SurfaceField::XDist, "Distance"},
    {SurfaceField::RofC, "Rc"},       {SurfaceField::Ecc, "Ecc"},       {SurfaceField::BVal, "B-Val"},
    {SurfaceField::CVal, "C-Val"},    {SurfaceField::DVal, "D-Val"},    {SurfaceField::mAxis, "Tilt"},
    {SurfaceField::YDist, "YDist"},   {SurfaceField::Components, "Components"},
};
inline constexpr int kSurfaceGridColumnCount = static_cast<int>(std::size(kSurfaceGridColumns));

// The surface grid's column that shows a field.
constexpr int GridPosition(SurfaceField f) {
  for (int k = 0; k < kSurfaceGridColumnCount; ++k)
    if (kSurfaceGridColumns[k].field == f) return k;
  return -1;
}
// The field the surface grid shows in a column; nullopt for a column it does not have.
constexpr std::optional<SurfaceField> GridField(int column) {
  if (column < 0 || column >= kSurfaceGridColumnCount) return std::nullopt;
  return kSurfaceGridColumns[column].field;
}

// The [Rx] fields that hold numbers (ReadOnly as 0 or -1); the others hold text.
inline const QStringList kRxNumberFields = [] {
  QStringList out;
  for (RxField f : {RxField::DesignFL, RxField::Dia1, RxField::DesignNm, RxField::SFactor, RxField::Xo, RxField::Yo,
                    RxField::RelF, RxField::RelD, RxField::ReadOnly, RxField::ObjectAngle, RxField::ObjectHeight})
    out << FieldName(f);
  return out;
}();

// The indices of a working-copy row: the row's medium at the design wavelength, the object-space
// medium, and the row's medium at the red and blue wavelengths.
inline const QStringList kIndexColumns = {"N", "No", "Nred", "Nblue"};

// Where the last trace met the surface, in the surface's arriving frame: X and Y of the marginal,
// zonal, red and blue ray pairs (top and bottom) and of the oblique top, bottom and chief rays,
// named in the table of the ray columns (engine::kRayColumns, in engine::RayColumn order).
inline const QStringList kRayColumns = [] {
  QStringList out;
  for (const engine::RayColumnRow& c : engine::kRayColumns)
    out << QString::fromLatin1(c.name.data(), static_cast<qsizetype>(c.name.size()));
  return out;
}();
// A ray column's name in the table.
inline const QString& FieldName(engine::RayColumn c) { return kRayColumns[static_cast<qsizetype>(engine::ColumnIndex(c))]; }

// [Rx Detail Temp]: the working copy (WorkingSurfaceRow).
inline const QStringList kWorkingSurfaceColumns = kSurfaceColumns + kIndexColumns + kRayColumns;

// The fifteen line columns of [Glass Catalog], short wavelength first, from the table of the
// spectral lines. SQL that picks one of them by program logic takes the name from there.
inline const QStringList kGlassLineColumns = [] {
  QStringList out;
  for (const engine::SpectralLine& line : engine::kSpectralLines)
    out << QString::fromLatin1(line.column.data(), static_cast<qsizetype>(line.column.size()));
  return out;
}();

// [Glass Catalog] and [Glass Catalog Query] (GlassRow): four fields, the fifteen line columns
// from FirstLine on, and two more.
enum class GlassField : int {
  Medium, Mfg, Cost, Vd, FirstLine, Calc = FirstLine + engine::kLineCount, Wavelength
};
constexpr int Position(GlassField f) { return static_cast<int>(f); }
// The position of spectral line k's column.
constexpr int GlassLinePosition(int line) { return Position(GlassField::FirstLine) + line; }
inline const QStringList kGlassColumns =
    QStringList{"Medium", "Mfg", "Cost", "Vd"} + kGlassLineColumns + QStringList{"Calc", "Wavelength"};
inline const QString& FieldName(GlassField f) { return kGlassColumns[Position(f)]; }

// [Program Defaults]: the one settings row (ProgramDefaults), made like the lists above.
#define VM_DEFAULTS_FIELDS(X)                                                                   \
  X(FormSize, "FormSize") X(LinkFilePath, "LinkFilePath") X(Author, "Author")                  \
  X(Password, "Password") X(SuppressHints, "Suppress Hints") X(SpotPts, "SpotPts")             \
  X(FontName, "FontName") X(FontSize, "FontSize") X(NewRxUnits, "NewRxUnits")                  \
  X(NewObjectMedium, "NewObjectMedium") X(NewDesignNM, "NewDesignNM")                          \
  X(NewObjectDistance, "NewObjectDistance") X(NewObjectAngle, "NewObjectAngle")                \
  X(NewObjectHeight, "NewObjectHeight") X(ExtendedRays, "ExtendedRays")                        \
  X(GrayScaleLevels, "GrayScaleLevels") X(BlackThreshhold, "BlackThreshhold")
#define VM_FIELD_ENUM(id, name) id,
#define VM_FIELD_NAME(id, name) QStringLiteral(name),
enum class DefaultsField : int { VM_DEFAULTS_FIELDS(VM_FIELD_ENUM) };
inline const QStringList kProgramDefaultsFields = {VM_DEFAULTS_FIELDS(VM_FIELD_NAME)};
#undef VM_FIELD_ENUM
#undef VM_FIELD_NAME
constexpr int Position(DefaultsField f) { return static_cast<int>(f); }
inline const QString& FieldName(DefaultsField f) { return kProgramDefaultsFields[Position(f)]; }

}  // namespace vm::app

namespace vm {
// Every subsystem reaches the fields by name.
using app::RxField;
using app::SurfaceField;
}  // namespace vm
