#pragma once
// Trace display options that the Trace menu sets.
#include <cstdint>

namespace vm {

struct DisplayState {
  int16_t MultipleUoRays = 3;  // rays of the Multiple Uo trace between Uo = 0 and the object angle
};

}  // namespace vm
