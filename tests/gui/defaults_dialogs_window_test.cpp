// The defaults dialog and the about box as real windows, rendered offscreen to PNG files for a
// person to look at; and the password box shows no clear text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QLineEdit>
#include <QLabel>
#include <QMenuBar>

#include "app/app_state.h"
#include "app/frm_about.h"
#include "app/frm_defaults.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"
#include "support/widget_look.h"

namespace vm {
namespace {

QImage render(gui::FormWindow& window) {
  const QSize extent = window.controlsExtent();
  window.resize(extent.width() + 8, extent.height() + 8);
  window.show();
  QApplication::processEvents();
  return window.grab().toImage();
}

// The dialog over a fresh data folder, as a real window.
struct DefaultsDialogWindow : ::testing::Test {
  DefaultsDialogWindow() {
    data.open(st);
    st.dialogs = &dialogs;
    dlg.show();
  }
  test::DataFolder data;
  ScriptedDialogs dialogs;
  AppState st{dialogs};
  app::FrmDefaults dlg{st};
  gui::ErrorBarrier barrier{dialogs};
  gui::FormWindow window{dlg, barrier};
};

TEST_F(DefaultsDialogWindow, RendersWithTheLockOpenAndTheEntryMasked) {
  dlg.CommandAuthor.press();
  dlg.PW.userEdit("hidden");
  const QImage shot = render(window);
  EXPECT_TRUE(shot.save(test::outputDir() + "/defaults_dialog.png"));

  auto* pw = qobject_cast<QLineEdit*>(window.widgetFor(&dlg.PW));
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
  EXPECT_NE(pw->displayText(), "hidden");
  EXPECT_EQ(window.windowTitle(), "Reset Program Defaults");
  EXPECT_TRUE(window.widgetFor(&dlg.LabelPW)->isVisible());
  EXPECT_FALSE(window.widgetFor(&dlg.TextAuthor)->isEnabled());
}

TEST_F(DefaultsDialogWindow, TheBoxesTheLockDisablesLookDisabled) {
  // The author box is locked until the password is given: its text is drawn lighter than that
  // of a box that can be typed into.
  render(window);
  QWidget* author = window.widgetFor(&dlg.TextAuthor);
  ASSERT_FALSE(author->isEnabled());
  ASSERT_FALSE(dlg.TextAuthor.text().isEmpty());
  auto* open = qobject_cast<QLineEdit*>(window.widgetFor(&dlg.TextObjectDistance));
  ASSERT_NE(open, nullptr);
  ASSERT_TRUE(open->isEnabled());
  ASSERT_FALSE(open->text().isEmpty());
  EXPECT_GT(test::DarkestGrey(author), test::DarkestGrey(open) + 60);
}

// Typed into the real dialog and closed as a user does: values that cannot be stored keep the
// dialog open with a message in the program's words, and nothing is stored.
TEST_F(DefaultsDialogWindow, TypedValuesThatCannotBeStoredAreRefusedWithAMessage) {
  render(window);
  window.activateWindow();
  auto typeInto = [&](QWidget* w, const char* keys) {
    w->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w, keys);
  };
  auto stored = [&](const char* field) {
    return st.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Program Defaults]").arg(field));
  };

  auto* design = qobject_cast<QComboBox*>(window.widgetFor(&dlg.ComboDesignNM));
  ASSERT_NE(design, nullptr);
  typeInto(design->lineEdit(), "1E+308");
  EXPECT_EQ(dlg.ComboDesignNM.text(), "1E+308");
  window.close();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{"Custom wavelengths must be within the range from 200 to 2,000 nm"});
  EXPECT_TRUE(dlg.loaded());
  EXPECT_EQ(design->currentText(), "2000");
  EXPECT_EQ(stored("NewDesignNM").toString(), "  587.6 Helium d");

  dialogs.clear();
  typeInto(window.widgetFor(&dlg.TextObjectAngle), "ten");
  window.close();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{"Please enter a number for Obj Angle."});
  EXPECT_TRUE(dlg.loaded());
  EXPECT_EQ(stored("NewObjectAngle").toDouble(), 0);
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/defaults_dialog_refused.png"));

  dialogs.clear();
  typeInto(window.widgetFor(&dlg.TextObjectAngle), "12.5");
  dialogs.queueMsgBox(vbNo);
  window.close();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{app::kDefaultsCloseNow});
  EXPECT_EQ(stored("NewObjectAngle").toDouble(), 12.5);
  EXPECT_EQ(stored("NewDesignNM").toString(), "2000");
}

