#pragma once
// Test helpers over tables and grids: every row of a table as text (to tell whether anything
// changed), a click on a cell of a real grid, and an entry picked from a real combo box's list.
#include <QStringList>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

class QComboBox;
class QTableView;

namespace vm::test {

// Every row of the table in rowid order, its cells joined by "|" (Null as "<null>").
QStringList DumpTable(db::Database& db, const QString& table);
// Row `row` of a read recordset, its cells joined the same way.
QString RowText(const db::Recordset& rs, int row);

// Scrolls the cell into view, clicks it with the left button and lets the events run.
void ClickCell(QTableView* table, int row, int col);

// Opens the combo box's list and clicks the last entry whose caption starts with `start`
// (blanks at its ends aside); false when the list has none.
bool PickFromList(QComboBox* combo, const QString& start);

}  // namespace vm::test
