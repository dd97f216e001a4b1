#include "support/main_window_widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/frm_splash.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/stale_things.h"
#include "catalogue/catalogue_state.h"
#include "platform/screen_info.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm::test {

std::unique_ptr<MainForm> LoadMainForm(AppState& state, Canvas& plot, app::LayoutSize layout) {
  // A screen of each size the automatic choice gives that layout.
  switch (layout) {
    case app::LayoutSize::Small: state.app.screen = ScreenInfo::fromPixels(800, 600); break;
    case app::LayoutSize::Medium: state.app.screen = ScreenInfo::fromPixels(1024, 768); break;
    case app::LayoutSize::MediumWide: state.app.screen = ScreenInfo::fromPixels(1280, 1024); break;
    case app::LayoutSize::Large: state.app.screen = ScreenInfo::fromPixels(1920, 1080); break;
  }
  app::SetDataPaths(state);
  app::OpenProgramDb(state);
  auto form = std::make_unique<MainForm>(state, layout);
  state.app.mainForm = form.get();
  state.app.PlotAspect = form->preset.PlotAspect;
  form->Plot.setCanvas(&plot);
  form->load();
  return form;
}

MainWindowWidgets::MainWindowWidgets() : MainWindowWidgets(std::make_shared<DataFolder>()) {}

MainWindowWidgets::MainWindowWidgets(std::shared_ptr<DataFolder> on) : folderHeld_(std::move(on)), folder(*folderHeld_) {
  // As the program does: after each user event what no longer matches its inputs is blanked or
  // ended.
  barrier.setAfterOutermost([this] { app::EndWhatIsStale(state); });
}

void MainWindowWidgets::open(app::LayoutSize layout) {
  form = LoadMainForm(state, plot, layout);
  ASSERT_FALSE(state.app.Ended) << dialogs.messages().join("|").toStdString();
  // As the start goes on once the window is up: the boxes, wavelengths and drawing of the
  // prescription the load left in the working copy.
  app::ShowCurrentPrescription(state, *form);
  window = std::make_unique<gui::FormWindow>(*form, barrier);
  const QSize extent = window->controlsExtent();
  window->resize(extent.width() + 4, extent.height() + window->menuBar()->sizeHint().height() + 4);
  window->show();
  window->activateWindow();
  QApplication::processEvents();
  list = qobject_cast<QTableView*>(window->widgetFor(&form->GridListing));
  grid = qobject_cast<QTableView*>(window->widgetFor(&form->GridDetail));
  ASSERT_NE(list, nullptr);
  ASSERT_NE(grid, nullptr);
}

int MainWindowWidgets::listRowOf(const QString& name) const {
  for (int r = 0; r < form->GridListing.rowCount(); ++r)
    if (form->GridListing.cellValue(r, 0).toString() == name) return r;
  return -1;
}

