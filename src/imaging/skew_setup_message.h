#pragma once
// The message for a prescription that the skew-ray traces cannot prepare (no surfaces, a row
// under construction, a missing refractive index), shared by the spot diagrams and the
// extended-object image.
#include <QString>
#include <cstdint>

#include "optics/engine/skew_system.h"

namespace vm::imaging {

// Empty for SkewSetup::Ok.
QString SkewSetupMessage(engine::SkewSetup setup, int16_t failedSurf, engine::SkewPass pass);

}  // namespace vm::imaging
