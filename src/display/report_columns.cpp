/*
 * Turns prescription field texts into the printed report's cells and places them. ColumnX gives
 * where a column starts, SurfaceCellText gives the cell, and AlignDecimal gives the x that puts
 * the decimal point on the column's tab. AlignDecimal measures the integer part of DecimalText's
 * version of the value. The tab array is shared by the rows of one table: each column's first
 * value with a point fixes its tab, so a table starts with every tab at 0.
 */
#include "display/report_columns.h"

#include "optics/surface_type_text.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"

namespace vm::display {

namespace {

const QString kNumber = QStringLiteral("#,##0.000");
const QString kEcc = QStringLiteral("0.#####0");
const QString kCoefficient = QStringLiteral("0.000000E+00");
const QString kAngle = QStringLiteral("##0.000");
// A blank cell: ten spaces, printed where a column has nothing to show for the row.
const QString kTenBlanks(10, QLatin1Char(' '));
const QString kThreeBlanks(3, QLatin1Char(' '));

// Val reads the leading number, so an empty field counts as zero and prints blank in the columns
// that test it.
bool IsZero(const QString& t) { return Val(t) == 0; }

// The widest text a number of the length, eccentricity and angle columns prints ("-999,999,999.999"): a value
// that needs more is printed in exponent notation ("1.000E+308"), which keeps it inside its
// column and on the page.
constexpr int kWidestNumber = 16;
const QString kWideNumber = QStringLiteral("0.000E+00");

// Example: 1234567890123.5 in "#,##0.000" is "1,234,567,890,123.500", 21 characters, so it is
// printed as "1.235E+12" instead.
QString Fitted(const QString& t, const QString& pattern) {
  const QString text = Format(Value(t), pattern);
  return text.size() <= kWidestNumber ? text : Format(Value(t), kWideNumber);
}

// The report reads a Type cell without regard to blanks around it or letter case.
bool TypeIs(const QString& type, SurfaceType t) {
  return optics::SurfaceTypeOf(type.trimmed(), Qt::CaseInsensitive) == t;
}

}  // namespace

float ColumnX(SurfaceField column, float left, float width) {
  // Where each column starts, as a fraction of the table's width.
  struct Place {
    SurfaceField column;
    float fraction;
  };
  static constexpr Place kPlaces[] = {
      {SurfaceField::Surf, 0.0f},   {SurfaceField::Type, 0.04f},  {SurfaceField::Medium, 0.12f},
      {SurfaceField::Diameter, 0.2f}, {SurfaceField::RofC, 0.29f},  {SurfaceField::Ecc, 0.36f},
      {SurfaceField::BVal, 0.43f},  {SurfaceField::CVal, 0.53f},  {SurfaceField::DVal, 0.64f},
      {SurfaceField::mAxis, 0.82f}, {SurfaceField::XDist, 0.74f}, {SurfaceField::YDist, 0.91f}};
  // A linear search over the twelve entries; a field that is not listed falls through to 0.
  for (const Place& p : kPlaces)
    if (p.column == column) return left + p.fraction * width;
  return 0.0f;
}

QString DecimalText(SurfaceField column, const QString& value) {
  switch (column) {
    case SurfaceField::RxName:
    case SurfaceField::Surf:
    case SurfaceField::Type:
    case SurfaceField::Medium: return value;
    case SurfaceField::Ecc: return Fitted(value, kEcc);
    case SurfaceField::BVal:
    case SurfaceField::CVal:
    case SurfaceField::DVal: return Format(Value(value), kCoefficient);
    case SurfaceField::Diameter:
    case SurfaceField::RofC:
    case SurfaceField::mAxis:
    case SurfaceField::XDist:
    case SurfaceField::YDist:
    case SurfaceField::Components: return Fitted(value, kNumber);
  }
  // Reached only for a value outside the enumerators listed in the switch.
  return Fitted(value, kNumber);
}

QString SurfaceCellText(SurfaceField column, const QString& t, const QString& type) {
  switch (column) {
    case SurfaceField::Diameter:
    case SurfaceField::RofC:
      // A zero diameter or radius prints as an empty cell rather than "0.000".
      return IsZero(t) ? kTenBlanks : Fitted(t, kNumber);
    case SurfaceField::Ecc:
      return TypeIs(type, SurfaceType::Ellipse) || TypeIs(type, SurfaceType::Hyperbola) ||
                     TypeIs(type, SurfaceType::Parabola)
                 ? Fitted(t, kEcc)
                 : kTenBlanks;
    case SurfaceField::BVal:
    case SurfaceField::CVal:
    case SurfaceField::DVal:
      return TypeIs(type, SurfaceType::General) ? Format(Value(t), kCoefficient) : kTenBlanks;
    case SurfaceField::mAxis:
    case SurfaceField::YDist:
      // The angle cell is three blanks followed by the "##0.000" text; a zero angle prints as an
      // empty cell.
      return IsZero(t) ? kTenBlanks : kThreeBlanks + Fitted(t, kAngle);
    case SurfaceField::XDist:
      return Fitted(t, kNumber);
    default:
      return t;
  }
}

float AlignDecimal(Surface& page, DecimalTabArray& tabs, SurfaceField field, const QString& value) {
  const float x0 = static_cast<float>(page.CurrentX());
  page.setForeColor(vbBlack);
  const int column = app::Position(field);
  // A field whose position lies outside the tab array gets no alignment and prints at the column's
  // start.
  if (column < 0 || column >= static_cast<int>(tabs.size())) return x0;
  const QString text = DecimalText(field, value);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return x0;
  // The integer part's width in the page font at the page's scale.
  const float integerWidth = static_cast<float>(page.TextWidth(text.left(point)));
  float& tab = tabs[static_cast<size_t>(column)];
  // Zero marks an unset tab, so the first value with a point fixes the tab at its own point and
  // prints where it is.
  if (tab == 0) {
    tab = x0 + integerWidth;
    return x0;
  }
  // Example: with the tab at 2.0 and an integer part 0.6 wide, the value starts at 1.4, so its
  // point falls on the tab.
  return tab - integerWidth;
}

}  // namespace vm::display
