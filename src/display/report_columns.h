#pragma once
// The columns of the printed prescription report: where a table column starts (ColumnX), how a
// cell of the surface table is written, and the decimal tabs that line up the decimal points of
// a column (AlignDecimal). Page positions are in the printer's user scale that DrawRx sets
// while printing (x to the right, y down the page).
#include <QString>
#include <array>

#include "app/table_columns.h"

namespace vm {
class Surface;
}

namespace vm::display {

// The surface table's columns are the fields it prints, Surf to YDist, in table order (the order
// in which each row is printed). One tab per field RxName to YDist, at the field's position: the
// page x of the column's decimal point, 0 while unset.
using DecimalTabArray = std::array<float, app::Position(SurfaceField::YDist) + 1>;
inline constexpr SurfaceField kReportColumns[] = {
    SurfaceField::Surf, SurfaceField::Type,  SurfaceField::Medium, SurfaceField::Diameter,
    SurfaceField::RofC, SurfaceField::Ecc,   SurfaceField::BVal,   SurfaceField::CVal,
    SurfaceField::DVal, SurfaceField::mAxis, SurfaceField::XDist,  SurfaceField::YDist};

// The x of the table column of a field Surf to YDist, in a table that starts at `left` and is
// `width` wide; any other field gives 0. Taken in Single precision. The distance (XDist) lies
// left of the tilt (mAxis): on paper the distance comes before the tilt.
float ColumnX(SurfaceField column, float left, float width);

// The text whose decimal point AlignDecimal lines up in a column: the value itself in Surf, Type
// and Medium, else the value in the column's number format ("#,##0.000"; "0.#####0" for the
// eccentricity; "0.000000E+00" for BVal, CVal and DVal). Any other number whose text would be
// wider than 16 characters is written "0.000E+00" (in the cell as well).
QString DecimalText(SurfaceField column, const QString& value);

// The cell of the surface table in the column of a field Surf to YDist for the trimmed field text
// t of a row whose surface type is `type`. Empty and Null fields come as "" and print as blanks
// or nothing.
QString SurfaceCellText(SurfaceField column, const QString& t, const QString& type);

// The x at which a value in `column` (RxName to YDist) is printed so that the decimal points of
// the column line up, given that the page's CurrentX is the column's start. The first value with a
// decimal point sets the column's tab where its own point falls; later values start that far
// left of the tab which their integer part needs. A value without a point starts at the
// column's start and leaves the tab alone. Widths come from the page font's metrics at the
// page's scale: nothing is printed. Leaves the page's text colour black.
float AlignDecimal(Surface& page, DecimalTabArray& tabs, SurfaceField column, const QString& value);

}  // namespace vm::display
