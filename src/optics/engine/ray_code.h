#pragma once
// The rays of the meridional trace and the ray columns of the working copy. A ray is named by its
// code, -5..13: 0 paraxial, 1 parabasal, 2 marginal, 3 zonal, 4 red, 5 blue (1 to 5 the top rays
// of pairs whose bottom rays are -1 to -5), 6 the focal-length ray, 7 the stop-imaging ray, 8 the
// pupil-scan ray, 9, 10 and 11 the oblique top, bottom and chief rays, 12 and 13 the chief ray in
// red and in blue light. The code indexes the trace's result arrays (CodeArray). The ray columns
// (XmTop .. YoChief) keep, for each surface of the working copy, where the drawn rays met it.
//
// kRayCodes and kRayColumns are the one place these facts are written; code reaches a ray and a
// column by its name, never by its number (the NamedAccess test).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vm::engine {

enum class RayCode : int16_t {
  BlueBottom = -5,
  RedBottom,
  ZonalBottom,
  MarginalBottom,
  ParabasalBottom,
  Paraxial,
  Parabasal,
  Marginal,
  Zonal,
  Red,
  Blue,
  FocalLength,
  StopImaging,
  PupilScan,
  ObliqueTop,
  ObliqueBottom,
  Chief,
  ChiefRed,
  ChiefBlue,
};

inline constexpr RayCode kFirstRayCode = RayCode::BlueBottom;
inline constexpr RayCode kLastRayCode = RayCode::ChiefBlue;

// The code's number, as the program's tables by code (HTanUData) and the bits of the traced
// codes count it.
constexpr int CodeNumber(RayCode code) { return static_cast<int>(code); }
inline constexpr int kRayCodeCount = CodeNumber(kLastRayCode) - CodeNumber(kFirstRayCode) + 1;

// The light a ray is traced in: which index of a row it reads.
enum class RayLight : uint8_t { Design, Red, Blue };

// Where a ray crosses the first surface (its start height).
enum class RayStart : uint8_t {
  Rim,            // the rim of the pupil, on the ray's side
  Parabasal,      // 1/10000 of the pupil's radius, on the ray's side
  Zone,           // the zone (TextZone) of the pupil's radius, on the ray's side
  Stop,           // the centre of the stop, where it starts instead of at the first surface
  ObliqueTopPct,  // the pupil positions the pupil scan found (ObliqueTopPct, ...)
  ObliqueBotPct,
  ChiefPct,
};

// The families of ray columns: the pairs write four columns (X and Y of the top and the bottom
// ray), the oblique rays two each. A trace marks the families it wrote by these bits.
enum RayFamily : uint8_t {
  kMarginalPair, kZonalPair, kRedPair, kBluePair, kObliqueTop, kObliqueBot, kChief, kFamilyCount,
  kNoFamily = kFamilyCount,  // a ray that has no columns
};

struct RayCodeRow {
  RayCode code;
  std::string_view name;
  RayCode partner;     // the other ray of its pair (top and bottom); itself for a single ray
  int8_t side;         // +1 for a ray on the top side of the axis (and the single rays), -1 bottom
  RayLight light;
  bool paraxial;       // traced with the paraxial formulas, not as a real ray
  bool fromAxis;       // starts from the object's point on the axis; else from its point off it
  bool oblique;        // one of the oblique rays, whose results the oblique read-outs take
  RayStart start;
  RayFamily family;    // the ray columns that keep its points
};

