#pragma once
// The File menu's items as a narrow view, in menu order (its dividers left out): code that
// reads or chooses these items and nothing else of the window takes this view instead of
// main_form.h, which changes with every command; a MainForm converts to it.
#include "app/app_state_fwd.h"
#include "platform/forms/menu.h"

namespace vm::app {

struct FileMenuItems {
  FileMenuItems(MainForm& form);  // implicit: the window is passed where its items are read

  forms::MenuItem& MenuFile;
  forms::MenuItem& MenuFileNewRx;
  forms::MenuItem& MenuFileSave;
  forms::MenuItem& MenuFileCopy;
  forms::MenuItem& MenuFileFind;
  forms::MenuItem& MenuFileDelete;
  forms::MenuItem& MenuFileOpenGlassCat;
  forms::MenuItem& MenuFilePrint;
  forms::MenuItem& MenuFileImport;
  forms::MenuItem& MenuFileLink;
  forms::MenuItem& MenuFileExport;
  forms::MenuItem& MenuFileUnlockLibrary;
  forms::MenuItem& MenuFileMaintain;
  forms::MenuItem& MenuFileExit;
};

}  // namespace vm::app
