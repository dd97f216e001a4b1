#pragma once
// The columns of the printed prescription report: where a table column starts (ColumnX), how a
// cell of the surface table is written, and the decimal tabs that line up the decimal points of
// a column (AlignDecimal). Page positions are in the printer's user scale that DrawRx sets
// while printing (x to the right, y down the page).
#include <QString>
#include <array>

namespace vm {
class Surface;
}

namespace vm::display {

// One tab per table column 0 to 12: the page x of the column's decimal point, 0 while unset.
using DecimalTabArray = std::array<float, 13>;

// The x of table column 1 to 12 of a table that starts at `left` and is `width` wide; any other
// column gives 0. Taken in Single precision. Column 11 (the distance) lies left of column 10
// (the tilt): on paper the distance comes before the tilt.
float ColumnX(int column, float left, float width);

// The text whose decimal point AlignDecimal lines up in column 1 to 12: the value itself in
// columns 1 to 3, else the value in the column's number format ("#,##0.000"; "0.#####0" for the
// eccentricity; "0.000000E+00" for BVal, CVal and DVal).
QString DecimalText(int column, const QString& value);

// The cell of the surface table in column 1 to 12 for the trimmed field text t of a row whose
// surface type is `type`. Empty and Null fields come as "" and print as blanks or nothing.
QString SurfaceCellText(int column, const QString& t, const QString& type);

// The x at which a value in `column` (0 to 12) is printed so that the decimal points of the
// column line up, given that the page's CurrentX is the column's start. The first value with a
// decimal point sets the column's tab where its own point falls; later values start that far
// left of the tab which their integer part needs. A value without a point starts at the
// column's start and leaves the tab alone. Widths come from the page font's metrics at the
// page's scale: nothing is printed. Leaves the page's text colour black.
float AlignDecimal(Surface& page, DecimalTabArray& tabs, int column, const QString& value);

}  // namespace vm::display
