// The sizes of the program's dialogs as the user meets them, shown as the program shows them:
// the resizable dialogs keep their controls in proportion when the user resizes them, the fixed
// ones keep their size and offer no minimise or maximise button, and every message box is wide
// enough for its title, breaks its lines only where it must and stays on the screen with its
// buttons, whatever the screen (the test runs offscreen, and under Xvfb at 800 x 600 and at
// 1920 x 1080: DialogSizesOnBareX).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cmath>
#include <functional>
#include <map>

#include "app/frm_about.h"
#include "app/help_commands.h"
#include "app/main_form.h"
#include "app/frm_splash.h"
#include "app/shell_open.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_form_host.h"
#include "imaging/frm_object_map.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"

namespace vm::test {
namespace {

std::string Describe(const QRect& r) {
  return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// The rectangle a widget covers on the screen.
QRect OnScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The room a window manager's title bar takes for a title: the title in a bold font of the
// desktop's size, then the window's icon and its three buttons (some 24 pixels each with the
// frame). A narrower box cuts its title ("V…a").
int TitleBarNeed(const QString& title) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  return QFontMetrics(bold).horizontalAdvance(title) + 4 * 24;
}

class DialogSizesWindow : public ::testing::Test, public MainWindowWidgets {
 protected:
  void SetUp() override {
    open();
    state.shell.formHost = &host;
  }

