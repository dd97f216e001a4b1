// A menu object made from rows of commands: each row's item shows what the row says, sits in the
// menu the row names, and runs the row's command on the window when chosen or opened.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/forms/command_menu.h"
#include "platform/forms/forms.h"

using namespace vm;
using namespace vm::forms;

namespace {

// A form that logs the name of each command run on it, so tests can check which commands ran and
// in what order.
struct Window : Form {
  Window() : Form("Window") {}
  std::vector<QString> ran;
};

// Each command only appends its own name to the window's log.
void Save(Window& w) { w.ran.push_back("save"); }
void One(Window& w) { w.ran.push_back("one"); }
void Exit(Window& w) { w.ran.push_back("exit"); }
void Opened(Window& w) { w.ran.push_back("opened"); }
void Go(Window& w) { w.ran.push_back("go"); }

// Each row gives a name, caption, shortcut, parent name (nullptr for a top-level menu), state and
// command. Save is disabled, the "-" caption makes a separator, Recent heads a submenu without a
// command, and the Popup head is hidden. Each parent row comes before its children.
const CommandRow<Window> kRows[] = {
    {"MenuFile", "&File", "", nullptr, kPlain, Opened},
    {"MenuFileSave", "&Save", "Ctrl+S", "MenuFile", kDisabled, Save},
    {"MenuFileDiv", "-", "", "MenuFile", kPlain, nullptr},
    {"MenuFileRecent", "&Recent", "", "MenuFile", kPlain, nullptr},
    {"MenuFileRecentOne", "&1 Lens", "", "MenuFileRecent", kChecked, One},
    {"MenuFileExit", "E&xit", "Ctrl+Q", "MenuFile", kPlain, Exit},
    {"MenuPopup", "Popup", "", nullptr, kHidden, nullptr},
    {"MenuPopupGo", "&Go", "", "MenuPopup", kPlain, Go},
};

// The window is passed in both of the first two arguments; the items become its controls and the
// commands run on it.
class CommandMenuTest : public ::testing::Test {
 protected:
  Window w;
  CommandMenu menu{w, w, std::span<const CommandRow<Window>>(kRows)};
};

// Top-level rows go onto the menu bar and child rows into their parent's list in row order;
// Recent's child sits under Recent, not directly under File.
TEST_F(CommandMenuTest, ItemsShowTheirRowsAndSitInTheirMenusInRowOrder) {
  EXPECT_EQ(menu["MenuFileSave"].caption(), "&Save");
  EXPECT_EQ(menu["MenuFileSave"].shortcut(), "Ctrl+S");
  EXPECT_FALSE(menu["MenuFileSave"].enabled());
  EXPECT_TRUE(menu["MenuFileRecentOne"].checked());
  EXPECT_FALSE(menu["MenuPopup"].visible());
  EXPECT_TRUE(menu["MenuFileDiv"].isSeparator());
  EXPECT_EQ(w.menuBar(), (std::vector<MenuItem*>{&menu["MenuFile"], &menu["MenuPopup"]}));
  EXPECT_EQ(menu["MenuFile"].items(), (std::vector<MenuItem*>{&menu["MenuFileSave"], &menu["MenuFileDiv"],
                                                               &menu["MenuFileRecent"], &menu["MenuFileExit"]}));
  EXPECT_EQ(menu["MenuFileRecentOne"].parentMenu(), &menu["MenuFileRecent"]);
  // The items are the form's own, under their names.
  EXPECT_EQ(w.control("MenuFileExit"), &menu["MenuFileExit"]);
}

// open runs the head's own command, and a hidden head's children can still be chosen; choose
// returns true for each item whose command ran.
TEST_F(CommandMenuTest, AChosenItemRunsItsCommandOnTheWindow) {
  EXPECT_TRUE(menu["MenuFile"].open());
  EXPECT_TRUE(menu["MenuFileExit"].choose());
  EXPECT_TRUE(menu["MenuFileRecentOne"].choose());
  EXPECT_TRUE(menu["MenuPopupGo"].choose());
  EXPECT_EQ(w.ran, (std::vector<QString>{"opened", "exit", "one", "go"}));
  w.ran.clear();
  // Disabled at design, a separator, a head without a command: nothing runs.
  EXPECT_FALSE(menu["MenuFileSave"].choose());
  EXPECT_FALSE(menu["MenuFileDiv"].choose());
  EXPECT_FALSE(menu["MenuFileRecent"].Click.connected());
  EXPECT_TRUE(w.ran.empty());
}

// Looking up a name that no row gives throws logic_error, and so does building a menu from a row
// whose parent name matches no row.
TEST_F(CommandMenuTest, ANameNoRowGivesIsAFaultOfTheProgram) {
  EXPECT_THROW((void)menu["MenuFileSaveAs"], std::logic_error);
  const CommandRow<Window> orphan[] = {{"MenuLost", "&Lost", "", "MenuNowhere", kPlain, nullptr}};
  Window other;
  EXPECT_THROW((void)CommandMenu(other, other, std::span<const CommandRow<Window>>(orphan)), std::logic_error);
}

}  // namespace
