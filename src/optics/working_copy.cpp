#include "optics/working_copy.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/table_columns.h"
#include "optics/special_medium_text.h"
#include "optics/surface_type_text.h"
#include "optics/trace_state.h"
#include "platform/db/statement.h"

namespace vm::optics {

namespace {

// An index column: Null (or Empty) stays "missing".
double IndexValue(const Value& v, double whenMissing) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && !v.isEmpty() ? d : whenMissing;
}

// A numeric field as the trace reads it: what is no number reads as 0.
double Number(const Value& v) { return v.toDouble(); }

}  // namespace

const WorkingRow* WorkingCopy::surface(int s) const {
  for (const WorkingRow& r : rows) {
    bool ok = false;
    if (r.Surf.toDouble(&ok) == s && ok && !r.Surf.isEmpty()) return &r;
  }
  return nullptr;
}

namespace {

const QString kHeldKey = QStringLiteral("ray columns of [Rx Detail Temp]");

// The fields of a WorkingRow after RxName..Nblue: the ray columns, in engine::RayColumn order.
constexpr int kRowFields = 17;
constexpr Value WorkingRow::*kRowMembers[kRowFields] = {
    &WorkingRow::RxName, &WorkingRow::Surf,  &WorkingRow::Type,   &WorkingRow::Medium,
    &WorkingRow::Diameter, &WorkingRow::R_of_C, &WorkingRow::Ecc, &WorkingRow::BVal,
    &WorkingRow::CVal,   &WorkingRow::DVal,  &WorkingRow::mAxis,  &WorkingRow::XDist,
    &WorkingRow::YDist,  &WorkingRow::N,     &WorkingRow::No,     &WorkingRow::Nred,
    &WorkingRow::Nblue};
constexpr const char* kRowFieldNames[kRowFields] = {
    "RxName", "Surf", "Type", "Medium", "Diameter", "R_of_C", "Ecc", "BVal", "CVal",
    "DVal",   "mAxis", "XDist", "YDist", "N", "No", "Nred", "Nblue"};
constexpr int kFieldCount = kRowFields + engine::kRayColumnCount;

QString FieldName(int f) {
  return f < kRowFields ? QString::fromLatin1(kRowFieldNames[f]) : app::kRayColumns[f - kRowFields];
}

// The texts of one field down the rows: a prescription's name on every row, a few surface
// types and media. Each text that differs from the row before is made once.
struct FieldTexts {
  std::string bytes;
  Value text;
};

Value FieldValue(const db::Statement::Cell& c, FieldTexts& last) {
  switch (c.kind) {
    case Value::Kind::Number: return Value(c.number);
    case Value::Kind::Text:
      if (!last.text.isText() || std::string_view(last.bytes) != c.text) {
        last.bytes.assign(c.text);
        last.text = Value(QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size())));
      }
      return last.text;
    default: return Value::null();
  }
}

// A ray column's number: Null as kNullRay (text, which the table's type check refuses, as the
// number it reads as).
double RayNumber(const db::Statement::Cell& c) {
  switch (c.kind) {
    case Value::Kind::Number: return c.number;
    case Value::Kind::Text: {
      bool ok = false;
      const double d = Value(QString::fromUtf8(c.text.data(), static_cast<qsizetype>(c.text.size()))).toDouble(&ok);
      return ok ? d : kNullRay;
    }
    default: return kNullRay;
  }
}

constexpr unsigned kAllFamilies = (1u << engine::kFamilyCount) - 1;

// The writes held back, newest first.
using HeldWrites = std::vector<const HeldRayColumns*>;

