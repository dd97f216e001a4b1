#pragma once
// The rules of the object boxes that need no window: the object distance as it is typed and as
// it is left, the field angle's limit, the zone of the zonal ray, the factors of the inch and
// millimetre conversion, the exact object values a conversion keeps behind their rounded boxes,
// and the boxes' messages. The handlers are in object_boxes.cpp and unit_conversion.cpp.
#include <QString>
#include <optional>

namespace vm::catalogue {

// The distance box while the user types: "-I" anywhere means an object at infinity.
bool DistanceMeansInfinity(const QString& upperText);

// The distance box's text when it is left: upper case; "0" stays; any other text whose leading
// number is 0 becomes "-INF"; a text that spells a number as a whole becomes its standard form
// ("250.0" gives "250"); any other text stays as it is, upper case ("12ABC"). nullopt when the
// leading number cannot be stored (platform/stored_number.h: too large for a Double, a denormal,
// or written other than 0 but too small to be read as more than 0): the box is refused.
std::optional<QString> DistanceOnLeaving(const QString& text);

// The object distance as Save stores it in [Rx].[Object Dist]: "-INF" (letter case ignored)
// for an object at infinity, or a text that spells a number as a whole.
bool IsStoredDistance(const QString& text);

// The units box takes "in" or "mm", exactly so.
bool UnitsAdmissible(const QString& text);

// The angle box when it is left.
// OutOfRange: a number that cannot be stored (platform/stored_number.h); TooLarge: one of 90
// degrees or more in size.
enum class AngleVerdict { Accepted, NotANumber, TooLarge, OutOfRange };
struct AngleCheck {
  AngleVerdict verdict;
  QString text;  // the standard form of an accepted angle
};
AngleCheck CheckObjectAngle(const QString& text);

// The zone of the zonal ray: a number greater than 0 and not greater than 1 (none too small to
// be stored).
bool ZoneAdmissible(const QString& text);

// The height box when it is left: its leading number, which Save stores, can be stored (text
// without a number, which Save stores as 0, passes).
bool HeightStorable(const QString& text);

// The factors that convert a prescription's lengths and aspheric coefficients: lengths times
// `length`, BVal, CVal and DVal times `b`, `c`, `d` (25.4 to the -3rd, -5th and -7th power to
// millimetres, the reverse to inches).
struct UnitFactors {
  double length, b, c, d;
};
inline constexpr double kMmPerInch = 25.4;
UnitFactors UnitFactorsTo(bool toMillimetres);

// A number shown rounded in an object box after a unit conversion, with the value it stands for,
// which is what is stored. It holds while the box shows exactly that text for that prescription.
struct KeptObjectValue {
  QString rxName;
  QString shown;
  double value = 0;
};

// The number an object box stands for: the kept value while the box shows it for rxName, else
// the leading number of its text (0 when there is none or it is too large).
double ObjectBoxNumber(const KeptObjectValue& kept, const QString& rxName, const QString& text);
// True while the box shows the kept value of rxName.
bool ShowsKeptValue(const KeptObjectValue& kept, const QString& rxName, const QString& text);

// The object distance a unit conversion converts, as the distance box shows it: nothing for an
// object at infinity (a text with "INF") or a text without a leading number, which stay as they
// are; the kept value while the box shows it; else the leading number, which is what Save
// stores ("12ABC" gives 12).
std::optional<double> ConvertibleDistance(const KeptObjectValue& kept, const QString& rxName, const QString& text);

// The text of a length stored in [Rx].[Object Dist]: the number in the standard form (fifteen
// significant digits).
QString StoredDistanceText(double v);

// The boxes' messages, as the user reads them.
extern const QString kMsgAngleLimit;
// A number that cannot be stored, in each box (platform/stored_number.h).
extern const QString kMsgDistanceOutOfRange;
extern const QString kMsgAngleOutOfRange;
extern const QString kMsgHeightOutOfRange;
extern const QString kMsgUnitsInOrMm;
extern const QString kMsgDistanceNumberOrInf;
extern const QString kMsgZoneNotAdmissible;
extern const QString kMsgRayOptionsSet;
// A unit conversion the data file refused: the units chosen and the plain reason.
QString UnitsNotConverted(const QString& units, const QString& reason);

}  // namespace vm::catalogue
