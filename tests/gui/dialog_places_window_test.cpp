// Where the dialogs stand and what a window manager may do with them, shown as the program shows
// them: each dialog opens centred on the main window where the user moved it, frame on frame
// (title bar and borders counted where a window manager draws them), the fixed ones belong to
// the main window and ask for no minimise or maximise button, and a modal window the manager
// minimises all the same comes back. The test runs offscreen, on a bare X server and under
// openbox (DialogPlacesOnBareX, DialogPlacesUnderOpenbox; VELMORA_TEST_WINDOW_MANAGER names the
// manager there).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "app/main_form.h"
#include "app/shell_open.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_form_host.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"

namespace vm::test {
namespace {

std::string Describe(const QRect& r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

bool UnderWindowManager() { return !qEnvironmentVariableIsEmpty("VELMORA_TEST_WINDOW_MANAGER"); }

// Whether the window shows with its frame, as the window manager frames it (at once where
// there is none).
bool Framed(const QWidget& w) { return !UnderWindowManager() || w.frameGeometry() != w.geometry(); }

// How far the centre of `inner` stands from the centre of `outer`, in pixels, on each axis.
QPointF CentreOffset(const QRect& inner, const QRect& outer) {
  return QPointF(inner.x() + inner.width() / 2.0 - (outer.x() + outer.width() / 2.0),
                 inner.y() + inner.height() / 2.0 - (outer.y() + outer.height() / 2.0));
}

class DialogPlacesWindow : public ::testing::Test, public MainWindowWidgets {
 protected:
  void SetUp() override {
    open(app::LayoutSize::Medium);
    if (HasFatalFailure()) return;
    state.shell.formHost = &host;
  }

  // The user restores the main window and drags it to `place`.
  void moveMainWindow(const QRect& place) {
    window->showNormal();
    (void)QTest::qWaitFor([&] { return !window->isMaximized(); }, 2000);
    window->resize(place.size());
    window->move(place.topLeft());
    (void)QTest::qWaitFor([&] { return Framed(*window) && window->frameGeometry().topLeft() == place.topLeft(); }, 3000);
    QApplication::processEvents();
  }

  // Runs `command`; once the dialog window it shows is up and framed, `look` runs on it, then the
  // dialog is closed as its close box closes it.
  void withDialog(const std::function<void()>& command, const std::function<void(gui::FormWindow&)>& look) {
    bool looked = false;
    {
      ModalSteps steps({[&](QWidget* modal) {
        auto* dialog = qobject_cast<gui::FormWindow*>(modal);
        if (!dialog || !dialog->isVisible()) return false;
        (void)QTest::qWaitFor([&] { return Framed(*dialog); }, 3000);
        QApplication::processEvents();
        look(*dialog);
        looked = true;
        dialog->form().unload();
        return true;
      }});
      command();
    }
    EXPECT_TRUE(looked);
  }

  gui::QtFormHost host{barrier};
};

// The main window moved away from where the program placed it: each dialog opens with the
// centre of its frame on the centre of the main window's frame (within the pixel that halving
// an odd size leaves).
TEST_F(DialogPlacesWindow, EachDialogOpensCentredOnTheMovedMainWindow) {
  moveMainWindow(QRect(150, 110, 1000, 700));
  const QRect main = window->frameGeometry();
  // Where the user left it (a window manager may put the frame a few pixels off the place asked).
  ASSERT_LE((main.topLeft() - QPoint(150, 110)).manhattanLength(), 40) << Describe(main);
  struct Case {
    const char* name;
    const char* title;
    std::function<void()> open;
  } cases[] = {
      {"about box", "About Velmora", [this] { chooseFromMenu(form->MenuHelpAbout); }},
      {"program defaults", "Reset Program Defaults",
       [this] {
         dialogs.queueMsgBox(vbNo);  // "Close Now?" as it closes: no
         chooseFromMenu(form->MenuViewOptionsReset);
       }},
      {"glass catalogue", "Glass Catalog", [this] { chooseFromMenu(form->MenuFileOpenGlassCat); }},
      {"object map", "Object Map", [this] { form->MenuTraceExtended_Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withDialog(c.open, [&](gui::FormWindow& dialog) {
      EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
      // Placed again once framed: the place settles at once.
      (void)QTest::qWaitFor([&] {
        const QPointF off = CentreOffset(dialog.frameGeometry(), main);
        return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
      }, 2000);
      const QRect box = dialog.frameGeometry();
      const QPointF off = CentreOffset(box, main);
      EXPECT_LE(std::abs(off.x()), 1.0) << Describe(box) << " on " << Describe(main);
      EXPECT_LE(std::abs(off.y()), 1.0) << Describe(box) << " on " << Describe(main);
      EXPECT_EQ(window->frameGeometry(), main);
    });
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
  }
}

// The about box is a dialog of the main window's, modal, with a title and a close button and no
// minimise or maximise button; so is every message box.
TEST_F(DialogPlacesWindow, TheFixedDialogsBelongToTheMainWindowAndAskForNoMinimiseOrMaximise) {
  auto expectFixedDialog = [&](QWidget& w) {
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Dialog) << std::hex << f.toInt();
    EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << std::hex << f.toInt();
    EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << std::hex << f.toInt();
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << std::hex << f.toInt();
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << std::hex << f.toInt();
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << std::hex << f.toInt();
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->transientParent(), window->windowHandle());
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
  };
  withDialog([this] { chooseFromMenu(form->MenuHelpAbout); }, [&](gui::FormWindow& about) {
    expectFixedDialog(about);
    EXPECT_TRUE(about.isModal());
  });
  std::unique_ptr<QMessageBox> box(gui::makeMessageBox("A message", vbOKOnly, QString(), window.get()));
  box->show();
  (void)QTest::qWaitFor([&] { return Framed(*box); }, 3000);
  expectFixedDialog(*box);
  box->hide();
}

// A window manager that draws a minimise button on a dialog all the same (openbox does on
// every window) minimises it when that is clicked: the modal about box and a message box come
// back at once, for they alone take the user's input while they are up.
TEST_F(DialogPlacesWindow, AModalDialogTheWindowManagerMinimisesComesBack) {
  if (!UnderWindowManager()) GTEST_SKIP() << "only a window manager minimises a window";
  auto minimiseAndWait = [](QWidget& w) {
    w.windowHandle()->showMinimized();  // as its title bar's button asks the manager
    QTest::qWait(500);
    (void)QTest::qWaitFor([&] { return w.isVisible() && !w.isMinimized(); }, 3000);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isMinimized());
    EXPECT_FALSE(w.windowState().testFlag(Qt::WindowMinimized));
  };
  withDialog([this] { chooseFromMenu(form->MenuHelpAbout); }, [&](gui::FormWindow& about) {
    SCOPED_TRACE("about box");
    minimiseAndWait(about);
  });
  std::unique_ptr<QMessageBox> box(gui::makeMessageBox("A message", vbOKOnly, QString(), window.get()));
  box->setWindowModality(Qt::ApplicationModal);
  box->show();
  (void)QTest::qWaitFor([&] { return Framed(*box); }, 3000);
  SCOPED_TRACE("message box");
  minimiseAndWait(*box);
  box->hide();
}

}  // namespace
}  // namespace vm::test