// A row's ray columns that a write held back: the values of the newest write that holds each
// family. Returns the families set.
unsigned SetHeldColumns(const HeldWrites& held, WorkingRow& row) {
  const int s = SurfaceNumberOf(row);
  if (s == 0) return 0;
  unsigned set = 0;
  for (const HeldRayColumns* h : held) {
    const HeldRayColumns::Row& r = h->rows[static_cast<size_t>(s)];
    const unsigned families = r.families & ~set;
    if (!families) continue;
    if (families == kAllFamilies) {  // the usual case: one write held, of every family
      row.ray = r.value;
      return kAllFamilies;
    }
    ForEachColumnOf(families, [&](engine::RayColumn c) { row.ray[c] = r.value[c]; });
    set |= families;
  }
  return set;
}

// Every row of the statement into copy, reusing its rows; column[f] is the statement's column
// of field f, -1 for a field the table does not have (read as Null). The ray columns held back
// take the place of the stored ones, which are not read.
void ReadRows(db::Statement& st, const std::array<int, kFieldCount>& column, const HeldWrites& held,
              WorkingCopy& copy) {
  std::array<FieldTexts, kRowFields> texts;
  std::array<db::Statement::Cell, kFieldCount> cells;
  size_t n = 0;
  while (st.step()) {
    if (n == copy.rows.size()) copy.rows.emplace_back();
    WorkingRow& row = copy.rows[n++];
    st.cells(std::span(column.data(), kRowFields), cells.data());
    for (size_t f = 0; f < kRowFields; ++f) row.*kRowMembers[f] = FieldValue(cells[f], texts[f]);
    const unsigned families = held.empty() ? 0 : SetHeldColumns(held, row);
    if (families == kAllFamilies) continue;
    st.cells(std::span(column.data() + kRowFields, engine::kRayColumnCount), cells.data() + kRowFields);
    for (const engine::RayColumnRow& c : engine::kRayColumns)
      if (!(families & (1u << engine::FamilyOf(c.column))))
        row.ray[c.column] = RayNumber(cells[kRowFields + engine::ColumnIndex(c.column)]);
  }
  copy.rows.resize(n);
}

}  // namespace

WorkingCopy ReadWorkingCopy(db::Database& db) {
  WorkingCopy copy;
  ReadWorkingCopyInto(db, copy);
  return copy;
}

void ReadWorkingCopyInto(db::Database& db, WorkingCopy& copy) {
  // Ordered by Surf: every reader takes the rows in surface order, and an edit that inserts a
  // surface may leave the table's own order otherwise. The fields are selected by name, in
  // the order of the row, from the kept statement.
  static const QString sql = [] {
    QStringList fields;
    // Brackets: a double-quoted name the table lacks would read as a text literal instead.
    for (int f = 0; f < kFieldCount; ++f) fields << QLatin1Char('[') + FieldName(f) + QLatin1Char(']');
    return QStringLiteral("SELECT %1 FROM [Rx Detail Temp] ORDER BY [Surf]").arg(fields.join(", "));
  }();
  std::array<int, kFieldCount> column{};
  std::optional<db::Statement> st;
  // The stored rows; the ray columns held back are laid over them below.
  try {
    st.emplace(db.prepare(sql, db::Reuse::Yes, db::Deferred::Behind));
    for (int f = 0; f < kFieldCount; ++f) column[static_cast<size_t>(f)] = f;
  } catch (const db::DbError&) {
    // A table that lacks some field: the others are found by name, the missing ones read as
    // Null.
    st.emplace(db.prepare(QStringLiteral("SELECT * FROM [Rx Detail Temp] ORDER BY [Surf]"), db::Reuse::No,
                          db::Deferred::Behind));
    const QStringList names = st->columnNames();
    for (int f = 0; f < kFieldCount; ++f) {
      column[static_cast<size_t>(f)] = -1;
      for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(FieldName(f), Qt::CaseInsensitive) == 0) column[static_cast<size_t>(f)] = i;
    }
  }
  // Held at several nesting levels, oldest first: the newest holds what a later write makes.
  const auto deferred = db.allDeferred(kHeldKey);
  HeldWrites held;
  for (auto it = deferred.rbegin(); it != deferred.rend(); ++it) held.push_back(static_cast<const HeldRayColumns*>(it->get()));
  ReadRows(*st, column, held, copy);
}

