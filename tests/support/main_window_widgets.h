#pragma once
// The main window after its load as the user meets it, as real widgets (offscreen in the
// tests): a fresh data folder with the delivered files, the Large layout loaded as the start
// loads it (the working copy holds a prescription, the list stands on it), and its FormWindow
// shown. A gui test fixture derives from it and from testing::Test and calls open() in SetUp.
#include <memory>

class QLineEdit;
class QTableView;

#include "app/app_state.h"
#include "app/layout_choice.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/forms/menu.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/shown_dialogs.h"

namespace vm::test {

// The main window's layout (Large unless asked) loaded on the data folder VELMORA_DATA_PATH
// names, as the start loads it on a screen that picks that layout (1920 x 1080 for Large): the
// program database opened, the window model made current and its drawing on `plot`. The load
// may have ended the program (state.app.Ended).
std::unique_ptr<MainForm> LoadMainForm(AppState& state, Canvas& plot,
                                       app::LayoutSize layout = app::LayoutSize::Large);

class MainWindowWidgets {
 public:
  MainWindowWidgets();
  // A window on the data folder an earlier window had (a start after that one ended): the folder
  // lives as long as the last window that shares it.
  explicit MainWindowWidgets(std::shared_ptr<DataFolder> on);
  ~MainWindowWidgets();
  MainWindowWidgets(const MainWindowWidgets&) = delete;
  MainWindowWidgets& operator=(const MainWindowWidgets&) = delete;

  // Loads the window in `layout` on a screen that picks it, shows the current prescription as
  // the start does and shows the window; a load that ended the program fails the test with its
  // messages.
  void open(app::LayoutSize layout = app::LayoutSize::Large);

  // Shows the surface grid with the expand button, as a user does; fails the test when the
  // window does not switch.
  void expandSurfaceGrid();

  // The list's row that shows the prescription `name`, or -1.
  int listRowOf(const QString& name) const;
  // Chooses `name` as a user does, by a click on its row of the list (in column `col`); fails
  // the test when the list does not show it or the click did not make it current.
  void chooseInList(const QString& name, int col = 1);
  // open(), `name` chosen in the list, the surface grid shown when asked, and the dialogs'
  // record cleared: where most window tests start. A message shown on the way fails the test.
  void openOn(const QString& name, bool showGrid);
  // Opens the top-level menu with a click on its title in the menu bar, then types the access
  // keys of the items (submenus included) one by one, each into the menu that is open; with no
  // letters the menu is opened and closed again with Escape.
  // With `picture`, the menu the last letter goes to is saved under that name first.
  void menuKeys(forms::MenuItem& top, const QString& letters = {}, const char* picture = nullptr);
  // Runs a menu command as its menu delivers it: the menu's opening (its Click) first, then the
  // command, then the events it posted.
  void chooseFromMenu(forms::MenuItem& command);
  // Whether the top-level menu's title in the menu bar is enabled (what the user sees).
  bool menuEnabled(forms::MenuItem& top) const;
  // A key typed into the widget that has the focus, and the events it causes run; `keys` types
  // each character of a text so.
  void key(QChar ch);
  void key(Qt::Key k);
  void keys(const QString& text);
  // The line editor of a text box or of an editable combo box; nullptr for any other control.
  QLineEdit* lineEditOf(forms::Control& c) const;
  // A click into the box, its text selected with End and Shift+Home (Ctrl+A is a menu key) and
  // `text` typed key by key, each key as key() types it (to the widget with the focus, once a box
  // has given it back); fails the test when the control has no line editor.
  void typeIntoBox(forms::Control& c, const QString& text);

  // The data folder, shared with the windows started on it after this one (sharedFolder()).
  std::shared_ptr<DataFolder> sharedFolder() const { return folderHeld_; }

 private:
  std::shared_ptr<DataFolder> folderHeld_;

 public:
  DataFolder& folder;
  ShownDialogs dialogs;  // scripted; showBoxes(true) shows real modal boxes too
  AppState state{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<gui::FormWindow> window;
  // The prescription list and the surface grid as widgets (set by open()).
  QTableView* list = nullptr;
  QTableView* grid = nullptr;
};

}  // namespace vm::test
