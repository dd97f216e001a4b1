#pragma once
// The screen's mouse pointer set on every way out of a command, early ends included.
#include <cstdint>

#include "app/program_control.h"

namespace vm::plots {

class PointerOnExit {
 public:
  PointerOnExit(AppState& state, int16_t pointer) : state_(state), pointer_(pointer) {}
  ~PointerOnExit() { app::SetMousePointer(state_, pointer_); }
  PointerOnExit(const PointerOnExit&) = delete;
  PointerOnExit& operator=(const PointerOnExit&) = delete;

 private:
  AppState& state_;
  int16_t pointer_;
};

}  // namespace vm::plots
