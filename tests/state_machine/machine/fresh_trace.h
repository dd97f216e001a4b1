#pragma once
// The read-outs a trace of the window's current inputs gives when nothing the window kept can
// reach it: the program started afresh on a copy of the data folder (its working copy, records
// and catalogue as the files hold them now), the window's inputs put into the new window (the
// object boxes, the zone, the design wavelength, the units, the red and blue lines, the ray
// options), the indices worked out and Trace > Axial & Oblique run there. The fault the check
// looks for is staleness, not the trace itself: read-outs shown that belong to inputs the
// window no longer has.
//
// The result is kept for the inputs it was made from (their text), so that a window whose
// inputs did not change is not traced again.
#include <QString>
#include <array>
#include <optional>

#include "optics/read_outs.h"
#include "support/main_window_widgets.h"

namespace vm::test::machine {

using ReadOutTexts = std::array<QString, optics::kReadOutCount>;

// What the window's read-out boxes show.
ReadOutTexts ShownReadOuts(MainWindowWidgets& w);

class FreshTrace {
 public:
  // The read-outs of the window's current inputs; none (with the reason in *why) when the fresh
  // program does not come up on the same prescription.
  std::optional<ReadOutTexts> readOuts(MainWindowWidgets& w, QString* why);

 private:
  QString key_;
  std::optional<ReadOutTexts> last_;
  QString lastWhy_;
};

}  // namespace vm::test::machine
