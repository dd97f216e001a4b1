#pragma once
// Edit modes that a menu arms and the next click on the drawing completes.
#include <cstdint>
#include <optional>

namespace vm::editing {

struct EditingState {
  int16_t MeasurePending = 0;
  int16_t InsertedSurf = 0;
  int16_t MoveTrainSurf = 0;
  int16_t MoveElementSurf = 0;
  int16_t MoveSurfArmed = 0;
  int16_t MoveSurfNo = 0;          // the surface whose vertex the next left click relocates
  int16_t MoveSurfReflective = 0;  // -1: the surface armed by Move Surface reflects
  // RxModified as it was when an Edit submenu was opened (which marks the prescription
  // modified): a command whose question is declined puts it back (editing/edit_commands.h).
  std::optional<int16_t> RxModifiedBeforeSubmenu;
};

}  // namespace vm::editing
