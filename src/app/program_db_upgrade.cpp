#include "app/program_db_upgrade.h"

#include <QRegularExpression>

#include "platform/db/recordset.h"

namespace vm::app {

namespace {

const QRegularExpression& OldNumberCheck() {
  static const QRegularExpression re(
      QStringLiteral(R"(typeof\(([^()]*)\)\s+IN\s*\(\s*'integer'\s*,\s*'real'\s*,\s*'null'\s*\))"),
      QRegularExpression::CaseInsensitiveOption);
  return re;
}

// The definition under another name: everything before the column list is replaced.
QString Renamed(const QString& createTableSql, const QString& name) {
  const qsizetype open = createTableSql.indexOf(QLatin1Char('('));
  return QStringLiteral("CREATE TABLE %1 ").arg(db::quoteName(name)) + createTableSql.mid(open);
}

// SQLite's own procedure for a changed table definition: a new table under the new definition,
// the rows copied, the old table dropped and the new one renamed, its indexes and triggers made
// again. The caller holds the transaction.
void Rebuild(db::Database& db, const QString& table, const QString& newSql) {
  enum : int { kSql };  // the statement's one column
  auto extras = db.query(QStringLiteral("SELECT sql FROM main.sqlite_schema WHERE tbl_name = ? AND "
                                        "type IN ('index', 'trigger') AND sql IS NOT NULL"),
                         {table});
  const QString scratch = table + QStringLiteral(" upgraded");
  db.execute(Renamed(newSql, scratch));
  db.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM main.%2")
                 .arg(db::quoteName(scratch), db::quoteName(table)));
  db.execute(QStringLiteral("DROP TABLE main.%1").arg(db::quoteName(table)));
  db.execute(QStringLiteral("ALTER TABLE main.%1 RENAME TO %2")
                 .arg(db::quoteName(scratch), db::quoteName(table)));
  for (extras->moveFirst(); !extras->eof(); extras->moveNext()) db.execute(extras->value(kSql).toString());
}

}  // namespace

QString WithCheapNumberChecks(const QString& createTableSql) {
  QString out = createTableSql;
  out.replace(OldNumberCheck(), QStringLiteral("typeof(\\1) NOT IN ('text', 'blob')"));
  return out;
}

QStringList UpgradeProgramDb(db::Database& db) {
  enum : int { kName, kSql };  // the statement's columns, in the order it selects them
  auto tables = db.query(QStringLiteral(
      "SELECT name, sql FROM main.sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
  QStringList rebuilt;
  std::vector<std::pair<QString, QString>> pending;
  for (tables->moveFirst(); !tables->eof(); tables->moveNext()) {
    const QString sql = tables->value(kSql).toString();
    const QString cheap = WithCheapNumberChecks(sql);
    if (cheap != sql) pending.emplace_back(tables->value(kName).toString(), cheap);
  }
  if (pending.empty()) return rebuilt;
  db::Transaction tx(db);
  for (const auto& [table, sql] : pending) {
    Rebuild(db, table, sql);
    rebuilt << table;
  }
  tx.commit();
  return rebuilt;
}

}  // namespace vm::app