inline constexpr std::array<RayCodeRow, kRayCodeCount> kRayCodes = {{
    // code, name, partner, side, light, paraxial, fromAxis, oblique, start, family
    {RayCode::BlueBottom, "blue bottom", RayCode::Blue, -1, RayLight::Blue, false, true, false,
     RayStart::Zone, kBluePair},
    {RayCode::RedBottom, "red bottom", RayCode::Red, -1, RayLight::Red, false, true, false,
     RayStart::Zone, kRedPair},
    {RayCode::ZonalBottom, "zonal bottom", RayCode::Zonal, -1, RayLight::Design, false, true, false,
     RayStart::Zone, kZonalPair},
    {RayCode::MarginalBottom, "marginal bottom", RayCode::Marginal, -1, RayLight::Design, false, true, false,
     RayStart::Rim, kMarginalPair},
    {RayCode::ParabasalBottom, "parabasal bottom", RayCode::Parabasal, -1, RayLight::Design, false, true, false,
     RayStart::Parabasal, kNoFamily},
    {RayCode::Paraxial, "paraxial", RayCode::Paraxial, 1, RayLight::Design, true, true, false,
     RayStart::Rim, kNoFamily},
    {RayCode::Parabasal, "parabasal", RayCode::ParabasalBottom, 1, RayLight::Design, false, true, false,
     RayStart::Parabasal, kNoFamily},
    {RayCode::Marginal, "marginal", RayCode::MarginalBottom, 1, RayLight::Design, false, true, false,
     RayStart::Rim, kMarginalPair},
    {RayCode::Zonal, "zonal", RayCode::ZonalBottom, 1, RayLight::Design, false, true, false,
     RayStart::Zone, kZonalPair},
    {RayCode::Red, "red", RayCode::RedBottom, 1, RayLight::Red, false, true, false,
     RayStart::Zone, kRedPair},
    {RayCode::Blue, "blue", RayCode::BlueBottom, 1, RayLight::Blue, false, true, false,
     RayStart::Zone, kBluePair},
    {RayCode::FocalLength, "focal-length", RayCode::FocalLength, 1, RayLight::Design, true, true, false,
     RayStart::Rim, kNoFamily},
    {RayCode::StopImaging, "stop-imaging", RayCode::StopImaging, 1, RayLight::Design, true, true, false,
     RayStart::Stop, kNoFamily},
    {RayCode::PupilScan, "pupil-scan", RayCode::PupilScan, 1, RayLight::Design, false, false, false,
     RayStart::Rim, kNoFamily},
    {RayCode::ObliqueTop, "oblique top", RayCode::ObliqueTop, 1, RayLight::Design, false, false, true,
     RayStart::ObliqueTopPct, kObliqueTop},
    {RayCode::ObliqueBottom, "oblique bottom", RayCode::ObliqueBottom, 1, RayLight::Design, false, false, true,
     RayStart::ObliqueBotPct, kObliqueBot},
    {RayCode::Chief, "chief", RayCode::Chief, 1, RayLight::Design, false, false, true,
     RayStart::ChiefPct, kChief},
    {RayCode::ChiefRed, "chief red", RayCode::ChiefRed, 1, RayLight::Red, false, false, true,
     RayStart::ChiefPct, kNoFamily},
    {RayCode::ChiefBlue, "chief blue", RayCode::ChiefBlue, 1, RayLight::Blue, false, false, true,
     RayStart::ChiefPct, kNoFamily},
}};

// The position of a code in an array that starts at code `first`.
constexpr size_t CodeIndex(RayCode code, RayCode first = kFirstRayCode) {
  return static_cast<size_t>(CodeNumber(code) - CodeNumber(first));
}

constexpr const RayCodeRow& RowOf(RayCode code) { return kRayCodes[CodeIndex(code)]; }
static_assert([] {
  for (size_t k = 0; k < kRayCodes.size(); ++k)
    if (CodeIndex(kRayCodes[k].code) != k) return false;
  return true;
}(), "kRayCodes lists the codes in the order of the enumeration");
static_assert([] {
  for (const RayCodeRow& row : kRayCodes)
    if (RowOf(row.partner).partner != row.code || (row.partner != row.code && RowOf(row.partner).side == row.side))
      return false;
  return true;
}(), "a pair is a top and a bottom ray, each the other's partner");

