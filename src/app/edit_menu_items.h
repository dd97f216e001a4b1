#pragma once
// The Edit menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct EditMenuItems {
  EditMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuEdit;
  forms::MenuItem& MenuEditUndo;
  forms::MenuItem& MenuEditInsert;
  forms::MenuItem& MenuEditInsertSurface;
  forms::MenuItem& MenuEditInsertLibrary;
  forms::MenuItem& MenuEditDelete;
  forms::MenuItem& MenuEditDeleteSurface;
  forms::MenuItem& MenuEditDeleteElement;
  forms::MenuItem& MenuEditDeleteTrain;
  forms::MenuItem& MenuEditMove;
  forms::MenuItem& MenuEditMoveSurface;
  forms::MenuItem& MenuEditMoveElement;
  forms::MenuItem& MenuEditMoveTrain;
  forms::MenuItem& MenuEditMoveRx;
  forms::MenuItem& MenuEditMoveVertex;
  forms::MenuItem& MenuEditMoveCursor;
  forms::MenuItem& MenuEditFlip;
  forms::MenuItem& MenuEditFlipSurface;
  forms::MenuItem& MenuEditFlipElement;
  forms::MenuItem& MenuEditFlipRx;
  forms::MenuItem& MenuEditRescale;
  forms::MenuItem& MenuEditRescaleDiameter;
  forms::MenuItem& MenuEditRescaleFL;
  forms::MenuItem& MenuEditRescaleBoth;
};

}  // namespace vm::app
