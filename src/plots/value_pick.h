#pragma once
// Setting the swept parameter by clicking the XY plot (value_pick.cpp).
#include <QString>
#include <optional>

#include "app/app_state_fwd.h"
#include "optics/engine/trace_engine.h"
#include "optics/surface_type_text.h"

namespace vm::plots {

// The surface type an eccentricity gives: Sphere for 0, Ellipse below 1, Parabola at 1,
// Hyperbola above; none for a negative value, which is refused.
std::optional<SurfaceType> EccentricityType(double ecc);

// The picked value as the questions show it and as it is written: the pointer's plot coordinate
// as the X-Val box shows it, to three decimals; a B, C or D coefficient (param) at the plot's
// single precision, without blanks.
QString PickText(float x, engine::Sweep param);

// The plot of the last sweep is on the screen: the XY plot whose boxes are shown drew the
// quantity shown against the swept parameter of the surface a pick writes into (not a pupil
// plot, a spot diagram or an encircled-energy plot that share the picture box, nor the plot of
// an earlier surface).
bool SweepPlotShown(const AppState& state);

// The surface whose parameter the last sweep varied (for a distance sweep the surface behind
// the distance).
int PickedSurface(const AppState& state);

}  // namespace vm::plots