// The code after code (the trace runs the codes of a call in order).
constexpr RayCode NextCode(RayCode code) { return static_cast<RayCode>(CodeNumber(code) + 1); }
// The top ray of a pair: 1 to 5 (the paraxial and the single rays are no pair).
constexpr bool IsPairTop(RayCode code) { return RowOf(code).partner != code && RowOf(code).side > 0; }
// The other ray of code's pair: the bottom ray of a top ray and the other way round (code itself
// for a single ray).
constexpr RayCode PartnerOf(RayCode code) { return RowOf(code).partner; }
// The top ray of code's pair (code itself when it is a top or a single ray).
constexpr RayCode TopOf(RayCode code) { return RowOf(code).side > 0 ? code : PartnerOf(code); }
constexpr RayLight LightOf(RayCode code) { return RowOf(code).light; }
constexpr bool IsParaxial(RayCode code) { return RowOf(code).paraxial; }
constexpr bool FromAxis(RayCode code) { return RowOf(code).fromAxis; }
constexpr bool IsOblique(RayCode code) { return RowOf(code).oblique; }
constexpr RayFamily FamilyOf(RayCode code) { return RowOf(code).family; }

// The bit of a code 0..13 in a set of codes (TraceResults::tracedCodes); no bit for the bottom
// rays, which go with their top ray.
constexpr uint32_t CodeBit(RayCode code) {
  return RowOf(code).side > 0 ? uint32_t{1} << CodeNumber(code) : 0u;
}
template <size_t n>
constexpr uint32_t CodeBits(const RayCode (&codes)[n]) {
  uint32_t bits = 0;
  for (RayCode code : codes) bits |= CodeBit(code);
  return bits;
}

// One element per code from kFirstRayCode to last, reached by code.
template <typename T, RayCode last = kLastRayCode>
struct CodeArray {
  std::array<T, CodeIndex(last) + 1> v{};
  // Whether the array has an element for code.
  static constexpr bool holds(RayCode code) { return code >= kFirstRayCode && code <= last; }
  T& operator[](RayCode code) { return v[CodeIndex(code)]; }
  const T& operator[](RayCode code) const { return v[CodeIndex(code)]; }
  void clear() { v.fill(T{}); }
  auto begin() { return v.begin(); }
  auto end() { return v.end(); }
  auto begin() const { return v.begin(); }
  auto end() const { return v.end(); }
};

// ---- The ray columns -------------------------------------------------------------------------

// The ray columns of [Rx Detail Temp], in table order.
enum class RayColumn : uint8_t {
  XmTop, YmTop, XmBot, YmBot,  // the marginal pair
  XzTop, YzTop, XzBot, YzBot,  // the zonal pair
  XrTop, YrTop, XrBot, YrBot,  // the red pair
  XbTop, YbTop, XbBot, YbBot,  // the blue pair
  XoTop, YoTop,                // the oblique top ray
  XoBot, YoBot,                // the oblique bottom ray
  XoChief, YoChief,            // the chief ray
};

// Which coordinate of the point a column keeps, in the surface's arriving frame: X along the
// arriving axis (the trace's RayX), Y the height (RayY).
enum class RayCoordinate : uint8_t { X, Y };

struct RayColumnRow {
  RayColumn column;
  std::string_view name;  // the column's name in the table
  RayCode code;           // the ray whose point it keeps
  RayCoordinate coordinate;
};

