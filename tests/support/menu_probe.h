#pragma once
// A small form whose menus are built from a table of rows (platform/forms/menu_table.h): File
// with a command disabled at design, a separator, a submenu and Exit; View with a checked,
// disabled command; a hidden popup menu. Each handler notes its item's name in `ran`.
#include <QString>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/forms/menu_table.h"

namespace vm::test {

struct Probe : forms::Form {
  Probe() : Form("Probe") {}
  forms::MenuItem MenuFile{this, "MenuFile"};
  forms::MenuItem MenuFileSave{this, "MenuFileSave"};
  forms::MenuItem MenuFileDiv{this, "MenuFileDiv"};
  forms::MenuItem MenuFileRecent{this, "MenuFileRecent"};
  forms::MenuItem MenuFileRecentOne{this, "MenuFileRecentOne"};
  forms::MenuItem MenuFileExit{this, "MenuFileExit"};
  forms::MenuItem MenuView{this, "MenuView"};
  forms::MenuItem MenuViewZoom{this, "MenuViewZoom"};
  forms::MenuItem MenuPopup{this, "MenuPopup"};
  forms::MenuItem MenuPopupGo{this, "MenuPopupGo"};

  std::vector<QString> ran;
  void MenuFile_Click() { ran.push_back("MenuFile"); }
  void MenuFileSave_Click() { ran.push_back("MenuFileSave"); }
  void MenuFileRecentOne_Click() { ran.push_back("MenuFileRecentOne"); }
  void MenuFileExit_Click() { ran.push_back("MenuFileExit"); }
  void MenuViewZoom_Click() { ran.push_back("MenuViewZoom"); }
  void MenuPopupGo_Click() { ran.push_back("MenuPopupGo"); }
};

inline const forms::MenuRow<Probe> kProbeRows[] = {
    {&Probe::MenuFile, "&File", "", nullptr, forms::kPlain, &Probe::MenuFile_Click},
    {&Probe::MenuFileSave, "&Save", "Ctrl+S", &Probe::MenuFile, forms::kDisabled, &Probe::MenuFileSave_Click},
    {&Probe::MenuFileDiv, "-", "", &Probe::MenuFile, forms::kPlain, nullptr},
    {&Probe::MenuFileRecent, "&Recent", "", &Probe::MenuFile, forms::kPlain, nullptr},
    {&Probe::MenuFileRecentOne, "&1 Lens", "", &Probe::MenuFileRecent, forms::kChecked,
     &Probe::MenuFileRecentOne_Click},
    {&Probe::MenuFileExit, "E&xit", "Ctrl+Q", &Probe::MenuFile, forms::kPlain, &Probe::MenuFileExit_Click},
    {&Probe::MenuView, "&View && Zoom", "", nullptr, forms::kPlain, nullptr},
    {&Probe::MenuViewZoom, "Zoom &In", "F11", &Probe::MenuView, forms::kChecked | forms::kDisabled,
     &Probe::MenuViewZoom_Click},
    {&Probe::MenuPopup, "Popup", "", nullptr, forms::kHidden, nullptr},
    {&Probe::MenuPopupGo, "&Go", "", &Probe::MenuPopup, forms::kPlain, &Probe::MenuPopupGo_Click},
};

}  // namespace vm::test
