#pragma once
// Edit modes that a menu arms and the next click on the drawing completes.
#include <cstdint>

namespace vm::editing {

struct EditingState {
  int16_t MeasurePending = 0;
  int16_t InsertedSurf = 0;
  int16_t MoveTrainSurf = 0;
  int16_t MoveElementSurf = 0;
  int16_t MoveSurfArmed = 0;
};

}  // namespace vm::editing