inline constexpr std::array<RayColumnRow, 22> kRayColumns = {{
    {RayColumn::XmTop, "XmTop", RayCode::Marginal, RayCoordinate::X},
    {RayColumn::YmTop, "YmTop", RayCode::Marginal, RayCoordinate::Y},
    {RayColumn::XmBot, "XmBot", RayCode::MarginalBottom, RayCoordinate::X},
    {RayColumn::YmBot, "YmBot", RayCode::MarginalBottom, RayCoordinate::Y},
    {RayColumn::XzTop, "XzTop", RayCode::Zonal, RayCoordinate::X},
    {RayColumn::YzTop, "YzTop", RayCode::Zonal, RayCoordinate::Y},
    {RayColumn::XzBot, "XzBot", RayCode::ZonalBottom, RayCoordinate::X},
    {RayColumn::YzBot, "YzBot", RayCode::ZonalBottom, RayCoordinate::Y},
    {RayColumn::XrTop, "XrTop", RayCode::Red, RayCoordinate::X},
    {RayColumn::YrTop, "YrTop", RayCode::Red, RayCoordinate::Y},
    {RayColumn::XrBot, "XrBot", RayCode::RedBottom, RayCoordinate::X},
    {RayColumn::YrBot, "YrBot", RayCode::RedBottom, RayCoordinate::Y},
    {RayColumn::XbTop, "XbTop", RayCode::Blue, RayCoordinate::X},
    {RayColumn::YbTop, "YbTop", RayCode::Blue, RayCoordinate::Y},
    {RayColumn::XbBot, "XbBot", RayCode::BlueBottom, RayCoordinate::X},
    {RayColumn::YbBot, "YbBot", RayCode::BlueBottom, RayCoordinate::Y},
    {RayColumn::XoTop, "XoTop", RayCode::ObliqueTop, RayCoordinate::X},
    {RayColumn::YoTop, "YoTop", RayCode::ObliqueTop, RayCoordinate::Y},
    {RayColumn::XoBot, "XoBot", RayCode::ObliqueBottom, RayCoordinate::X},
    {RayColumn::YoBot, "YoBot", RayCode::ObliqueBottom, RayCoordinate::Y},
    {RayColumn::XoChief, "XoChief", RayCode::Chief, RayCoordinate::X},
    {RayColumn::YoChief, "YoChief", RayCode::Chief, RayCoordinate::Y},
}};

inline constexpr int kRayColumnCount = static_cast<int>(kRayColumns.size());

constexpr size_t ColumnIndex(RayColumn column) { return static_cast<size_t>(column); }
constexpr const RayColumnRow& RowOf(RayColumn column) { return kRayColumns[ColumnIndex(column)]; }
constexpr RayFamily FamilyOf(RayColumn column) { return FamilyOf(RowOf(column).code); }
static_assert([] {
  for (size_t k = 0; k < kRayColumns.size(); ++k)
    if (ColumnIndex(kRayColumns[k].column) != k) return false;
  return true;
}(), "kRayColumns lists the columns in the order of the enumeration");

// The columns of each family: its first column and how many; a family's columns follow each
// other in the table.
struct FamilyColumns {
  int first = 0, count = 0;
};
inline constexpr std::array<FamilyColumns, kFamilyCount> kFamilyColumns = [] {
  std::array<FamilyColumns, kFamilyCount> out{};
  for (int k = kRayColumnCount - 1; k >= 0; --k) {
    FamilyColumns& f = out[FamilyOf(kRayColumns[static_cast<size_t>(k)].column)];
    f.first = k;
    ++f.count;
  }
  return out;
}();
static_assert([] {
  for (int k = 0; k < kRayColumnCount; ++k) {
    const FamilyColumns& f = kFamilyColumns[FamilyOf(kRayColumns[static_cast<size_t>(k)].column)];
    if (k < f.first || k >= f.first + f.count) return false;
  }
  return true;
}(), "the columns of a family follow each other");

// The column that keeps coordinate xy of code's points; only for a code with a family.
constexpr RayColumn ColumnOf(RayCode code, RayCoordinate xy) {
  for (const RayColumnRow& row : kRayColumns)
    if (row.code == code && row.coordinate == xy) return row.column;
  return RayColumn::XmTop;  // not reached for a code with columns
}
static_assert([] {
  for (const RayCodeRow& row : kRayCodes)
    if (row.family != kNoFamily && (RowOf(ColumnOf(row.code, RayCoordinate::X)).code != row.code ||
                                    RowOf(ColumnOf(row.code, RayCoordinate::Y)).code != row.code))
      return false;
  return true;
}(), "a ray of a family has its X and its Y column");

// One element per ray column, reached by column.
template <typename T>
struct RayColumnArray {
  std::array<T, kRayColumnCount> v{};
  T& operator[](RayColumn column) { return v[ColumnIndex(column)]; }
  const T& operator[](RayColumn column) const { return v[ColumnIndex(column)]; }
};

}  // namespace vm::engine

namespace vm {
// Every subsystem reaches the rays and their columns by name.
using engine::RayCode;
using engine::RayColumn;
}  // namespace vm
