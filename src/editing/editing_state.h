#pragma once
// Edit modes that a menu arms and the next click on the drawing completes.
#include <cstdint>
#include <optional>

#include "app/made_from.h"

namespace vm::editing {

struct EditingState {
  // ---- the moves armed by the Edit > Move and View > Move Rx commands (editing/move_modes.cpp) ----
  float MoveSurfDist = 0;           // Distance of the moved surface when its move was armed
  int16_t MoveRxArmed = 0;          // -1: the next left click places the vertex of surface 1
  int16_t CenterOnCursorArmed = 0;  // -1: the next right click centres the clicked point
  float MeasureX = 0, MeasureY = 0; // first point of the right-click measurement
  // Diameter copied into a row appended to a new prescription: kept as a double, so that the new
  // row holds the very number the row before it holds (a float would turn 25.4 into 25.3999996).
  double LastDiameter = 0;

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

  // What each armed mode was armed on (app/made_from.h): app::EndWhatIsStale ends a mode whose
  // record no longer holds. The moves along the axis (the placing of a surface just inserted
  // included, without the inserted row, which the user fills in meanwhile) rely on the surfaces;
  // Move Rx, the centring and the measure on the prescription and its units.
  app::MadeFrom movesMadeFrom, moveRxMadeFrom, centerMadeFrom, measureMadeFrom;

  // Whether a surface, element or train move, or the placing of a surface just inserted, waits
  // for its click.
  bool moveArmed() const { return MoveSurfArmed != 0 || MoveElementSurf > 0 || MoveTrainSurf > 0 || InsertedSurf > 0; }
  // Ends the armed surface, element and train moves, the placing of a surface just inserted
  // included: [ - ], Esc on the inserted row, and app::EndWhatIsStale.
  void endArmedMoves() {
    MoveSurfArmed = 0;
    MoveSurfNo = 0;
    MoveElementSurf = 0;
    MoveTrainSurf = 0;
    InsertedSurf = 0;
  }
};

}  // namespace vm::editing
