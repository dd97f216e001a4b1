#pragma once
// The editing grid of the object-map window: 41 x 41 cells, one per map pixel. A cell holds its
// grey level as text (empty for a cell never set, which counts as 0) and shows it as its
// background and text colour, so the number itself is not seen.
#include <QString>
#include <cstdint>

#include "imaging/object_map.h"

namespace vm::forms {
class FlexGrid;
}

namespace vm::imaging {

inline constexpr int kEditorSide = 41;

// The level a click gives a cell that holds text. Two levels: 255 becomes 0, anything else
// 255. Seven levels cycle 0 -> 255 -> 192 -> 160 -> 128 -> 96 -> 64 -> 0; any other text (an
// empty cell too) becomes 255.
int NextGreyLevel(const QString& cellText, bool sevenLevels);

// Sets cell (row, col) to level v: its text and both its colours.
void SetGridLevel(forms::FlexGrid& grid, int row, int col, int v);

// The grey level a cell's text stands for: its number, 0 for an empty or blank cell.
int GridLevel(const forms::FlexGrid& grid, int row, int col);

// The map the grid holds, kEditorSide square: rows 0 to lastMapRow from the grid, every row
// below it black (the rows below the last edited one were never set).
ObjectMap GridMap(const forms::FlexGrid& grid, int lastMapRow);

// Shows row `row` of map in the grid's row of that number (the first kEditorSide fields of
// it): every cell's text is its level, and a level other than 0 also colours the cell.
// Returns whether the row has a level other than 0.
bool ShowMapRow(forms::FlexGrid& grid, const ObjectMap& map, int row);

}  // namespace vm::imaging
