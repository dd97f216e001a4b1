#include "optics/working_copy.h"

#include "app/app_state.h"
#include "app/table_columns.h"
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

WorkingCopy ReadWorkingCopy(db::Database& db) {
  // Ordered by Surf: every reader takes the rows in surface order, and an edit that inserts a
  // surface may leave the table's own order otherwise. Fields are found by name, so a table
  // without some column reads it as Null. Read straight from the kept statement: no recordset
  // in between.
  db::Statement st = db.prepare(QStringLiteral("SELECT * FROM [Rx Detail Temp] ORDER BY [Surf]"),
                                db::Reuse::Yes);
  const QStringList names = st.columnNames();
  auto field = [&](const QString& name) {
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  };
  struct Column {
    int index;
    Value WorkingRow::*member;
  };
  const Column columns[] = {
      {field("RxName"), &WorkingRow::RxName}, {field("Surf"), &WorkingRow::Surf},
      {field("Type"), &WorkingRow::Type},     {field("Medium"), &WorkingRow::Medium},
      {field("Diameter"), &WorkingRow::Diameter}, {field("R_of_C"), &WorkingRow::R_of_C},
      {field("Ecc"), &WorkingRow::Ecc},       {field("BVal"), &WorkingRow::BVal},
      {field("CVal"), &WorkingRow::CVal},     {field("DVal"), &WorkingRow::DVal},
      {field("mAxis"), &WorkingRow::mAxis},   {field("XDist"), &WorkingRow::XDist},
      {field("YDist"), &WorkingRow::YDist},   {field("N"), &WorkingRow::N},
      {field("No"), &WorkingRow::No},         {field("Nred"), &WorkingRow::Nred},
      {field("Nblue"), &WorkingRow::Nblue},
  };
  std::array<int, kRayColumnCount> rayIndex{};
  for (int k = 0; k < kRayColumnCount; ++k) rayIndex[static_cast<size_t>(k)] = field(app::kRayColumns[k]);

  WorkingCopy out;
  out.rows.reserve(16);
  while (st.step()) {
    WorkingRow& row = out.rows.emplace_back();
    for (const Column& c : columns) row.*c.member = c.index < 0 ? Value::null() : st.column(c.index);
    for (int k = 0; k < kRayColumnCount; ++k) {
      const int f = rayIndex[static_cast<size_t>(k)];
      row.ray[static_cast<size_t>(k)] = f < 0 ? Value::null() : st.column(f);
    }
  }
  return out;
}

engine::SurfaceRow EngineRow(const WorkingRow& w) {
  engine::SurfaceRow row;
  bool okSurf = false, okDia = false;
  const double s = w.Surf.toDouble(&okSurf);
  row.diameter = engine::Round3(w.Diameter.toDouble(&okDia));
  row.readFailed = !okSurf || w.Surf.isEmpty() || !okDia || w.Diameter.isEmpty() || !w.Type.isText();
  row.surf = static_cast<engine::Integer>(okSurf && s >= 0 && s <= engine::kMaxSurf ? s : 0);
  row.type = engine::SurfaceTypeFromText(w.Type.toString().toStdString());
  row.radius = engine::Round3(Number(w.R_of_C));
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

const std::vector<engine::SurfaceRow>& EngineRowsOf(AppState& state, const WorkingCopy& copy) {
  WorkingCopyCache& cache = state.trace.workingCopy;
  if (cache.engineRowsSerial != copy.serial || copy.serial == 0) {
    cache.engineRows.clear();
    cache.engineRows.reserve(copy.rows.size());
    for (const WorkingRow& w : copy.rows) cache.engineRows.push_back(EngineRow(w));
    cache.engineRowsSerial = copy.serial;
  }
  return cache.engineRows;
}

}  // namespace vm::optics
