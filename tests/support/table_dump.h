#pragma once
// Test helpers over tables and grids: every row of a table as text (to tell whether anything
// changed), and a click on a cell of a real grid.
#include <QStringList>

#include "platform/db/database.h"

class QTableView;

namespace vm::test {

// Every row of the table in rowid order, its cells joined by "|" (Null as "<null>").
QStringList DumpTable(db::Database& db, const QString& table);

// Scrolls the cell into view, clicks it with the left button and lets the events run.
void ClickCell(QTableView* table, int row, int col);

}  // namespace vm::test