// ---- Ray columns held back ----

namespace {

// The row update of the families in mask: their columns, then the surface number. One text per
// mask, made once; the connection keeps its compiled statement (a full trace uses one or two).
const QString& RowUpdateSql(unsigned mask) {
  static std::array<QString, 1u << engine::kFamilyCount> texts;
  QString& sql = texts[mask];
  if (sql.isEmpty()) {
    QStringList sets;
    ForEachColumnOf(mask, [&](engine::RayColumn c) { sets << QStringLiteral("[%1] = ?").arg(app::FieldName(c)); });
    sql = QStringLiteral("UPDATE [Rx Detail Temp] SET %1 WHERE [Surf] = ?").arg(sets.join(QStringLiteral(", ")));
  }
  return sql;
}

}  // namespace

int SurfaceNumberOf(const WorkingRow& w) {
  bool ok = false;
  const double s = w.Surf.toDouble(&ok);
  if (!ok || w.Surf.isEmpty() || s < 1 || s > engine::kMaxSurf || s != static_cast<int>(s)) return 0;
  return static_cast<int>(s);
}

HeldRayColumns& HeldRayColumns::heldBy(db::Database& db) {
  auto held = std::static_pointer_cast<HeldRayColumns>(db.deferred(kHeldKey));
  if (!held) {
    held = std::make_shared<HeldRayColumns>();
    QStringList columns;
    for (const QString& c : app::kRayColumns) columns << QStringLiteral("main.Rx Detail Temp.") + c;
    // They go by surface number: rows added or removed, or surfaces renumbered, take them first.
    db.defer(kHeldKey,
             {QStringLiteral("main"), {QStringLiteral("main.Rx Detail Temp")},
              {QStringLiteral("main.Rx Detail Temp.Surf")}, columns},
             held);
  }
  return *held;
}

void HeldRayColumns::write(db::Database& db) {
  // One update per surface row with the families of that row. Only doubles are bound (the
  // table's type checks have nothing to refuse).
  for (int s = 1; s <= engine::kMaxSurf; ++s) {
    const Row& row = rows[static_cast<size_t>(s)];
    if (!row.families) continue;
    db::Statement st = db.prepare(RowUpdateSql(row.families), db::Reuse::Yes);
    int position = 0;
    ForEachColumnOf(row.families, [&](engine::RayColumn c) { st.bindDouble(++position, row.value[c]); });
    st.bindInteger(++position, s);
    st.run();
  }
}

namespace {

// A text as UTF-8 into out, reusing its storage (the media and surface types are ASCII).
void AssignUtf8(const QString& text, std::string& out) {
  out.resize(static_cast<size_t>(text.size()));
  const QChar* c = text.constData();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (c[i].unicode() >= 0x80) {
      out = text.toStdString();
      return;
    }
    out[static_cast<size_t>(i)] = static_cast<char>(c[i].unicode());
  }
}

}  // namespace

void FillEngineRow(const WorkingRow& w, engine::SurfaceRow& row) {
  bool okSurf = false, okDia = false;
  const double s = w.Surf.toDouble(&okSurf);
  row.diameter = w.Diameter.toDouble(&okDia);
  // A Type that names no surface type cannot be read: the row is traced as no surface at all.
  const std::optional<SurfaceType> type = StoredSurfaceType(w.Type);
  row.readFailed = !okSurf || w.Surf.isEmpty() || !okDia || w.Diameter.isEmpty() || !type;
  row.surf = static_cast<engine::Integer>(okSurf && s >= 0 && s <= engine::kMaxSurf ? s : 0);
  row.type = type.value_or(SurfaceType::New);
  row.radius = Number(w.R_of_C);
  row.ecc = Number(w.Ecc);
  row.b = Number(w.BVal);
  row.c = Number(w.CVal);
  row.d = Number(w.DVal);
  row.tiltDeg = Number(w.mAxis);
  row.xdist = Number(w.XDist);
  row.n = IndexValue(w.N, engine::kNullIndex);
  row.no = IndexValue(w.No, engine::kNullIndex);
  row.nred = IndexValue(w.Nred, -2);
  row.nblue = IndexValue(w.Nblue, -2);
  const QString medium = w.Medium.toString();
  AssignUtf8(medium, row.medium);
  row.reflecting = IsReflectingMedium(medium);
}

