// The Help menu, the about box and View > Defaults on the main window.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app_state.h"
#include "app/form_host.h"
#include "app/frm_about.h"
#include "app/frm_defaults.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/shell_open.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "version.h"

namespace vm {
namespace {

// A ShellOpener that keeps each URL it is given instead of opening it and always reports success.
// A test then reads which page a menu item asked for.
class Recorder : public app::ShellOpener {
 public:
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;
};

// Plays the user's part in a modal dialog.
class ScriptedHost : public app::FormHost {
 public:
  std::function<void(forms::Form&)> script;
  std::vector<QString> shown;
  // Records the dialog's name and owner, shows the dialog, then runs the script while it is up.
  // Each script here closes the dialog itself, either by a key or by unload.
  void showModal(forms::Form& form, forms::Form* owner) override {
    shown.push_back(form.name());
    owner_ = owner;
    form.show();
    if (script) script(form);
  }
  forms::Form* owner_ = nullptr;
};

class MainFormHelpTest : public ::testing::Test {
 protected:
  // The data folder opens first. Then the fake opener and host go into state.shell so the menu
  // handlers reach them, and help pages are looked up under the program folder given when the
  // tests were built.
  void SetUp() override {
    data.open(state);
    state.shell.opener = &opener;
    state.shell.formHost = &host;
    state.shell.ProgramFolder = VELMORA_PROGRAM_DIR;
  }
  test::DataFolder data;
  ScriptedDialogs dialogs;
  Recorder opener;
  ScriptedHost host;
  // state is built from dialogs, which is declared earlier and so exists first.
  AppState state{dialogs};
};

TEST_F(MainFormHelpTest, HelpItemsOpenTheirPagesInTheProgramFolder) {
  MainForm form(state, app::LayoutSize::Large);
  EXPECT_EQ(form.MenuHelpDocumentation.shortcut(), "Shift+F1");
  struct Case { forms::MenuItem* item; QString page; } cases[] = {
      {&form.MenuHelpPrimer, "pri.htm"}, {&form.MenuHelpTutorial, "tut.htm"}, {&form.MenuHelpDocumentation, "doc.htm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page.toStdString());
    // Cleared for each item, so every case sees exactly the one URL its item opened.
    opener.opened.clear();
    ASSERT_TRUE(c.item->choose());
    ASSERT_EQ(opener.opened.size(), 1u);
    // The expected path goes through canonicalFilePath, so the URL is compared as an absolute path
    // with links resolved.
    EXPECT_EQ(opener.opened[0],
              QUrl::fromLocalFile(QFileInfo(QStringLiteral(VELMORA_PROGRAM_DIR "/Help/") + c.page).canonicalFilePath()));
  }
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(MainFormHelpTest, AboutBoxShowsTheVersionAndClosesOnEnterOrEsc) {
  MainForm form(state, app::LayoutSize::Medium);
  // 13 is Enter and 27 is Esc; the box must close on either key.
  for (int16_t key : {int16_t(13), int16_t(27)}) {
    SCOPED_TRACE(key);
    bool closed = false;
    QString caption, version;
    // The script reads the captions while the box is shown, presses the key, and takes loaded()
    // turning false to mean the box unloaded itself.
    host.script = [&](forms::Form& f) {
      auto& about = static_cast<app::FrmAbout&>(f);
      caption = about.caption();
      version = about.lblVersion.caption();
      EXPECT_TRUE(about.cmdOK.isDefault());
      EXPECT_TRUE(about.cmdOK.isCancel());
      EXPECT_EQ(about.cmdOK.caption(), "&OK");
      int16_t k = key;
      about.KeyPress.raise(k);
      closed = !about.loaded();
    };
    ASSERT_TRUE(form.MenuHelpAbout.choose());
    EXPECT_EQ(host.shown.back(), "frmAbout");
    EXPECT_EQ(host.owner_, &form);
    EXPECT_EQ(caption, "About Velmora");
    EXPECT_EQ(version, "Velmora Version " + QString::number(VELMORA_VERSION_MAJOR) + "." +
                           QString::number(VELMORA_VERSION_MINOR));
    EXPECT_TRUE(closed);
  }
  // The same version text, checked apart from the dialog.
  EXPECT_EQ(app::AboutVersionText(), QString("Velmora Version %1.%2").arg(VELMORA_VERSION_MAJOR).arg(VELMORA_VERSION_MINOR));
}

TEST_F(MainFormHelpTest, DefaultsDialogOnTheDeliveredDatabase) {
  MainForm form(state, app::LayoutSize::Large);
  host.script = [&](forms::Form& f) {
    auto& d = static_cast<app::FrmDefaults&>(f);
    EXPECT_EQ(d.ComboFormSize.text(), "Auto");
    EXPECT_EQ(d.ComboDesignNM.text(), "  587.6 Helium d");
    EXPECT_GT(d.DBComboMedium.listCount(), 50);  // the catalogue's media
    // Picking the second spot-count entry is what leaves SpotPts at 700 in Program Defaults, as
    // checked below.
    d.ComboSpotPoints.userSelect(1);
    // No to the close-now question keeps the program running, and the question is asked only once.
    dialogs.queueMsgBox(vbNo);
    EXPECT_TRUE(d.unload());
  };
  ASSERT_TRUE(form.MenuViewOptionsReset.choose());
  EXPECT_EQ(host.shown.back(), "frmDefaults");
  EXPECT_EQ(app::DLookup(state, "SpotPts", "Program Defaults", "", Value()).toDouble(), 700);
  EXPECT_EQ(app::DLookup(state, "NewDesignNM", "Program Defaults", "", Value()).toString(), "587.6");
  EXPECT_EQ(dialogs.messages(), QStringList{app::kDefaultsCloseNow});
}

// Closing with Yes ends the program the way File > Exit does, so a prescription being edited
// gets File > Exit's save question and clean-up instead of being dropped.
TEST_F(MainFormHelpTest, YesToCloseNowGoesThroughFileExit) {
  MainForm form(state, app::LayoutSize::Large);
  // The dialog reaches File > Exit through state.app.mainForm, so it must point at this window.
  state.app.mainForm = &form;
  int exits = 0;
  bool dialogGoneFirst = false;
  bool dialogAlive = false;
  // Counts File > Exit clicks and notes whether the dialog's data control was already destroyed
  // when the click ran.
  form.MenuFileExit.Click.connect([&] {
    ++exits;
    dialogGoneFirst = !dialogAlive;
  });
  // The No pass must not reach File > Exit. The Yes pass queues a second Yes for File > Exit's own
  // question.
  for (int answer : {vbNo, vbYes}) {
    host.script = [&](forms::Form& f) {
      dialogAlive = true;
      static_cast<app::FrmDefaults&>(f).DataDefaults.destroyed.connect([&] { dialogAlive = false; });
      dialogs.queueMsgBox(answer);
      if (answer == vbYes) dialogs.queueMsgBox(vbYes);  // File > Exit's own question
      EXPECT_TRUE(f.unload());
    };
    ASSERT_TRUE(form.MenuViewOptionsReset.choose());
  }
  // Only the Yes pass exits, and only after the dialog is gone.
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(dialogGoneFirst);
  // File > Exit asked its own question after the dialog's, and (answered Yes) ended the program.
  EXPECT_EQ(dialogs.messages(), (QStringList{app::kDefaultsCloseNow, app::kDefaultsCloseNow,
                                             "Are you sure you want to exit this application?"}));
  EXPECT_TRUE(state.app.Ended);
}

}  // namespace
}  // namespace vm