void MainWindowWidgets::expandSurfaceGrid() {
  auto* expand = qobject_cast<QPushButton*>(window->widgetFor(&form->CommandExpand));
  ASSERT_NE(expand, nullptr);
  QTest::mouseClick(expand, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_EQ(form->CommandExpand.caption(), "-");
}

void MainWindowWidgets::chooseInList(const QString& name, int col) {
  const int row = listRowOf(name);
  ASSERT_GE(row, 0) << name.toStdString();
  ClickCell(list, row, col);
  QApplication::processEvents();
  ASSERT_EQ(state.catalogue.CurRxName, name);
}

void MainWindowWidgets::openOn(const QString& name, bool showGrid) {
  open();
  if (::testing::Test::HasFatalFailure()) return;
  chooseInList(name);
  if (::testing::Test::HasFatalFailure()) return;
  if (showGrid) expandSurfaceGrid();
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  dialogs.clear();
}

void MainWindowWidgets::chooseFromMenu(forms::MenuItem& command) {
  if (forms::MenuItem* parent = command.parentMenu()) emit window->menuFor(parent)->aboutToShow();
  window->actionFor(&command)->trigger();
  QApplication::processEvents();
}

namespace {

// The widget a typed key goes to. On a real X server the focus comes back to the window a moment
// after a modal box has closed, later on a busy machine, so it is waited for (at most 5 s); a key
// that finds no widget to take it fails the test instead of ending the whole test program.
QWidget* KeyTarget(const QString& key) {
  for (int k = 0; k < 250 && !QApplication::focusWidget(); ++k) QTest::qWait(20);
  QWidget* target = QApplication::focusWidget();
  if (!target) ADD_FAILURE() << "No widget has the keyboard focus for the key " << key.toStdString();
  return target;
}

}  // namespace

void MainWindowWidgets::key(QChar ch) {
  if (QWidget* target = KeyTarget(QString(ch))) QTest::keyClick(target, ch.toLatin1());
  QApplication::processEvents();
}

void MainWindowWidgets::key(Qt::Key k) {
  if (QWidget* target = KeyTarget(QKeySequence(k).toString())) QTest::keyClick(target, k);
  QApplication::processEvents();
}

QLineEdit* MainWindowWidgets::lineEditOf(forms::Control& c) const {
  QWidget* w = window->widgetFor(&c);
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(w);
}

void MainWindowWidgets::typeIntoBox(forms::Control& c, const QString& text) {
  QLineEdit* w = lineEditOf(c);
  ASSERT_NE(w, nullptr);
  // A click into a window makes it the active one on a real screen; the offscreen platform waits
  // for the window to be activated, as a command that had opened a menu or a box leaves it.
  if (QApplication::activeWindow() != w->window() && !QApplication::activeModalWidget()) {
    w->window()->activateWindow();
    QApplication::processEvents();
  }
  QTest::mouseClick(w, Qt::LeftButton);
  QApplication::processEvents();
  // Each key to the widget that has the focus, once a box has given it back (as key() types it);
  // a key that finds none fails the test, and nothing more is typed.
  QWidget* target = KeyTarget(QStringLiteral("End"));
  if (!target) return;
  QTest::keyClick(target, Qt::Key_End);
  if (!(target = KeyTarget(QStringLiteral("Shift+Home")))) return;
  QTest::keyClick(target, Qt::Key_Home, Qt::ShiftModifier);
  for (QChar ch : text) {
    if (!(target = KeyTarget(QString(ch)))) return;
    QTest::keyClick(target, ch.toLatin1());
  }
  QApplication::processEvents();
}

void MainWindowWidgets::keys(const QString& text) {
  for (QChar ch : text) key(ch);
}

void MainWindowWidgets::menuKeys(forms::MenuItem& top, const QString& letters, const char* picture) {
  QMenuBar* bar = window->menuBar();
  QMenu* menu = window->menuFor(&top);
  ASSERT_NE(menu, nullptr) << top.name().toStdString();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
  QWidget* shown = nullptr;
  const QString keys = letters.isEmpty() ? QStringLiteral("\x1b") : letters;
  for (QChar ch : keys) {
    // The menu (or submenu) the last key opened, once it shows.
    QWidget* popup = nullptr;
    for (int k = 0; k < 100 && (!popup || popup == shown); ++k) {
      QApplication::processEvents();
      popup = QApplication::activePopupWidget();
      if (!popup || popup == shown) QTest::qWait(10);
    }
    ASSERT_NE(popup, nullptr) << "no menu open before " << QString(ch).toStdString();
    shown = popup;
    if (picture && ch == keys.back()) {
      EXPECT_TRUE(popup->grab().toImage().save(outputDir() + "/" + picture));
    }
    if (ch == QChar(0x1b)) QTest::keyClick(popup, Qt::Key_Escape);
    else QTest::keyClick(popup, ch.toLatin1());
  }
  for (int k = 0; k < 10; ++k) {
    QApplication::processEvents();
    QTest::qWait(10);
  }
}

bool MainWindowWidgets::menuEnabled(forms::MenuItem& top) const {
  QMenu* menu = window->menuFor(&top);
  return menu && menu->menuAction()->isEnabled();
}

MainWindowWidgets::~MainWindowWidgets() {
  // A menu a test left open goes with the window.
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  window.reset();
  state.app.mainForm = nullptr;
}

}  // namespace vm::test
