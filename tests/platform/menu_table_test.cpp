// A form's menus built from a table of rows: what each item shows, the menu it sits in, and the
// handler its Click runs when the user chooses a command or opens a menu.
#include <gtest/gtest.h>

#include <vector>

#include "support/menu_probe.h"

using namespace vm;
using namespace vm::forms;
using vm::test::kProbeRows;
using vm::test::Probe;

namespace {

class MenuTable : public ::testing::Test {
 protected:
  void SetUp() override { BuildMenus<Probe>(f, kProbeRows); }
  Probe f;
};

TEST_F(MenuTable, EachItemWithAHandlerRunsItWhenChosenOrOpened) {
  f.MenuFileSave.setEnabled(true);
  f.MenuViewZoom.setEnabled(true);
  for (const MenuRow<Probe>& row : kProbeRows) {
    MenuItem& item = f.*row.item;
    SCOPED_TRACE(item.name().toStdString());
    f.ran.clear();
    // A menu runs its Click as it opens (a hidden one is a popup menu, opened by the program); a
    // command when chosen.
    if (item.hasItems()) {
      if (item.visible()) {
        EXPECT_TRUE(item.open());
      }
    } else if (!item.isSeparator()) {
      EXPECT_TRUE(item.choose());
    }
    const std::vector<QString> expected =
        row.click ? std::vector<QString>{item.name()} : std::vector<QString>{};
    EXPECT_EQ(f.ran, expected);
  }
}

TEST_F(MenuTable, AnItemDisabledAtDesignASeparatorAndAHiddenSubmenuRunNothing) {
  EXPECT_FALSE(f.MenuFileSave.choose());
  EXPECT_FALSE(f.MenuViewZoom.choose());
  EXPECT_FALSE(f.MenuFileDiv.choose());
  f.MenuFileRecent.setVisible(false);
  EXPECT_FALSE(f.MenuFileRecentOne.choose());
  EXPECT_TRUE(f.ran.empty());
  // A hidden menu of the menu bar is a popup menu: its commands are chosen from it.
  EXPECT_TRUE(f.MenuPopupGo.choose());
  EXPECT_EQ(f.ran, std::vector<QString>{"MenuPopupGo"});
}

TEST_F(MenuTable, ItemsShowTheirCaptionsShortcutsAndDesignStates) {
  EXPECT_EQ(f.MenuFileSave.caption(), "&Save");
  EXPECT_EQ(f.MenuFileSave.shortcut(), "Ctrl+S");
  EXPECT_FALSE(f.MenuFileSave.enabled());
  EXPECT_FALSE(f.MenuFileSave.checked());
  EXPECT_TRUE(f.MenuFileSave.visible());
  EXPECT_TRUE(f.MenuFileDiv.isSeparator());
  EXPECT_EQ(f.MenuView.plainCaption(), "View & Zoom");
  EXPECT_EQ(f.MenuView.accelerator(), QChar('V'));
  EXPECT_EQ(f.MenuFileExit.accelerator(), QChar('x'));
  EXPECT_EQ(f.MenuViewZoom.shortcut(), "F11");
  EXPECT_TRUE(f.MenuViewZoom.checked());
  EXPECT_FALSE(f.MenuViewZoom.enabled());
  EXPECT_TRUE(f.MenuFileRecentOne.checked());
  EXPECT_TRUE(f.MenuFileRecentOne.enabled());
  EXPECT_FALSE(f.MenuPopup.visible());
  EXPECT_TRUE(f.MenuFile.shortcut().isEmpty());
}

TEST_F(MenuTable, ItemsSitInTheirMenusInTheOrderOfTheRows) {
  EXPECT_EQ(f.menuBar(), (std::vector<MenuItem*>{&f.MenuFile, &f.MenuView, &f.MenuPopup}));
  EXPECT_EQ(f.MenuFile.items(),
            (std::vector<MenuItem*>{&f.MenuFileSave, &f.MenuFileDiv, &f.MenuFileRecent, &f.MenuFileExit}));
  EXPECT_EQ(f.MenuFileRecent.items(), std::vector<MenuItem*>{&f.MenuFileRecentOne});
  EXPECT_EQ(f.MenuFileRecentOne.parentMenu(), &f.MenuFileRecent);
  EXPECT_EQ(f.MenuView.items(), std::vector<MenuItem*>{&f.MenuViewZoom});
  EXPECT_TRUE(f.MenuFile.isTopLevel());
}

}  // namespace
