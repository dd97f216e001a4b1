#pragma once
// XY Plot > Next Y: the next aberration of the last sweep, drawn without tracing again.
#include <QString>

namespace vm::plots {

// What decides the quantity that follows another in the cycle.
struct NextYContext {
  bool zoneSweep = false;  // PlotXParam is Sweep::Z
  bool onAxis = false;     // object height and object angle both 0
  bool lGroup = false;     // XY Plot > Y-axis > L', Lz' ticked
};
// The quantity after `current` ("LA'", "LZA'", "OSC", "Chr'", "Coma", "Dst %", "FldCurv", "L'",
// "Lz'"); "LA'" after a name it does not know.
QString NextYName(const QString& current, const NextYContext& c);

}  // namespace vm::plots
