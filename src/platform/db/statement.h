#pragma once
// A prepared statement with its parameters bound. It is released on every path, also when
// binding fails in its constructor: compiled once and finalized, or taken from the
// connection's StatementCache and given back reset.
//
// Database::prepare hands one out unbound, for code that runs the same statement many times
// in a row (the trace's write-back): it binds typed values by position, runs, resets and binds
// again, with no Value list and no lookup by text in between.
#include <QStringList>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>

#include "platform/db/database.h"
#include "platform/db/footprint.h"
#include "platform/db/recordset.h"

struct sqlite3_stmt;

namespace vm::db {

// The error the connection reports for rc, its message and its kind, the file system's errno
// included where the engine failed over it (an I/O error).
DbError ConnectionError(sqlite3* db, int rc);

// Compiled statements kept by SQL text for the next call (Reuse::Yes). A statement is lent to
// one Statement at a time; a second user of the same text while it is lent compiles its own.
class StatementCache {
 public:
  struct Entry {
    sqlite3_stmt* st = nullptr;
    bool lent = false;
    Footprint footprint;
  };

  StatementCache() = default;
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The kept statement for sql, reset, with what it reads and writes, marked lent; or nullptr
  // when it is lent out (or none is kept yet).
  Entry* lend(const QString& sql);
  // A freshly compiled one, lent from now on; nullptr when the cache is full or holds the text
  // already (the caller then finalizes its statement itself).
  Entry* keep(const QString& sql, sqlite3_stmt* st, const Footprint& footprint);
  void giveBack(Entry* e);  // resets it and clears its bindings

 private:
  static constexpr size_t kMaxKept = 64;
  std::unordered_map<QString, Entry> kept_;  // a node's address stays while it is kept
  // The same entries by the address of their text's characters: the program's statements are
  // fixed texts made once, found again without hashing a text of some hundred characters. A
  // text kept here keeps its characters alive, so no other text can have that address.
  std::unordered_map<const QChar*, std::pair<qsizetype, Entry*>> byAddress_;
};

class Statement {
 public:
  // Compiles sql (or borrows it from cache when given) and binds params. Throws DbError; the
  // statement is released before the error leaves.
  Statement(sqlite3* db, const QString& sql, const Params& params, StatementCache* cache = nullptr);
  // Compiled (or borrowed) with every parameter unbound (Null).
  Statement(sqlite3* db, const QString& sql, StatementCache* cache);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement(Statement&&) noexcept = default;
  Statement& operator=(Statement&&) noexcept = default;

  // Typed binding by position (1 = the first marker); a NaN goes in as Null. Throw DbError.
  void bindDouble(int position, double v);
  void bindInteger(int position, int64_t v);
  void bindText(int position, const QString& text);
  void bindNull(int position);

  bool step();  // true while a row is ready; throws DbError on failure
  // Runs to the end; the rows an INSERT, UPDATE or DELETE changed.
  int run();
  // Back to the start for the next run; the bindings stay.
  void reset();

  // What the statement reads and writes (footprint.h).
  const Footprint& footprint() const { return footprint_; }

  int columnCount() const;
  QStringList columnNames() const;
  Value column(int i) const;
  // A field of the current row as SQLite holds it, with no Value made of it: its kind (never
  // Empty), its number, or a text's UTF-8 bytes, valid until the statement steps or resets.
  struct Cell {
    Value::Kind kind = Value::Kind::Null;
    double number = 0;
    std::string_view text;
  };
  Cell cell(int i) const;
  // The fields of several columns of the current row (a column of -1 reads as Null) into out,
  // which has room for them.
  void cells(std::span<const int> columns, Cell* out) const;
  Recordset::Row row() const;

 private:
  // Finalizes a statement of its own, or gives a borrowed one back to the cache.
  struct Release {
    Release(StatementCache* c = nullptr, StatementCache::Entry* e = nullptr) : cache(c), entry(e) {}
    void operator()(sqlite3_stmt* st) const;
    StatementCache* cache;
    StatementCache::Entry* entry;
  };
  [[noreturn]] void fail(int rc) const;
  void bind(const Params& params);
  void compile(const QString& sql, StatementCache* cache);
  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Release> st_;
  Footprint footprint_;
};

}  // namespace vm::db