engine::SurfaceRow EngineRow(const WorkingRow& w) {
  engine::SurfaceRow row;
  FillEngineRow(w, row);
  return row;
}

namespace {

// An engine row's R_of_C and Diameter as the meridional trace takes them.
void RoundForMeridional(engine::SurfaceRow& row, bool unitsInch) {
  row.diameter = engine::MeridionalLength(row.diameter, unitsInch);
  row.radius = engine::MeridionalLength(row.radius, unitsInch);
}

}  // namespace

bool IsCurrent(const AppState& state, const WorkingCopy& copy) {
  const WorkingCopyCache& cache = state.trace.workingCopy;
  const db::Database* db = state.app.ProgramDb.get();
  return db && cache.copy.get() == &copy && cache.dbSerial == db->serial() &&
         cache.changes == db->changeStamp() && cache.generation == cache.Generation;
}

std::shared_ptr<WorkingCopy> CurrentWorkingCopy(AppState& state) {
  WorkingCopyCache& cache = state.trace.workingCopy;
  db::Database* db = state.app.ProgramDb.get();
  if (!db) return std::make_shared<WorkingCopy>();
  if (cache.copy && IsCurrent(state, *cache.copy)) return cache.copy;
  // Read into the kept snapshot when no one else holds it: its rows' storage is reused.
  std::shared_ptr<WorkingCopy> copy =
      cache.copy && cache.copy.use_count() == 1 ? cache.copy : std::make_shared<WorkingCopy>();
  try {
    ReadWorkingCopyInto(*db, *copy);
  } catch (const db::DbError& e) {
    // An unreadable working copy traces and draws nothing, as an empty one.
    state.skippedSteps.record(e);
    copy->rows.clear();
  }
  copy->serial = static_cast<uint64_t>(++cache.reads);
  cache.copy = copy;
  cache.dbSerial = db->serial();
  cache.changes = db->changeStamp();
  cache.generation = cache.Generation;
  return copy;
}

std::shared_ptr<WorkingCopy> ReadWorkingCopyAfresh(AppState& state) {
  ++state.trace.workingCopy.Generation;
  return CurrentWorkingCopy(state);
}

const std::vector<engine::SurfaceRow>& MeridionalRowsOf(AppState& state, const WorkingCopy& copy,
                                                        bool unitsInch) {
  WorkingCopyCache& cache = state.trace.workingCopy;
  if (cache.meridionalRowsSerial != copy.serial || copy.serial == 0 || cache.meridionalInch != unitsInch) {
    // Filled in place: the rows of the last snapshot keep their storage.
    cache.meridionalRows.resize(copy.rows.size());
    for (size_t i = 0; i < copy.rows.size(); ++i) {
      FillEngineRow(copy.rows[i], cache.meridionalRows[i]);
      RoundForMeridional(cache.meridionalRows[i], unitsInch);
    }
    cache.meridionalRowsSerial = copy.serial;
    cache.meridionalInch = unitsInch;
  }
  return cache.meridionalRows;
}

const std::vector<engine::SurfaceRow>& ExactRowsOf(AppState& state, const WorkingCopy& copy) {
  WorkingCopyCache& cache = state.trace.workingCopy;
  if (cache.exactRowsSerial != copy.serial || copy.serial == 0) {
    cache.exactRows.resize(copy.rows.size());
    for (size_t i = 0; i < copy.rows.size(); ++i) FillEngineRow(copy.rows[i], cache.exactRows[i]);
    cache.exactRowsSerial = copy.serial;
  }
  return cache.exactRows;
}

}  // namespace vm::optics
