// The defaults dialog and the about box as real windows, rendered offscreen to PNG files for a
// person to look at; and the password box shows no clear text.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "support/temp_folder.h"

namespace vm {
namespace {

QImage render(gui::FormWindow& window) {
  const QSize extent = window.controlsExtent();
  window.resize(extent.width() + 8, extent.height() + 8);
  window.show();
  QApplication::processEvents();
  return window.grab().toImage();
}

TEST(DefaultsDialogWindow, RendersWithTheLockOpenAndTheEntryMasked) {
  test::DataFolder data;
  ScriptedDialogs dialogs;
  AppState st{dialogs};
  data.open(st);
  app::FrmDefaults dlg(st);
  gui::ErrorBarrier barrier(dialogs);
  gui::FormWindow window(dlg, barrier);
  dlg.show();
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
