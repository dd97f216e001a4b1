/*
 * Wraps a prepared SQLite statement: compile, bind Values, step, and read columns as Values or as
 * Cells. Cells point straight at SQLite's memory. A StatementCache passed in keeps up to kMaxKept
 * prepared statements by SQL text. lend hands out a kept statement unless it is already lent, and
 * keep stores a newly prepared one marked as lent. A Statement's Release deleter gives a cached
 * statement back, reset and with its bindings cleared, or finalizes one that is not cached. Every
 * failure code from SQLite is turned into a DbError carrying the connection's message.
 */
#include "platform/db/statement.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "platform/db/error_kind.h"

namespace vm::db {

// The program's error codes equal SQLite's, so a code from SQLite can be handed on as it is.
static_assert(kErrError == SQLITE_ERROR && kErrCantOpen == SQLITE_CANTOPEN &&
              kErrConstraint == SQLITE_CONSTRAINT &&
              kErrMisuse == SQLITE_MISUSE && kErrRange == SQLITE_RANGE &&
              kErrNotADb == SQLITE_NOTADB);

// ---- StatementCache ----

StatementCache::~StatementCache() {
  for (const auto& [sql, e] : kept_) sqlite3_finalize(e.st);
}

StatementCache::Entry* StatementCache::lend(const QString& sql) {
  Entry* e = nullptr;
  // The fast path matches the same string data by address, and the length check guards it.
  // Otherwise the lookup compares the text itself.
  if (const auto at = byAddress_.find(sql.constData()); at != byAddress_.end() && at->second.first == sql.size()) {
    e = at->second.second;
  } else {
    const auto it = kept_.find(sql);
    if (it == kept_.end()) return nullptr;
    e = &it->second;
  }
  // A statement already lent returns null, so a second user of the same text compiles a copy of
  // its own.
  if (e->lent) return nullptr;
  e->lent = true;
  return e;
}

StatementCache::Entry* StatementCache::keep(const QString& sql, sqlite3_stmt* st, const Footprint& footprint) {
  // A duplicate text is refused, so the copy compiled while the kept one was lent is finalized
  // after its use.
  if (kept_.size() >= kMaxKept || kept_.count(sql)) return nullptr;
  const auto it = kept_.emplace(sql, Entry{st, true, footprint}).first;
  byAddress_[it->first.constData()] = {it->first.size(), &it->second};
  return &it->second;
}

void StatementCache::giveBack(Entry* e) {
  sqlite3_reset(e->st);
  // Resetting and clearing the bindings gives the next borrower a statement with no state or
  // values left from this use.
  sqlite3_clear_bindings(e->st);
  e->lent = false;
}

// ---- Statement ----

void Statement::Release::operator()(sqlite3_stmt* st) const {
  if (entry)
    cache->giveBack(entry);
  else
    sqlite3_finalize(st);
}

Statement::Statement(sqlite3* db, const QString& sql, const Params& params, StatementCache* cache)
    : db_(db), st_(nullptr, Release(nullptr)) {
  compile(sql, cache);
  bind(params);
}

Statement::Statement(sqlite3* db, const QString& sql, StatementCache* cache)
    : db_(db), st_(nullptr, Release(nullptr)) {
  compile(sql, cache);
}

void Statement::compile(const QString& sql, StatementCache* cache) {
  if (cache) {
    if (StatementCache::Entry* kept = cache->lend(sql)) {
      footprint_ = kept->footprint;
      // The lent statement's stored footprint is copied, so a cached use yields the same footprint
      // as a fresh compile.
      st_ = std::unique_ptr<sqlite3_stmt, Release>(kept->st, Release{cache, kept});
      return;
    }
  }
  sqlite3_stmt* raw = nullptr;
  QByteArray text = sql.toUtf8();
  int rc = SQLITE_OK;
  {
    // The collector exists only while the prepare call runs, and footprint_ receives what it
    // gathers then.
    FootprintCollector collect(&footprint_);
    rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &raw, nullptr);
  }
  if (rc != SQLITE_OK) {
    sqlite3_finalize(raw);
    fail(rc);
  }
  // SQLite reports OK with no statement for text holding only whitespace or comments.
  if (raw == nullptr) throw DbError(SQLITE_MISUSE, QStringLiteral("Empty statement"));
  // Kept when the cache has room and holds no statement of this text yet (a lent one's twin
  // is finalized after its use).
  StatementCache::Entry* kept = cache ? cache->keep(sql, raw, footprint_) : nullptr;
  st_ = std::unique_ptr<sqlite3_stmt, Release>(raw, Release{cache, kept});
}

Statement::~Statement() = default;

