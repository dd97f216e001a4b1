#pragma once
// The colour in which light of a wavelength is drawn: the rays of the lens drawing and the
// hits of a spot diagram take it from their line.
#include "platform/colors.h"

namespace vm::optics {

// The colour of rays of wavelength nm (nanometres): bands of roughly 10 nm between 400 and
// 700, grey outside (and for a value that is not a number).
OleColor WavelengthRGB(float nm);

}  // namespace vm::optics
