// The prescription list's typed filter on arbitrary text. A filter the grammar accepts must give,
// inside the list's own statement, exactly one statement that SQLite prepares, with nothing
// after it, that only reads, that touches no table but [Rx] and calls no function but LIKE, and
// that has one bound value for each of its parameters. A refused filter must say why.
#include <sqlite3.h>

#include <QFile>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/listing_filter.h"

namespace {

// A property that fails names itself before the abort that libFuzzer reports.
void require(bool holds, int line = __builtin_LINE()) {
  if (holds) return;
  std::fprintf(stderr, "%s:%d: the property does not hold\n", __FILE__, line);
  std::abort();
}

// Only reading [Rx] and the LIKE behind the grammar's LIKE are allowed (and length(), which the
// list's own author rule calls, when allowLength is set); anything else makes the statement
// fail to prepare.
bool allowLength = false;
int OnlyReadRx(void*, int action, const char* a, const char* b, const char*, const char*) {
  switch (action) {
    case SQLITE_SELECT: return SQLITE_OK;
    case SQLITE_READ: return a && std::strcmp(a, "Rx") == 0 ? SQLITE_OK : SQLITE_DENY;  // a: table
    case SQLITE_FUNCTION:  // b: function
      return b && (std::strcmp(b, "like") == 0 || (allowLength && std::strcmp(b, "length") == 0)) ? SQLITE_OK
                                                                                                   : SQLITE_DENY;
    default: return SQLITE_DENY;
  }
}

// An in-memory database with the lens tables of the delivered data file and one prescription,
// so that a prepared filter is also run over a row.
sqlite3* Database() {
  static sqlite3* db = [] {
    sqlite3* d = nullptr;
    require(sqlite3_open(":memory:", &d) == SQLITE_OK);
    QFile schema(QStringLiteral(VELMORA_LENS_TABLES_SQL));
    require(schema.open(QIODevice::ReadOnly));
    require(sqlite3_exec(d, schema.readAll().constData(), nullptr, nullptr, nullptr) == SQLITE_OK);
    require(sqlite3_exec(d,
                         "INSERT INTO [Rx] (RxName, Description, [Design FL], [Dia(1)], Units, [Design nm], "
                         "[Object Dist]) VALUES ('Cooke Triplet', 'f/4.5 triplet', 100, 25, 'mm', 587.6, '-INF')",
                         nullptr, nullptr, nullptr) == SQLITE_OK);
    require(sqlite3_set_authorizer(d, OnlyReadRx, nullptr) == SQLITE_OK);
    return d;
  }();
  return db;
}

void Bind(sqlite3_stmt* st, int position, const vm::Value& v) {
  if (v.isNumber()) {
    require(sqlite3_bind_double(st, position, v.number()) == SQLITE_OK);
  } else if (v.isText()) {
    const QByteArray text = v.toString().toUtf8();
    require(sqlite3_bind_text(st, position, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT) ==
            SQLITE_OK);
  } else {
    std::abort();  // the grammar binds numbers and texts only
  }
}

// One statement that SQLite prepares, with nothing after it, that only reads, with a bound
// value for each parameter; run to its end.
void Run(const vm::catalogue::SqlCondition& where) {
  const QByteArray sql = vm::catalogue::SelectRx(where, QString()).toUtf8();
  sqlite3* db = Database();
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  require(sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &st, &tail) == SQLITE_OK);
  require(st != nullptr);
  require(tail == sql.constData() + sql.size());  // nothing after the one statement
  require(sqlite3_stmt_readonly(st) != 0);
  require(sqlite3_bind_parameter_count(st) == static_cast<int>(where.params.size()));
  for (std::size_t i = 0; i < where.params.size(); ++i) Bind(st, static_cast<int>(i) + 1, where.params[i]);
  int rc = SQLITE_ROW;
  while (rc == SQLITE_ROW) rc = sqlite3_step(st);
  // Running may fail only as LIKE does on a pattern beyond its limits, never as a misuse.
  require(rc == SQLITE_DONE || rc == SQLITE_ERROR);
  sqlite3_finalize(st);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vm::catalogue;
  const QString typed = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ParsedFilter parsed = ParseListingFilter(typed);
  if (!parsed.ok) {
    require(!parsed.refusal.isEmpty());
    return 0;
  }
  require(!parsed.condition.isEmpty());
  // The filter alone, then as the list applies it: after the author rule, in parentheses.
  allowLength = false;
  Run(parsed.condition);
  allowLength = true;
  Run(AllOf({ListingAuthorCondition(QStringLiteral("Someone")), parsed.condition}));
  return 0;
}