void Statement::bind(const Params& params) {
  sqlite3_stmt* st = st_.get();
  const int wanted = sqlite3_bind_parameter_count(st);
  // The count must match exactly; SQLite numbers parameters from 1, so params[i] is bound at i +
  // 1.
  if (wanted != static_cast<int>(params.size()))
    throw DbError(SQLITE_RANGE, QStringLiteral("The statement expects %1 parameter(s), %2 given")
                                    .arg(wanted).arg(params.size()));
  for (int i = 0; i < wanted; ++i) {
    const Value& v = params[static_cast<size_t>(i)];
    int rc = SQLITE_OK;
    switch (v.kind()) {
      case Value::Kind::Empty:
      case Value::Kind::Null:
        rc = sqlite3_bind_null(st, i + 1);
        break;
      case Value::Kind::Number: {
        double d = v.number();
        // SQLite would keep an Infinity and turn a NaN into Null: neither is a value of the
        // program's. What lets one through is a fault of the program; the statement does not run.
        if (!std::isfinite(d))
          throw DbError(SQLITE_MISMATCH, QStringLiteral("A number that is not finite (%1) cannot be stored.")
                                             .arg(v.toString()));
        // An integral number below 9e15, and so below 2^53, converts exactly, so 3.0 binds as the
        // integer 3. 2.5 and 1e16 bind as doubles.
        if (std::floor(d) == d && std::fabs(d) < 9e15)
          rc = sqlite3_bind_int64(st, i + 1, static_cast<sqlite3_int64>(d));
        else
          rc = sqlite3_bind_double(st, i + 1, d);
        break;
      }
      case Value::Kind::Text: {
        QByteArray b = v.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, since b is freed at the end of this case.
        rc = sqlite3_bind_text(st, i + 1, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
      }
    }
    if (rc != SQLITE_OK) fail(rc);
  }
}

void Statement::bindDouble(int position, double v) {
  // A NaN is stored as Null: SQLite's own rule.
  if (int rc = sqlite3_bind_double(st_.get(), position, v); rc != SQLITE_OK) fail(rc);
}

void Statement::bindNull(int position) {
  if (int rc = sqlite3_bind_null(st_.get(), position); rc != SQLITE_OK) fail(rc);
}

void Statement::bindInteger(int position, int64_t v) {
  if (int rc = sqlite3_bind_int64(st_.get(), position, v); rc != SQLITE_OK) fail(rc);
}

void Statement::bindText(int position, const QString& text) {
  const QByteArray b = text.toUtf8();
  if (int rc = sqlite3_bind_text(st_.get(), position, b.constData(), static_cast<int>(b.size()),
                                 SQLITE_TRANSIENT);
      rc != SQLITE_OK)
    fail(rc);
}

int Statement::run() {
  while (step()) {
  }
  // sqlite3_changes gives the rows changed by the connection's latest INSERT, UPDATE or DELETE, so
  // after a SELECT it still reports an earlier statement's count.
  return sqlite3_changes(db_);
}

void Statement::reset() { sqlite3_reset(st_.get()); }

int Statement::columnCount() const { return sqlite3_column_count(st_.get()); }

DbError ConnectionError(sqlite3* db, int rc) {
  return DbError(rc, QString::fromUtf8(sqlite3_errmsg(db)), KindOf(rc, sqlite3_system_errno(db)));
}

void Statement::fail(int rc) const { throw ConnectionError(db_, rc); }

bool Statement::step() {
  int rc = sqlite3_step(st_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // fail always throws, so control never passes this line without a value.
  fail(rc);
}

QStringList Statement::columnNames() const {
  QStringList out;
  for (int i = 0, n = sqlite3_column_count(st_.get()); i < n; ++i)
    out << QString::fromUtf8(sqlite3_column_name(st_.get(), i));
  return out;
}

Value Statement::column(int i) const {
  // One call for the field; its type and content are then read from the value itself (the
  // connection is used by one thread, so the value may be read as it stands).
  sqlite3_value* v = sqlite3_column_value(st_.get(), i);
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      // Integers become doubles, so one beyond 2^53 in magnitude is rounded.
      return Value(static_cast<double>(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
      return Value(sqlite3_value_double(v));
    case SQLITE_NULL:
      return Value::null();
    default:
      // Text and blob values both arrive here. The text is fetched before its byte count, the
      // order SQLite requires for the length to match.
      return Value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                     sqlite3_value_bytes(v)));
  }
}

namespace {

Statement::Cell CellOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
      return {Value::Kind::Number, static_cast<double>(sqlite3_value_int64(v)), {}};
    case SQLITE_FLOAT:
      return {Value::Kind::Number, sqlite3_value_double(v), {}};
    case SQLITE_NULL:
      return {};
    default: {
      const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
      // The view points into SQLite's own buffer and is valid only until the statement steps,
      // resets or is finalized.
      return {Value::Kind::Text, 0, std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(v)))};
    }
  }
}

}  // namespace

Statement::Cell Statement::cell(int i) const { return CellOf(sqlite3_column_value(st_.get(), i)); }

void Statement::cells(std::span<const int> columns, Cell* out) const {
  sqlite3_stmt* st = st_.get();
  // A negative column index yields an empty Cell. out must have room for columns.size() cells.
  for (const int c : columns) *out++ = c < 0 ? Cell{} : CellOf(sqlite3_column_value(st, c));
}

Recordset::Row Statement::row() const {
  int n = sqlite3_column_count(st_.get());
  Recordset::Row r;
  r.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) r.push_back(column(i));
  return r;
}

}  // namespace vm::db
