#include "platform/db/statement.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

namespace vm::db {

Statement::Statement(sqlite3* db, const QString& sql, const Params& params) : db_(db) {
  QByteArray text = sql.toUtf8();
  int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st_, nullptr);
  if (rc != SQLITE_OK) fail(rc);
  if (st_ == nullptr) throw DbError(SQLITE_MISUSE, QStringLiteral("Empty statement"));
  int wanted = sqlite3_bind_parameter_count(st_);
  if (wanted != static_cast<int>(params.size()))
    throw DbError(SQLITE_RANGE, QStringLiteral("The statement expects %1 parameter(s), %2 given")
                                    .arg(wanted).arg(params.size()));
  for (int i = 0; i < wanted; ++i) {
    const Value& v = params[static_cast<size_t>(i)];
    switch (v.kind()) {
      case Value::Kind::Empty:
      case Value::Kind::Null:
        rc = sqlite3_bind_null(st_, i + 1);
        break;
      case Value::Kind::Number: {
        double d = v.number();
        if (std::floor(d) == d && std::fabs(d) < 9e15)
          rc = sqlite3_bind_int64(st_, i + 1, static_cast<sqlite3_int64>(d));
        else
          rc = sqlite3_bind_double(st_, i + 1, d);
        break;
      }
      case Value::Kind::Text: {
        QByteArray b = v.toString().toUtf8();
        rc = sqlite3_bind_text(st_, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) fail(rc);
  }
}

Statement::~Statement() { sqlite3_finalize(st_); }

void Statement::fail(int rc) const {
  throw DbError(rc, QString::fromUtf8(sqlite3_errmsg(db_)));
}

bool Statement::step() {
  int rc = sqlite3_step(st_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc);
}

QStringList Statement::columnNames() const {
  QStringList out;
  for (int i = 0, n = sqlite3_column_count(st_); i < n; ++i)
    out << QString::fromUtf8(sqlite3_column_name(st_, i));
  return out;
}

Value Statement::column(int i) const {
  switch (sqlite3_column_type(st_, i)) {
    case SQLITE_INTEGER:
      return Value(static_cast<double>(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(st_, i));
    case SQLITE_NULL:
      return Value::null();
    default:
      return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                     sqlite3_column_bytes(st_, i)));
  }
}

Recordset::Row Statement::row() const {
  int n = sqlite3_column_count(st_);
  Recordset::Row r;
  r.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r.push_back(column(i));
  return r;
}

}  // namespace vm::db
