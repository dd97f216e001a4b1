#pragma once
// How a widget looks to a person: the darkest grey of its picture, which for a control with a
// caption or text is the grey of its letters (a disabled control draws them lighter).
#include <QStringList>
#include <QWidget>

class QTableView;

namespace vm::test {

// The darkest grey level (0 black to 255 white) of the widget's picture as it shows now.
int DarkestGrey(QWidget* w);

// The captions of the table's shown columns whose head is too narrow for the whole caption in the
// head's font, with the style's margin on either side: what a person sees cut off.
QStringList HeadsCutOff(QTableView* table);

// The texts of the table's cells in column `col` that their column is too narrow for, in the
// table's font with the item's text margin on either side and the grid line beside the cell.
QStringList CellsCutOff(QTableView* table, int col);

}  // namespace vm::test
