// Menus built from a table of rows as the user meets them in a real window, offscreen: what
// the menus show, and the handler a row names runs when the user chooses its item from the
// menu, by its shortcut or opens its menu. Then the main window's own menus as they show.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <map>

#include "app/app_state.h"
#include "app/main_form.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/scripted_dialogs.h"
#include "support/menu_probe.h"

using namespace vm;

namespace {

// A menu's entries as the user reads them: the caption (with its access key and the shortcut
// after a tab), "-" for a separator, "(off)" after an entry that cannot be chosen.
std::vector<QString> Entries(QMenu* menu) {
  std::vector<QString> out;
  for (QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    const QString text = a->isSeparator() ? QStringLiteral("-") : a->text();
    out.push_back(a->isEnabled() ? text : text + QStringLiteral(" (off)"));
  }
  return out;
}

class MenuTableWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    forms::BuildMenus<test::Probe>(f, test::kProbeRows);
    f.move(0, 0, 6000, 4000);
    window = std::make_unique<gui::FormWindow>(f, barrier);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  ScriptedDialogs dialogs;
  gui::ErrorBarrier barrier{dialogs};
  test::Probe f;
  std::unique_ptr<gui::FormWindow> window;
};

TEST_F(MenuTableWindow, TheMenusShowTheRowsCaptionsShortcutsAndStates) {
  QMenu* file = window->menuFor(&f.MenuFile);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "&File");
  EXPECT_EQ(Entries(file), (std::vector<QString>{"&Save\tCtrl+S (off)", "-", "&Recent", "E&xit\tCtrl+Q"}));
  EXPECT_EQ(Entries(window->menuFor(&f.MenuFileRecent)), std::vector<QString>{"&1 Lens"});
  EXPECT_TRUE(window->actionFor(&f.MenuFileRecentOne)->isChecked());
  EXPECT_EQ(Entries(window->menuFor(&f.MenuView)), std::vector<QString>{"Zoom &In\tF11 (off)"});
  EXPECT_TRUE(window->actionFor(&f.MenuViewZoom)->isChecked());
  EXPECT_FALSE(window->menuFor(&f.MenuPopup)->menuAction()->isVisible());
}

TEST_F(MenuTableWindow, ChoosingFromTheMenuOrByShortcutRunsTheRowsHandler) {
  emit window->menuFor(&f.MenuFile)->aboutToShow();  // the user opens File
  EXPECT_EQ(f.ran, std::vector<QString>{"MenuFile"});
  f.ran.clear();
  window->actionFor(&f.MenuFileExit)->trigger();
  EXPECT_EQ(f.ran, std::vector<QString>{"MenuFileExit"});
  f.ran.clear();
  window->actionFor(&f.MenuFileRecentOne)->trigger();
  EXPECT_EQ(f.ran, std::vector<QString>{"MenuFileRecentOne"});
  // A shortcut opens the item's menu first, as a user's would.
  f.ran.clear();
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(f.ran, (std::vector<QString>{"MenuFile", "MenuFileExit"}));
  // Save stays as the table made it, disabled: neither the menu nor its shortcut runs it.
  f.ran.clear();
  window->actionFor(&f.MenuFileSave)->trigger();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(f.ran, std::vector<QString>{"MenuFile"});
}

// The main window's menus at design, as a user who opens them reads them.
class MainFormMenusWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<gui::FormWindow>(form, barrier);
    window->show();
    QApplication::processEvents();
  }
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  MainForm form{state, app::LayoutSize::Large};
  gui::ErrorBarrier barrier{dialogs};
  std::unique_ptr<gui::FormWindow> window;
};

TEST_F(MainFormMenusWindow, FileAndMoveMenusShowTheirCommandsAndShortcuts) {
  EXPECT_EQ(Entries(window->menuFor(&form.MenuFile)),
            (std::vector<QString>{"&New Rx\tCtrl+N", "&Save\tCtrl+S (off)", "Save &As\tCtrl+C", "&Find Rx\tF3",
                                  "&Delete Rx\tCtrl+D", "-", "Open &Glass Cat", "-", "&Print\tCtrl+P", "&Import",
                                  "&Link", "&Export", "&Unlock Library\tCtrl+U (off)", "-", "vl &Maintenance",
                                  "E&xit\tCtrl+Q"}));
  EXPECT_EQ(Entries(window->menuFor(&form.MenuEditMove)),
            (std::vector<QString>{"&Surface", "&Element", "&Train", "&Rx", "-",
                                  "Vertex of Current Surf to &Center\tCtrl+V",
                                  "Rx from Cursor Position to Center\tCtrl+W"}));
  EXPECT_EQ(Entries(window->menuFor(&form.MenuTraceSpotNumber)),
            (std::vector<QString>{"&2000", "&1250", "&700", "&300"}));
  EXPECT_TRUE(window->actionFor(&form.MenuTraceSpotNumber300)->isChecked());
}

// Every shortcut a menu shows is a key of its own: pressing it reaches that one command.
TEST_F(MainFormMenusWindow, EveryShortcutShownIsAKeyOfItsOwn) {
  std::map<QString, QString> owner;  // key -> the item it runs
  for (forms::Control* c : form.controls()) {
    if (c->kind() != forms::ControlKind::Menu) continue;
    const auto* item = static_cast<const forms::MenuItem*>(c);
    const QAction* a = window->actionFor(item);
    if (!a || !a->text().contains('\t')) continue;
    const QString shown = a->text().section('\t', 1);
    SCOPED_TRACE(item->displayName().toStdString());
    EXPECT_EQ(window->shortcutFor(item), QKeySequence(shown));
    EXPECT_TRUE(owner.emplace(window->shortcutFor(item).toString(), item->displayName()).second)
        << shown.toStdString() << " is also " << owner[window->shortcutFor(item).toString()].toStdString();
  }
  EXPECT_EQ(owner.size(), 20u);  // none is lost on the way
}

}  // namespace
