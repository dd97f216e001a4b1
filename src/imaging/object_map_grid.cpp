/*
 * Moves grey levels between the 41-square editing grid and ObjectMap values. A cell's level lives
 * only in its text. SetGridLevel writes the text and paints the cell, GridLevel reads it back,
 * GridMap gathers rows up to the last edited one, and ShowMapRow copies one map row in.
 */
#include "imaging/object_map_grid.h"

#include <algorithm>

#include "platform/colors.h"
#include "platform/forms/flex_grid.h"

namespace vm::imaging {

int NextGreyLevel(const QString& cellText, bool sevenLevels) {
  const QString t = cellText.trimmed();
  bool isNumber = false;
  const int v = t.toInt(&isNumber);
  // In two-level mode only text reading exactly 255 turns to 0; "", "abc" or "128" all turn to
  // 255.
  if (!sevenLevels) return isNumber && v == 255 ? 0 : 255;
  if (!isNumber) return 255;
  switch (v) {
    case 0: return 255;
    case 255: return 192;
    case 192:
    case 160:
    case 128:
    // Each of these steps down by 32: 192 gives 160, and so on down to 96, which gives 64.
    case 96: return v - 32;
    case 64: return 0;
    default: return 255;
  }
}

void SetGridLevel(forms::FlexGrid& grid, int row, int col, int v) {
  grid.setTextMatrix(row, col, QString::number(v));
  // The colour setters act on the current cell, so the grid moves to (row, col) and then returns,
  // leaving the user's selection where it was.
  const int keepRow = grid.row(), keepCol = grid.col();
  grid.setRow(row);
  grid.setCol(col);
  grid.setCellBackColor(RGB(v, v, v));
  grid.setCellForeColor(RGB(v, v, v));
  grid.setRow(keepRow);
  grid.setCol(keepCol);
}

int GridLevel(const forms::FlexGrid& grid, int row, int col) {
  bool ok = false;
  const int v = grid.textMatrix(row, col).trimmed().toInt(&ok);
  // Empty or non-numeric text reads as 0; "300" is clamped to 255 so it fits the uint8_t map.
  return ok ? std::clamp(v, 0, 255) : 0;
}

ObjectMap GridMap(const forms::FlexGrid& grid, int lastMapRow) {
  ObjectMap map(kEditorSide, kEditorSide);
  // A lastMapRow of -1, as after clearGrid, copies no rows and gives an all-black map.
  for (int r = 0; r < kEditorSide && r <= lastMapRow; ++r)
    for (int c = 0; c < kEditorSide; ++c) map.at(r, c) = static_cast<std::uint8_t>(GridLevel(grid, r, c));
  return map;
}

bool ShowMapRow(forms::FlexGrid& grid, const ObjectMap& map, int row) {
  bool bright = false;
  for (int c = 0; c < std::min(map.columns, kEditorSide); ++c) {
    const int v = map.at(row, c);
    if (v != 0) {
      SetGridLevel(grid, row, c, v);
      bright = true;
    } else {
      // A 0 sets only the text; the cell's colours stay as they were.
      grid.setTextMatrix(row, c, QStringLiteral("0"));
    }
  }
  return bright;
}

}  // namespace vm::imaging
