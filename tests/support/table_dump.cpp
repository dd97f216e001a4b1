/*
 * Text forms of tables and recordsets, each row its cells joined by '|' with NULL shown as
 * "<null>", and mouse-driven helpers that click a table cell or pick a combo-box item.
 */
#include "support/table_dump.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include "platform/db/recordset.h"

namespace vm::test {

QStringList DumpTable(db::Database& db, const QString& table) {
  QStringList out;
  // Ordered by rowid so that dumps of the same rows compare equal.
  auto rs = db.query("SELECT * FROM " + db::quoteName(table) + " ORDER BY rowid");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList cells;
    // "<null>" keeps a NULL apart from an empty text.
    for (const Value& v : rs->row()) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    out << cells.join('|');
  }
  return out;
}

QString RowText(const db::Recordset& rs, int row) {
  QStringList cells;
  for (int c = 0; c < rs.fieldCount(); ++c) {
    const Value v = rs.valueAt(row, c);
    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
  }
  return cells.join('|');
}

void ClickCell(QTableView* table, int row, int col) {
  const QModelIndex at = table->model()->index(row, col);
  // Scrolled into view first, so that the cell's visual rectangle lies inside the viewport.
  table->scrollTo(at);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
  QApplication::processEvents();
}

bool PickFromList(QComboBox* combo, const QString& start) {
  int index = -1;
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemText(i).trimmed().startsWith(start)) index = i;
  // With no match the popup is never opened.
  if (index < 0) return false;
  combo->showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = combo->view();
  const QModelIndex at = view->model()->index(index, 0);
  view->scrollTo(at);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
  // The click's effects are let through several rounds of the event loop before returning.
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  return true;
}

}  // namespace vm::test
