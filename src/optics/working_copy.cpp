#include "optics/working_copy.h"

#include <cmath>
#include <optional>

#include "app/app_state.h"
#include "app/table_columns.h"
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

// The fields of a WorkingRow after RxName..Nblue: the ray columns, in app::kRayColumns order.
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
constexpr int kFieldCount = kRowFields + kRayColumnCount;

QString FieldName(int f) {
  return f < kRowFields ? QString::fromLatin1(kRowFieldNames[f]) : app::kRayColumns[f - kRowFields];
}

// Every row of the statement; column[f] is the statement's column of field f, -1 for a field
// the table does not have (read as Null).
WorkingCopy ReadRows(db::Statement& st, const std::array<int, kFieldCount>& column) {
  WorkingCopy out;
  out.rows.reserve(16);
  while (st.step()) {
    WorkingRow& row = out.rows.emplace_back();
    for (int f = 0; f < kFieldCount; ++f) {
      const int c = column[static_cast<size_t>(f)];
      Value& v = f < kRowFields ? row.*kRowMembers[f] : row.ray[static_cast<size_t>(f - kRowFields)];
      v = c < 0 ? Value::null() : st.column(c);
    }
  }
  return out;
}

}  // namespace

WorkingCopy ReadWorkingCopy(db::Database& db) {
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
  WorkingCopy copy = ReadRows(*st, column);
  for (const auto& held : db.allDeferred(kHeldKey)) std::static_pointer_cast<HeldRayColumns>(held)->overlay(copy);
  return copy;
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
    for (int f = 0; f < engine::kFamilyCount; ++f)
      if (mask & (1u << f))
        for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
          sets << QStringLiteral("[%1] = ?").arg(app::kRayColumns[k]);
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

Value StoredRayValue(double d) { return std::isnan(d) ? Value::null() : Value(d); }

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
    for (int f = 0; f < engine::kFamilyCount; ++f)
      if (row.families & (1u << f))
        for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
          st.bindDouble(++position, row.value[static_cast<size_t>(k)]);
    st.bindInteger(++position, s);
    st.run();
  }
}

void HeldRayColumns::overlay(WorkingCopy& copy) const {
  for (WorkingRow& w : copy.rows) {
    const int s = SurfaceNumberOf(w);
    if (s == 0) continue;
    const Row& row = rows[static_cast<size_t>(s)];
    for (int f = 0; f < engine::kFamilyCount; ++f)
      if (row.families & (1u << f))
        for (int k = kFamilyFirst[f]; k < kFamilyFirst[f] + kFamilyWidth[f]; ++k)
          w.ray[static_cast<size_t>(k)] = StoredRayValue(row.value[static_cast<size_t>(k)]);
  }
}

engine::SurfaceRow EngineRow(const WorkingRow& w) {
  engine::SurfaceRow row;
  bool okSurf = false, okDia = false;
  const double s = w.Surf.toDouble(&okSurf);
  row.diameter = w.Diameter.toDouble(&okDia);
  row.readFailed = !okSurf || w.Surf.isEmpty() || !okDia || w.Diameter.isEmpty() || !w.Type.isText();
  row.surf = static_cast<engine::Integer>(okSurf && s >= 0 && s <= engine::kMaxSurf ? s : 0);
  row.type = engine::SurfaceTypeFromText(w.Type.toString().toStdString());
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
  row.medium = medium.toStdString();
  row.reflecting = medium == QLatin1String("MIRROR") || medium == QLatin1String("TIR");
  return row;
}

engine::SurfaceRow MeridionalRow(const WorkingRow& w, bool unitsInch) {
  engine::SurfaceRow row = EngineRow(w);
  row.diameter = engine::MeridionalLength(row.diameter, unitsInch);
  row.radius = engine::MeridionalLength(row.radius, unitsInch);
  return row;
}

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
  auto copy = std::make_shared<WorkingCopy>();
  try {
    *copy = ReadWorkingCopy(*db);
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
    cache.meridionalRows.clear();
    cache.meridionalRows.reserve(copy.rows.size());
    for (const WorkingRow& w : copy.rows) cache.meridionalRows.push_back(MeridionalRow(w, unitsInch));
    cache.meridionalRowsSerial = copy.serial;
    cache.meridionalInch = unitsInch;
  }
  return cache.meridionalRows;
}

const std::vector<engine::SurfaceRow>& ExactRowsOf(AppState& state, const WorkingCopy& copy) {
  WorkingCopyCache& cache = state.trace.workingCopy;
  if (cache.exactRowsSerial != copy.serial || copy.serial == 0) {
    cache.exactRows.clear();
    cache.exactRows.reserve(copy.rows.size());
    for (const WorkingRow& w : copy.rows) cache.exactRows.push_back(EngineRow(w));
    cache.exactRowsSerial = copy.serial;
  }
  return cache.exactRows;
}

}  // namespace vm::optics
