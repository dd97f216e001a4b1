#pragma once
// The invariants the state machine checks after every step, each an independent check of what
// the window and its files hold (never the program's own functions for the values expected):
//
//   StoredListing       every [Rx] row's Design FL, RelF, RelD and Dia(1) are those of its
//                       stored rows, by a paraxial trace of them written for the tests
//                       (support/paraxial_reference.h) with the catalogue's indices at the
//                       row's Design nm
//   CleanWorkingCopy    with nothing marked modified (no RxModified, Save not offered), the
//                       working copy, in Velmora.tvl and in the snapshot the program keeps in
//                       memory, holds the stored rows of the current prescription
//   FreshReadOuts       every read-out shown is blank or the text a trace of the current inputs
//                       gives in a program started afresh on a copy of the data folder
//                       (fresh_trace.h)
//   ArmedModeOutlives   no armed mode survives a change of prescription or of its units, or the
//                       stored rows loaded again (Undo, edits dropped); no move along the axis
//                       (a surface's, an element's, the train's, the placing of a surface just
//                       inserted) survives a change of the working copy it did not make itself
//   PlaceModeOutlivesEdit  nor does a mode that places a click in the drawing's coordinates
//                       (Move Rx, the centring on the cursor, a measure begun) survive an edit
//                       of the surfaces
//   FiniteStoredValues  no REAL column of [Rx], [Rx Detail] or [Rx Detail Temp] holds an
//                       infinity, and no number kept as text in [Rx] (Object Dist, Red nm,
//                       Blue nm) is one
//   DroppedEditReturns  edits the user let go at File > Exit are gone at the next start
//   StoredRxLost        no stored prescription goes from [Rx] but a new one made by File > New Rx
//                       (which is dropped unsaved); the machine deletes none itself
//   UnexpectedBox       a question the step did not expect to provoke
//   ErrorBox            the program's own error box (a run-time or internal error)
#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <vector>

#include "machine/fresh_trace.h"
#include "machine/machine.h"
#include "support/paraxial_reference.h"

namespace vm::test::machine {

// What a step may change, taken before and after it.
struct Snapshot {
  QString rxName;           // the current prescription
  QStringList workingRows;  // the working copy's user columns, a row per line
  QString units;            // as the units box shows them
  QStringList rxNames;      // every [Rx] row's name
  std::array<int, kArmedCount> armed{};
  bool marked = false;  // RxModified, or Save offered
};

Snapshot TakeSnapshot(MainWindowWidgets& w);

class Invariants {
 public:
  explicit Invariants(const Options& options) : options_(options) {}
  // Every invariant after a step (its run and the snapshots around it); the boxes it met
  // (recorded calls of the dialogs) are read for the error boxes.
  std::vector<Violation> check(MainWindowWidgets& w, const StepRun& run, const Snapshot& before,
                               const Snapshot& after);

 private:
  Options options_;
  std::set<QString> newRxNames_;  // made by File > New Rx in this run
  std::optional<GlassIndices> glass_;
  FreshTrace fresh_;
};

}  // namespace vm::test::machine
