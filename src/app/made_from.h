#pragma once
// What a thing shown or armed was made from: the read-outs and the plot on the screen record the
// inputs of the trace they show, an armed move records the prescription and surfaces it was
// armed on. app::EndWhatIsStale (app/stale_things.h) compares each record with what is current
// and blanks or ends what no longer matches; a new shown or armed thing records its inputs here.
#include <QString>
#include <memory>
#include <optional>

#include "app/app_state_fwd.h"

namespace vm::optics {
struct WorkingCopy;
}

namespace vm::app {

// The inputs a record holds (bits of MadeFrom::of); what is not held is not compared.
enum MadeFromInput : unsigned {
  kPrescription = 1u << 0,  // the prescription's name
  kSurfaces = 1u << 1,      // the user fields of the working copy's rows
  kIndices = 1u << 2,       // the rows' index columns
  kWavelengths = 1u << 3,   // the design wavelength and the red and blue lines
  kZone = 1u << 4,
  kObject = 1u << 5,        // object medium, distance, angle and height
  kUnits = 1u << 6,
  kLoad = 1u << 7,          // the count of stored rows copied into the working copy (load, Undo)
};
// What a trace reads: the read-outs and the plots.
inline constexpr unsigned kTraceInputs =
    kPrescription | kSurfaces | kIndices | kWavelengths | kZone | kObject | kUnits;
// What a move along the axis relies on: the surface numbers and the distances it was armed with.
inline constexpr unsigned kMoveInputs = kPrescription | kLoad | kSurfaces | kUnits;
// What a click placed in the drawing's coordinates relies on (Move Rx, the centring, the measure):
// the drawing it was armed on, which an edit of the surfaces draws anew.
inline constexpr unsigned kPlaceInputs = kPrescription | kLoad | kSurfaces | kUnits;
// What the pointer's read-outs (X-Val, Y-Val) are given in: the drawing's coordinates, which an
// edit of the surfaces leaves as they are.
inline constexpr unsigned kPointerInputs = kPrescription | kLoad | kUnits;

struct MadeFrom {
  unsigned of = 0;  // MadeFromInput bits
  // A row left out of kSurfaces but for its place (the inserted surface the user fills in while
  // its placing is armed); 0 for none.
  int exceptSurf = 0;
  QString rxName;
  uint64_t fills = 0;
  // The snapshot of the working copy; two snapshots are equal when their rows' user fields (and
  // index columns, with kIndices) are, whatever the rays written into them.
  std::shared_ptr<const optics::WorkingCopy> surfaces;
  // The design wavelength: of the indices (recorded) or of the design box (current); none while
  // the indices are of no one wavelength. The red and blue items likewise (-1 none).
  std::optional<float> nm;
  int red = -1, blue = -1;
  bool zoneValid = false;
  float zone = 0;
  // The object distance as the trace reads it: 0 no number, 1 a number, 2 at infinity.
  int objectKind = 0;
  double objectDistance = 0;
  QString objectMedium;  // of the indices (recorded) or the medium box (current)
  bool angleValid = false, heightValid = false;
  double angle = 0, height = 0;
  QString units;  // as the units box shows them

  bool operator==(const MadeFrom& o) const;
};

// The inputs `of` as they are now: the window's boxes and ticked lines, the working copy.
MadeFrom MadeFromNow(AppState& state, unsigned of, int exceptSurf = 0);
// The inputs of the last trace, which was over `traced` (nullptr: the working copy as it is
// now): the wavelength and lines its indices are of, the boxes as it parsed them.
MadeFrom MadeFromTrace(AppState& state, std::shared_ptr<const optics::WorkingCopy> traced);
// Whether the record still holds: nothing recorded holds.
bool StillCurrent(AppState& state, const MadeFrom& made);

}  // namespace vm::app
