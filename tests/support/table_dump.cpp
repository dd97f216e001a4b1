#include "support/table_dump.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "platform/db/recordset.h"

namespace vm::test {

QStringList DumpTable(db::Database& db, const QString& table) {
  QStringList out;
  auto rs = db.query("SELECT * FROM " + db::quoteName(table) + " ORDER BY rowid");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList cells;
    for (const Value& v : rs->row()) cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
    out << cells.join('|');
  }
  return out;
}

void ClickCell(QTableView* table, int row, int col) {
  const QModelIndex at = table->model()->index(row, col);
  table->scrollTo(at);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(at).center());
  QApplication::processEvents();
}

}  // namespace vm::test
