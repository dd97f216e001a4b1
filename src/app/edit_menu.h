#pragma once
// The Edit menu of the main window: its items, made from its table of commands
// (app/edit_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class EditMenu {
 public:
  explicit EditMenu(MainForm& window);
  EditMenu(const EditMenu&) = delete;
  EditMenu& operator=(const EditMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuEdit = items_["MenuEdit"];
  forms::MenuItem& MenuEditUndo = items_["MenuEditUndo"];
  forms::MenuItem& MenuEditInsert = items_["MenuEditInsert"];
  forms::MenuItem& MenuEditInsertSurface = items_["MenuEditInsertSurface"];
  forms::MenuItem& MenuEditInsertLibrary = items_["MenuEditInsertLibrary"];
  forms::MenuItem& MenuEditDelete = items_["MenuEditDelete"];
  forms::MenuItem& MenuEditDeleteSurface = items_["MenuEditDeleteSurface"];
  forms::MenuItem& MenuEditDeleteElement = items_["MenuEditDeleteElement"];
  forms::MenuItem& MenuEditDeleteTrain = items_["MenuEditDeleteTrain"];
  forms::MenuItem& MenuEditMove = items_["MenuEditMove"];
  forms::MenuItem& MenuEditMoveSurface = items_["MenuEditMoveSurface"];
  forms::MenuItem& MenuEditMoveElement = items_["MenuEditMoveElement"];
  forms::MenuItem& MenuEditMoveTrain = items_["MenuEditMoveTrain"];
  forms::MenuItem& MenuEditMoveRx = items_["MenuEditMoveRx"];
  forms::MenuItem& MenuEditMoveSep22 = items_["MenuEditMoveSep22"];
  forms::MenuItem& MenuEditMoveVertex = items_["MenuEditMoveVertex"];
  forms::MenuItem& MenuEditMoveCursor = items_["MenuEditMoveCursor"];
  forms::MenuItem& MenuEditFlip = items_["MenuEditFlip"];
  forms::MenuItem& MenuEditFlipSurface = items_["MenuEditFlipSurface"];
  forms::MenuItem& MenuEditFlipElement = items_["MenuEditFlipElement"];
  forms::MenuItem& MenuEditFlipRx = items_["MenuEditFlipRx"];
  forms::MenuItem& MenuEditDiv1 = items_["MenuEditDiv1"];
  forms::MenuItem& MenuEditRescale = items_["MenuEditRescale"];
  forms::MenuItem& MenuEditRescaleDiameter = items_["MenuEditRescaleDiameter"];
  forms::MenuItem& MenuEditRescaleFL = items_["MenuEditRescaleFL"];
  forms::MenuItem& MenuEditRescaleBoth = items_["MenuEditRescaleBoth"];
};

// The window's Edit menu, for code that knows the window by no more than its name.
EditMenu& EditMenuOf(MainForm& window);

}  // namespace vm::app
