#pragma once
// The parameters an XY plot sweeps (engine::Sweep): the X-axis item of the XY Plot menu that
// chooses each, the caption the plot shows for it, and the kinds of value they are. The sweep is
// told by its parameter, chosen where the ticked item is read; a caption only shows it.
#include <QString>
#include <optional>

#include "app/app_state_fwd.h"
#include "optics/engine/trace_engine.h"

namespace vm::plots {

// The parameter of the ticked X-axis item (the first in the menu's order of precedence when
// several are); none when no item is ticked.
std::optional<engine::Sweep> TickedParameter(MainForm& form);

// The caption of a sweep of param at surface s ("Radius R(3)", "Zone"); the distance in front of
// the surface is named from the current surface's box text, as its menu item names it.
QString XCaptionOf(engine::Sweep param, int s, const QString& surfText);
// The distance in front of the surface whose number surfText is: "Thick or Dist(2 to 3)".
QString DistanceCaption(const QString& surfText);

// A value of the swept surface's row (R, Ecc, B, C, D or the distance in front of it), which a
// pick on the plot writes into the working copy.
bool IsSurfaceValue(engine::Sweep param);
// An aspheric coefficient (B, C or D), far below three decimals.
bool IsAsphericCoefficient(engine::Sweep param);

}  // namespace vm::plots
