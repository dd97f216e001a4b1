#pragma once
// The File menu of the main window: its items, made from its table of commands
// (app/file_menu.cpp).
#include <span>

#include "app/app_state_fwd.h"
#include "platform/forms/command_menu.h"

namespace vm::app {

class FileMenu {
 public:
  explicit FileMenu(MainForm& window);
  FileMenu(const FileMenu&) = delete;
  FileMenu& operator=(const FileMenu&) = delete;

  // One row per item, in menu order.
  static std::span<const forms::CommandRow<MainForm>> rows();

 private:
  forms::CommandMenu items_;  // made first: the names below are its items

 public:
  // The items by name, for code that reads or sets them. A new item needs a line here only if
  // code names it; a typo in a name fails as the window is made.
  forms::MenuItem& MenuFile = items_["MenuFile"];
  forms::MenuItem& MenuFileNewRx = items_["MenuFileNewRx"];
  forms::MenuItem& MenuFileSave = items_["MenuFileSave"];
  forms::MenuItem& MenuFileCopy = items_["MenuFileCopy"];
  forms::MenuItem& MenuFileFind = items_["MenuFileFind"];
  forms::MenuItem& MenuFileDelete = items_["MenuFileDelete"];
  forms::MenuItem& MenuFileDiv1 = items_["MenuFileDiv1"];
  forms::MenuItem& MenuFileOpenGlassCat = items_["MenuFileOpenGlassCat"];
  forms::MenuItem& MenuFileDiv2 = items_["MenuFileDiv2"];
  forms::MenuItem& MenuFilePrint = items_["MenuFilePrint"];
  forms::MenuItem& MenuFileImport = items_["MenuFileImport"];
  forms::MenuItem& MenuFileLink = items_["MenuFileLink"];
  forms::MenuItem& MenuFileExport = items_["MenuFileExport"];
  forms::MenuItem& MenuFileUnlockLibrary = items_["MenuFileUnlockLibrary"];
  forms::MenuItem& MenuFileDiv3 = items_["MenuFileDiv3"];
  forms::MenuItem& MenuFileMaintain = items_["MenuFileMaintain"];
  forms::MenuItem& MenuFileExit = items_["MenuFileExit"];
};

// The window's File menu, for code that knows the window by no more than its name.
FileMenu& FileMenuOf(MainForm& window);

}  // namespace vm::app
