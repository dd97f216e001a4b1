#pragma once
// The working copy [Rx Detail Temp] as its readers see it: one snapshot of every row, read in
// one statement, from which the trace builds its engine rows, the lens drawing its section and
// the ray drawing its ray paths. AppState::trace keeps the last snapshot; it is read again only
// when a row changed since.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "optics/engine/trace_engine.h"
#include "platform/db/database.h"
#include "platform/value.h"
#include "app/app_state_fwd.h"

namespace vm::optics {

// A ray column that holds Null: SQLite stores a NaN as Null, and the table's type check admits
// nothing but numbers and Null there.
inline constexpr double kNullRay = std::numeric_limits<double>::quiet_NaN();

// One row of [Rx Detail Temp]: each field the Value the database gave (Null and Empty stay
// apart, as the procedures test them); the ray columns as the numbers the trace writes.
struct WorkingRow {
  Value RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, YDist;
  Value N, No, Nred, Nblue;
  // Where the last trace met the surface, kNullRay where the table holds Null.
  engine::RayColumnArray<double> ray = [] {
    engine::RayColumnArray<double> none;
    none.v.fill(kNullRay);
    return none;
  }();
};

// The rows in ascending Surf order.
struct WorkingCopy {
  std::vector<WorkingRow> rows;
  uint64_t serial = 0;  // which read this is (1, 2, ...)
  // The row of surface s, or nullptr.
  const WorkingRow* surface(int s) const;
};

// The ray columns the traces wrote since the program database's last commit: held back by the
// connection (db::Database::defer) and written inside its next transaction that writes the
// program database, so that a trace makes no commit and no flush of its own. A crash may lose
// them; they are what the next trace computes again. Rows by surface number: the table's rows
// do not change while they are held, since a change of any row writes them first.
class HeldRayColumns : public db::DeferredWrite {
 public:
  struct Row {
    unsigned families = 0;  // bit per engine::RayFamily
    engine::RayColumnArray<double> value{};
  };
  // The ones db holds at its present transaction level, held from now on when there were none.
  static HeldRayColumns& heldBy(db::Database& db);

  void write(db::Database& db) override;
  std::array<Row, engine::kMaxSurf + 1> rows{};
};

// The surface number of a row, or 0 when it is none a trace can have written columns of.
int SurfaceNumberOf(const WorkingRow& w);

// Calls column(c) for each ray column c of the families whose bits are set, in column order.
template <class Column>
void ForEachColumnOf(unsigned families, Column&& column) {
  for (size_t f = 0; f < engine::kFamilyCount; ++f)
    if (families & (1u << f)) {
      const engine::FamilyColumns& of = engine::kFamilyColumns[f];
      for (int k = of.first; k < of.first + of.count; ++k) column(engine::kRayColumns[static_cast<size_t>(k)].column);
    }
}

// Reads every row in one statement (kept for reuse: it runs on every trace), with the ray
// columns held back (HeldRayColumns) in place of the stored ones, which are not read.
WorkingCopy ReadWorkingCopy(db::Database& db);
// The same into copy, whose rows it reuses (a trace reads the working copy afresh into the
// snapshot no one holds any more).
void ReadWorkingCopyInto(db::Database& db, WorkingCopy& copy);

// The engine's row of a working-copy row: numbers as the trace reads them (an empty numeric
// field reads as 0, a missing index as engine::kNullIndex or -2), every length and coefficient
// as stored: the skew trace's row.
engine::SurfaceRow EngineRow(const WorkingRow& row);
// The same into an engine row that exists (every field is set; its medium's text is reused).
void FillEngineRow(const WorkingRow& row, engine::SurfaceRow& out);

// The snapshot kept in TraceState, with what tells whether it is still the working copy.
struct WorkingCopyCache {
  std::shared_ptr<WorkingCopy> copy;
  // The rows built from the copy of serial: for the meridional trace (in the unit of
  // meridionalInch) and as stored for the skew trace.
  std::vector<engine::SurfaceRow> meridionalRows, exactRows;
  uint64_t meridionalRowsSerial = 0, exactRowsSerial = 0;
  bool meridionalInch = false;
  uint64_t dbSerial = 0;        // the connection it was read through (Database::serial)
  int64_t changes = -1;         // the connection's changeStamp when copy was current
  uint64_t generation = 0;      // copy is dropped when this differs from Generation
  uint64_t Generation = 0;      // bump to force the next reader to read afresh
  int reads = 0;                // how often the working copy was read (tests count it)
};

// The working copy as it is now: the kept snapshot when the program database's connection has
// changed nothing since it was read (Database::changeStamp: a row of any table, a script, a
// file attached), else a fresh read. No other connection writes the working copy: the program
// database lives in the data folder, which one running program holds (app/data_folder_lock.h).
// An unreadable working copy gives no rows. The snapshot stays valid while the caller holds it;
// only the publication of a trace writes into it (the ray columns it also writes to the table).
std::shared_ptr<WorkingCopy> CurrentWorkingCopy(AppState& state);

// The working copy read afresh, whatever the change stamp says (the redraw).
std::shared_ptr<WorkingCopy> ReadWorkingCopyAfresh(AppState& state);

// Whether copy is the kept snapshot and still the working copy.
bool IsCurrent(const AppState& state, const WorkingCopy& copy);

// The meridional trace's rows of a snapshot of a prescription in inches (unitsInch) or
// millimetres, built once per snapshot and unit.
const std::vector<engine::SurfaceRow>& MeridionalRowsOf(AppState& state, const WorkingCopy& copy,
                                                        bool unitsInch);
// The skew trace's rows of a snapshot (every value as stored), built once per snapshot.
const std::vector<engine::SurfaceRow>& ExactRowsOf(AppState& state, const WorkingCopy& copy);

}  // namespace vm::optics