// A distance the box refuses on leaving it ("abc", a zero written "0.0") is not stored by
// closing the dialog with its close box either: the dialog stays open with the cursor in the box.
TEST_F(DefaultsDialogWindow, ADistanceTheBoxRefusesIsNotStoredByClosingTheDialog) {
  render(window);
  window.activateWindow();
  auto* distance = qobject_cast<QLineEdit*>(window.widgetFor(&dlg.TextObjectDistance));
  ASSERT_NE(distance, nullptr);
  const QString before =
      st.app.ProgramDb->scalar(QStringLiteral("SELECT NewObjectDistance FROM [Program Defaults]")).toString();
  for (const char* typed : {"abc", "0.0"}) {
    SCOPED_TRACE(typed);
    QTest::mouseClick(distance, Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(distance, typed);
    dialogs.clear();
    dialogs.queueMsgBox(vbNo);
    window.close();
    QApplication::processEvents();
    EXPECT_TRUE(dlg.loaded());
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(st.app.ProgramDb->scalar(QStringLiteral("SELECT NewObjectDistance FROM [Program Defaults]")).toString(),
              before);
    EXPECT_TRUE(dlg.TextObjectDistance.hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), distance);
  }
  // Set right, it closes and is stored.
  QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(distance, "250");
  window.close();
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{app::kDefaultsCloseNow});
  EXPECT_EQ(st.app.ProgramDb->scalar(QStringLiteral("SELECT NewObjectDistance FROM [Program Defaults]")).toString(), "250");
}

TEST(AboutBoxWindow, RendersTheVersionAndThePicture) {
  ScriptedDialogs dialogs;
  AppState st{dialogs};
  app::FrmAbout about(st);
  gui::ErrorBarrier barrier(dialogs);
  gui::FormWindow window(about, barrier);
  about.show();
  const QImage shot = render(window);
  EXPECT_TRUE(shot.save(test::outputDir() + "/about_box.png"));
  auto* label = qobject_cast<QLabel*>(window.widgetFor(&about.lblVersion));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), app::AboutVersionText());
  // The picture is drawn: the lens outline is not all white.
  const QImage pic = about.picture().image();
  int coloured = 0;
  for (int y = 0; y < pic.height(); ++y)
    for (int x = 0; x < pic.width(); ++x) coloured += pic.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(coloured, 100);
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The dialog has no button that closes it, and on a desktop without a window manager no close
// box either: Esc closes it as the close box does, with the same question and the same checks.
TEST_F(DefaultsDialogWindow, EscClosesTheDialogAsItsCloseBoxDoes) {
  render(window);
  window.activateWindow();
  auto* angle = qobject_cast<QLineEdit*>(window.widgetFor(&dlg.TextObjectAngle));
  auto* distance = qobject_cast<QLineEdit*>(window.widgetFor(&dlg.TextObjectDistance));
  ASSERT_NE(angle, nullptr);
  ASSERT_NE(distance, nullptr);
  auto stored = [&](const char* field) {
    return st.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Program Defaults]").arg(field));
  };
  const QString distanceBefore = stored("NewObjectDistance").toString();

  // A distance the box refuses: Esc keeps the dialog open with the cursor in the box, unasked.
  QTest::mouseClick(distance, Qt::LeftButton);
  QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(distance, "abc");
  QTest::keyClick(distance, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(dlg.loaded());
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(QApplication::focusWidget(), distance);
  EXPECT_EQ(stored("NewObjectDistance").toString(), distanceBefore);

  // Cancel on the question keeps it open with the settings stored; No closes it.
  QTest::keyClick(distance, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(distance, "-i");
  QTest::mouseClick(angle, Qt::LeftButton);
  QTest::keyClick(angle, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(angle, "7.5");
  dialogs.queueMsgBox(vbCancel);
  QTest::keyClick(angle, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{app::kDefaultsCloseNow});
  EXPECT_TRUE(dlg.loaded());
  EXPECT_EQ(stored("NewObjectAngle").toDouble(), 7.5);
  EXPECT_EQ(stored("NewObjectDistance").toString(), "-INF");

  // The same from the wavelength box, which can be typed into.
  auto* design = qobject_cast<QComboBox*>(window.widgetFor(&dlg.ComboDesignNM));
  ASSERT_NE(design, nullptr);
  ASSERT_NE(design->lineEdit(), nullptr);
  design->lineEdit()->setFocus();
  QApplication::processEvents();
  dialogs.clear();
  dialogs.queueMsgBox(vbNo);
  QTest::keyClick(design->lineEdit(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{app::kDefaultsCloseNow});
  EXPECT_FALSE(dlg.loaded());
}

}  // namespace
}  // namespace vm