  // Runs `command`; once the dialog window it shows is up, `look` runs on it, then the dialog is
  // closed as its close box closes it.
  void withDialog(const std::function<void()>& command, const std::function<void(gui::FormWindow&)>& look) {
    bool looked = false;
    {
      ModalSteps steps({[&](QWidget* modal) {
        auto* dialog = qobject_cast<gui::FormWindow*>(modal);
        if (!dialog || !dialog->isVisible()) return false;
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

// The place and size of every control the dialog shows, in its client area.
std::map<const forms::Control*, QRect> ControlPlaces(gui::FormWindow& dialog) {
  std::map<const forms::Control*, QRect> places;
  for (const forms::Control* c : dialog.form().controls()) {
    QWidget* w = dialog.widgetFor(c);
    if (!w || !w->isVisible() || w->parentWidget() != dialog.clientArea()) continue;
    places[c] = w->geometry();
  }
  return places;
}

// The user drags the dialog to 1200 x 700, then back to the size it had: each control moves and
// grows with the window by the ratio of the new to the previous size, on each axis (a plain combo
// box keeps the height its font gives it), and comes back to where it was.
TEST_F(DialogSizesWindow, TheResizableDialogsScaleTheirControlsWithTheUsersSize) {
  struct Case {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"program defaults",
       [this] {
         dialogs.queueMsgBox(vbNo);  // "Close Now?" as it closes: no
         form->MenuViewOptionsReset_Click();
       }},
      {"glass catalogue", [this] { form->MenuFileOpenGlassCat_Click(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withDialog(c.open, [](gui::FormWindow& dialog) {
      const QSize before = dialog.size();
      const auto shown = ControlPlaces(dialog);
      ASSERT_GE(shown.size(), 2u);
      const QSize dragged(1200, 700);
      const double rx = double(dragged.width()) / before.width(), ry = double(dragged.height()) / before.height();
      dialog.resize(dragged);
      QApplication::processEvents();
      ASSERT_EQ(dialog.size(), dragged);
      const auto scaled = ControlPlaces(dialog);
      for (const auto& [control, was] : shown) {
        SCOPED_TRACE(control->displayName().toStdString() + " was " + Describe(was));
        ASSERT_TRUE(scaled.count(control));
        const QRect now = scaled.at(control);
        // Twips rounded to pixels at each end: two pixels at most.
        EXPECT_NEAR(now.left(), was.left() * rx, 2);
        EXPECT_NEAR(now.top(), was.top() * ry, 2);
        EXPECT_NEAR(now.width(), was.width() * rx, 2);
        if (control->kind() != forms::ControlKind::ComboBox) {
          EXPECT_NEAR(now.height(), was.height() * ry, 2);
        }
      }
      dialog.resize(before);
      QApplication::processEvents();
      const auto back = ControlPlaces(dialog);
      for (const auto& [control, was] : shown) {
        SCOPED_TRACE(control->displayName().toStdString());
        const QRect now = back.at(control);
        EXPECT_NEAR(now.left(), was.left(), 2);
        EXPECT_NEAR(now.top(), was.top(), 2);
        EXPECT_NEAR(now.width(), was.width(), 2);
        if (control->kind() != forms::ControlKind::ComboBox) {
          EXPECT_NEAR(now.height(), was.height(), 2);
        }
      }
    });
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
  }
}

// The about box and the object-map window have a fixed border: the size limits are the size,
// the title bar offers no minimise or maximise button (where a window manager draws buttons all
// the same, it cannot change the size), and a drag to 1200 x 700 leaves the window and its
// controls as they were.
TEST_F(DialogSizesWindow, TheFixedDialogsKeepTheirSize) {
  imaging::FrmObjectMap map{state};
  struct Case {
    const char* name;
    std::function<void()> open;
    QSize size;  // the form's twips at 15 to a pixel
  } cases[] = {
      {"about box", [this] { app::ShowAboutBox(*form); }, QSize(5400 / 15, 2400 / 15)},
      {"object map", [&] { host.showModal(map, form.get()); }, QSize(405, 400)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    withDialog(c.open, [&](gui::FormWindow& dialog) {
      const Qt::WindowFlags f = dialog.windowFlags();
      EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << std::hex << f.toInt();
      EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << std::hex << f.toInt();
      EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << std::hex << f.toInt();
      EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << std::hex << f.toInt();
      const QSize size = dialog.size();
      EXPECT_GE(size.width(), c.size.width());
      EXPECT_GE(size.height(), c.size.height());
      EXPECT_EQ(dialog.minimumSize(), size);
      EXPECT_EQ(dialog.maximumSize(), size);
      const auto shown = ControlPlaces(dialog);
      dialog.resize(1200, 700);
      QApplication::processEvents();
      EXPECT_EQ(dialog.size(), size);
      EXPECT_EQ(ControlPlaces(dialog), shown);
    });
  }
}

// The about box, chosen from the Help menu, opens centred on the main window, wherever that
// stands (not at the screen's corner).
TEST_F(DialogSizesWindow, TheAboutBoxOpensCentredOnTheMainWindow) {
  window->showNormal();
  window->move(120, 90);
  QApplication::processEvents();
  withDialog([this] { chooseFromMenu(form->MenuHelpAbout); }, [&](gui::FormWindow& about) {
    EXPECT_EQ(about.windowTitle(), "About Velmora");
    const QRect main = window->frameGeometry();
    // The box is placed by its form's size, which counts a frame the window adds (a few pixels).
    const QRect box = about.frameGeometry();
    EXPECT_NEAR(box.x() + box.width() / 2.0, main.x() + main.width() / 2.0, 4) << Describe(box) << " on " << Describe(main);
    EXPECT_NEAR(box.y() + box.height() / 2.0, main.y() + main.height() / 2.0, 4) << Describe(box) << " on " << Describe(main);
  });
}

// The start-up window is a fixed dialog with no control box: its border alone, no title bar and
// no button to close, minimise or maximise it, the size it was designed with (7665 x 5070 twips,
// 15 to a pixel), which a drag does not change, and its frame whole inside it.
TEST_F(DialogSizesWindow, TheStartUpWindowIsAFixedDialogWithoutControlBox) {
  app::FrmSplash splash(state);
  gui::FormWindow window(splash, barrier);
  window.show();
  QApplication::processEvents();
  const Qt::WindowFlags f = window.windowFlags();
  EXPECT_EQ(window.windowType(), Qt::Dialog) << std::hex << f.toInt();
  EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << std::hex << f.toInt();
  for (const Qt::WindowType absent : {Qt::WindowTitleHint, Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
    EXPECT_FALSE(f.testFlag(absent)) << std::hex << absent << " in " << f.toInt();
  const QSize size(7665 / 15, 5070 / 15);
  EXPECT_EQ(window.size(), size);
  EXPECT_EQ(window.minimumSize(), size);
  EXPECT_EQ(window.maximumSize(), size);
  window.resize(1200, 700);
  QApplication::processEvents();
  EXPECT_EQ(window.size(), size);
  const QWidget* frame = window.widgetFor(&splash.Frame1);
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(window.clientArea()->rect().contains(frame->geometry()))
      << Describe(frame->geometry()) << " in " << Describe(window.clientArea()->rect());
}

// ---- message and input boxes --------------------------------------------------------------

const QString kHint5 =
    "After setting values for Surface #1 in the Rx Detail Grid, click in the plot area\r\n"
    "to set the position of the vertex of Surface # 1.\r\n\r\n"
    "For subsequent surfaces, click anywhere in the plot area to refresh the Rx Drawing.\r\n\r\n"
    "When the Rx is saved, the last surface with Surface Type = 'New' will be deleted.";

// Shows the box as the program does and runs `look` on it while it is up.
template <class Box>
void WhileShown(const std::function<void()>& show, const std::function<void(Box&)>& look) {
  bool looked = false;
  {
    ModalSteps steps({[&](QWidget* modal) {
      auto* box = qobject_cast<Box*>(modal);
      if (!box || !box->isVisible()) return false;
      QApplication::processEvents();
      look(*box);
      looked = true;
      box->reject();
      return true;
    }});
    show();
  }
  EXPECT_TRUE(looked);
}

// The lines a label shows, as its text is laid out at its width.
int ShownLines(const QLabel& label) {
  const QFontMetrics fm(label.font());
  const QRect r = fm.boundingRect(label.contentsRect(), int(label.alignment()) | Qt::TextWordWrap, label.text());
  return int(std::lround(double(r.height()) / fm.lineSpacing()));
}

// Every box is at least as wide as its title needs, and a line breaks only where the screen is
// too narrow for it: hint 5's first line keeps "area" with it.
TEST(MessageBoxSizes, EveryBoxIsAsWideAsItsTitleAndBreaksNoLineThatFits) {
  gui::QtDialogs dialogs;
  struct Case {
    const char* prompt;
    const char* title;
    QString text;
  } cases[] = {
      {"refused entry", "Velmora", "Incorrect Entry!"},
      {"hint 5", "Velmora Hint #5", kHint5},
      {"a long title", "Shorter Wavelength Recommended", "OK?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prompt);
    WhileShown<QMessageBox>([&] { dialogs.msgBox(c.text, vbOKOnly, c.title); },
                            [&](QMessageBox& box) {
                              EXPECT_EQ(box.windowTitle(), c.title);
                              EXPECT_GE(box.width(), TitleBarNeed(c.title));
                              auto* label = box.findChild<QLabel*>("qt_msgbox_label");
                              ASSERT_NE(label, nullptr);
                              const QString shown = QString(c.text).replace("\r\n", "\n");
                              EXPECT_EQ(label->text(), shown);
                              EXPECT_EQ(ShownLines(*label), shown.count('\n') + 1) << box.width();
                            });
  }
  WhileShown<QInputDialog>([&] { dialogs.inputBox("Enter New Password", "Resetting Password . . ."); },
                           [&](QInputDialog& box) {
                             EXPECT_GE(box.width(), TitleBarNeed("Resetting Password . . ."));
                           });
}

// The import's report of a lens file with 400 refused rows: the box shows the lines that fit and
// the whole text in its details; shown, with its details opened too, the box and its buttons lie
// inside the screen.
TEST(MessageBoxSizes, AReportTallerThanTheScreenKeepsTheBoxAndItsButtonsOnTheScreen) {
  QStringList rows;
  for (int k = 1; k <= 400; ++k)
    rows << QString("'Lens %1' was not imported: surface %2, R_of_C 'x%1' is refused. The column holds numbers "
                    "only, and the value read from the file is no number.")
                .arg(k)
                .arg(k % 9 + 1);
  const QString report = rows.join("\r\n");
  gui::QtDialogs dialogs;
  WhileShown<QMessageBox>([&] { dialogs.msgBox(report, vbOKOnly | vbExclamation, "Import"); }, [&](QMessageBox& box) {
    const QRect screen = box.screen()->availableGeometry();
    SCOPED_TRACE("screen " + Describe(screen));
    EXPECT_EQ(box.detailedText(), QString(report).replace("\r\n", "\n"));
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    // The room is used: at least a third of the screen's height shows the text.
    EXPECT_GE(label->height(), screen.height() / 3);
    // Every button of the box, "Show Details..." among them.
    const QList<QAbstractButton*> buttons = box.findChildren<QAbstractButton*>();
    QAbstractButton* details = nullptr;
    for (QAbstractButton* b : buttons)
      if (b->text().startsWith("Show Details")) details = b;
    ASSERT_NE(details, nullptr);
    ASSERT_GE(buttons.size(), 2);
    for (bool opened : {false, true}) {
      SCOPED_TRACE(opened ? "details opened" : "details closed");
      if (opened) {
        details->click();
        QApplication::processEvents();
      }
      EXPECT_TRUE(screen.contains(box.frameGeometry())) << Describe(box.frameGeometry());
      for (QAbstractButton* b : buttons) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_TRUE(b->isVisible());
        EXPECT_TRUE(screen.contains(OnScreen(b))) << Describe(OnScreen(b));
      }
    }
  });
}

}  // namespace
}  // namespace vm::test
