/*
 * Runs Main on a data folder and checks the start sequence. The layout is chosen from the stored
 * FormSize and the screen size, and the splash window is shown and then unloaded. The working
 * copy's prescription is displayed. The start ends early for a comma decimal separator, a missing
 * program database or a screen that is too small. A compaction request in the temp folder is
 * carried out before the start, and a start that fails in the main window's load leaves the
 * settings as they were. The fixture advances a FakeClock instead of waiting, fixes the screen
 * size and records each form shown.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/compaction.h"
#include "app/frm_splash.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "fake_clock.h"
#include "optics/trace_state.h"
#include "platform/scripted_dialogs.h"
#include "platform/services.h"
#include "support/data_folder.h"
#include "support/table_dump.h"

using namespace vm;
using namespace vm::app;

namespace {

struct StartupTest : ::testing::Test {
  test::DataFolder folder;
  test::TempFolder temp;
  ScriptedDialogs dialogs;
  test::FakeClock clock;
  AppState s{dialogs};
  StartupOptions options;
  std::vector<QString> views;

  // makeView records each form's name in the order it is shown; the C locale passes the
  // decimal-separator check; tempDir is where compact.tmp is looked for.
  void SetUp() override {
    s.app.clock = &clock;
    s.app.screen = ScreenInfo::fromPixels(1024, 768);
    s.app.makeView = [this](forms::Form& f) { views.push_back(f.name()); };
    options.numberFormat = QLocale::c();
    options.tempDir = temp.path() + "/";
  }
  // Each helper opens its own connection to the file; tests reset s.app.ProgramDb before reading
  // so the program's connection is released first.
  void setFormSize(const QString& v) {
    db::Database::open(folder.programDb())->execute("UPDATE [Program Defaults] SET FormSize = ?", {v});
  }
  QString formSize() {
    return db::Database::open(folder.programDb())->scalar("SELECT FormSize FROM [Program Defaults]").toString();
  }
  // Casts without a check, so it relies on Main having placed a FrmSplash in s.app.splash.
  FrmSplash& splash() { return static_cast<FrmSplash&>(*s.app.splash); }
  void writeRequest() {
    QFile request(options.tempDir + "compact.tmp");
    ASSERT_TRUE(request.open(QIODevice::WriteOnly));
    // The request file holds the data file's full path followed by a newline.
    request.write(folder.dataFile().toUtf8() + "\n");
  }
  // Both files compacted after the messages `before`, the request and the scratch file gone,
  // and the main window up.
  void expectCompactedAndStarted(const QStringList& before) {
    // The program database is compacted before the linked file: three messages in that order,
    // after whatever the test expects to come first.
    EXPECT_EQ(dialogs.messages(),
              before + QStringList({"Application database compacting will proceed. . .",
                                    "Compaction Complete! Compacting of the linked database file will now proceed. . .",
                                    "Compaction Complete!"}));
    EXPECT_FALSE(QFileInfo::exists(options.tempDir + "compact.tmp"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("temp.tvl")));
    ASSERT_NE(s.app.mainForm, nullptr);
    // The tooltip counts the listing's records: 8 shows the compacted data file was opened and
    // listed.
    EXPECT_EQ(s.app.mainForm->GridListing.toolTipText(), "8 Rx Record(s)");
  }
};

TEST_F(StartupTest, StartShowsTheMainWindowOfTheChosenLayout) {
  Main(s, options);
  // calls() being empty means no dialog of any kind appeared, not only no message text.
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_FALSE(s.app.Ended);
  ASSERT_NE(s.app.mainForm, nullptr);
  MainForm& f = *s.app.mainForm;
  EXPECT_EQ(f.name(), "StartFormMedium");
  EXPECT_TRUE(f.visible());
  EXPECT_FLOAT_EQ(s.app.PlotAspect, 1.42f);
  EXPECT_EQ(f.activeControl(), &f.GridListing);
  EXPECT_EQ(f.GridListing.toolTipText(), "8 Rx Record(s)");
  // The start-up window showed the layout code, then went away.
  EXPECT_EQ(splash().TextFormCode.text(), "M");
  EXPECT_FALSE(splash().visible());
  EXPECT_FALSE(splash().loaded());
  EXPECT_EQ(splash().lblVersion.caption(), "Version 1.0");
  EXPECT_EQ(splash().lblProductName.caption(), "Velmora");
  EXPECT_TRUE(splash().TextLName.visible());
  EXPECT_FALSE(splash().CommandStart.visible());
  // One second before the start logic, three before the main window shows.
  EXPECT_GE(clock.t, 4.0);
  EXPECT_LT(clock.t, 6.0);
  EXPECT_EQ(s.trace.MultipleUoRays, 3);
  EXPECT_EQ(s.app.MousePointer, vbArrow);
  EXPECT_EQ(views, (std::vector<QString>{"frmSplash", "StartFormMedium"}));
  EXPECT_EQ(s.app.DbFile, folder.programDb());
  ASSERT_TRUE(s.app.ProgramDb);
  EXPECT_EQ(f.DataListing.database(), s.app.ProgramDb.get());
  // The prescription of the working copy is shown: its design wavelength and its drawing.
  EXPECT_EQ(f.GridListing.column(0).value().toString(), s.catalogue.CurRxName);
  EXPECT_EQ(f.ComboDesignNM.text(), " 587.6 Helium d");
  EXPECT_GT(s.drawing.SurfCount.number(), 0);
  EXPECT_FALSE(s.app.plotCanvas->drawn().empty());
  EXPECT_EQ(s.app.plotCanvas->BackColor(), vbWhite);
}

TEST_F(StartupTest, LayoutChoiceByFormSizeAndScreen) {
  const QString reset =
      "The Main Form size you have selected cannot be supported by your monitor resolution setting."
      "Click 'OK' for automatic form size selection.";
  struct Case { const char* formSize; int w, h; const char* window; const char* code; const char* stored; bool msg; };
  // Auto picks by screen: 800x600 gives Small, 1440x900 Large. A stored choice that fits is kept.
  // Large on 1430x900 and Medium on 800x600 do not fit, so a message is shown and the setting goes
  // back to Auto.
  const Case cases[] = {
      {"Auto", 800, 600, "StartFormSmall", "S", "Auto", false},
      {"Auto", 1440, 900, "StartFormLarge", "L", "Auto", false},
      {"Medium Wide", 1366, 768, "StartFormMediumW", "MW", "Medium Wide", false},
      {"Large", 1430, 900, "StartFormLarge", "L", "Auto", true},
      {"Medium", 800, 600, "StartFormSmall", "S", "Auto", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 on %2 x %3").arg(c.formSize).arg(c.w).arg(c.h).toStdString());
    // Each case gets its own folder, dialogs, state and clock, so nothing carries over between
    // cases; only the fixture's options are shared.
    test::DataFolder own;
    ScriptedDialogs d;
    AppState st{d};
    test::FakeClock fake;
    st.app.clock = &fake;
    st.app.screen = ScreenInfo::fromPixels(c.w, c.h);
    db::Database::open(own.programDb())->execute("UPDATE [Program Defaults] SET FormSize = ?", {c.formSize});
    Main(st, options);
    ASSERT_NE(st.app.mainForm, nullptr);
    EXPECT_EQ(st.app.mainForm->name(), c.window);
    EXPECT_EQ(static_cast<FrmSplash&>(*st.app.splash).TextFormCode.text(), c.code);
    EXPECT_EQ(d.messages(), c.msg ? QStringList{reset} : QStringList{});
    // The main form and the program's connection are released before the file is opened again to
    // read the stored setting.
    st.app.mainFormOwner.reset();
    st.app.ProgramDb.reset();
    EXPECT_EQ(db::Database::open(own.programDb())->scalar("SELECT FormSize FROM [Program Defaults]").toString(),
              c.stored);
  }
}

TEST_F(StartupTest, SmallOnATinyScreenEndsWithoutTouchingTheSetting) {
  setFormSize("Small");
  s.app.screen = ScreenInfo::fromPixels(640, 480);
  Main(s, options);
  // At 640x480 even Small does not fit: one message, the program ends and the stored Small is left
  // as it was.
  EXPECT_EQ(dialogs.messages(), QStringList{"Velmora requires a monitor resolution setting of 800 x 600 or higher. "
                                            "Program will close. . ."});
  EXPECT_TRUE(s.app.Ended);
  EXPECT_EQ(s.app.mainForm, nullptr);
  s.app.ProgramDb.reset();
  EXPECT_EQ(formSize(), "Small");
}

TEST_F(StartupTest, CommaDecimalSeparatorEndsBeforeAnythingIsShown) {
  options.numberFormat = QLocale(QLocale::German, QLocale::Germany);
  Main(s, options);
  // The first message is the locale notice; the second is the close notice; the splash is not left
  // visible.
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[1], "The Velmora application will close. Restart after making the above change.");
  EXPECT_TRUE(s.app.Ended);
  EXPECT_FALSE(splash().visible());
  EXPECT_EQ(s.app.mainForm, nullptr);
}

TEST_F(StartupTest, MissingProgramDatabaseShowsTheEngineMessageAndEnds) {
  QFile::remove(folder.programDb());
  Main(s, options);
  ASSERT_EQ(dialogs.messages().size(), 1);
  // The single message is the engine's, and it names the program database file.
  EXPECT_TRUE(dialogs.messages()[0].contains("Velmora.tvl"));
  EXPECT_TRUE(s.app.Ended);
  EXPECT_EQ(s.app.mainForm, nullptr);
}

// VELMORA_DATA_PATH naming the folder relative to the working folder: the start takes it as
// the full path it names, links the folder's own file and leaves its record as it was.
TEST_F(StartupTest, ARelativeDataFolderIsTakenAsItsFullPath) {
  const QString stored =
      db::Database::open(folder.programDb())->scalar("SELECT LinkFilePath FROM [Program Defaults]").toString();
  ASSERT_EQ(stored, "Velmora_data.lgf");
  const QFileInfo where(folder.path());
  const QString workingFolder = QDir::currentPath();
  // The working folder becomes the data folder's parent, and the variable holds just the folder's
  // bare name, so only a relative lookup can find it.
  ASSERT_TRUE(QDir::setCurrent(where.absolutePath()));
  qputenv("VELMORA_DATA_PATH", where.fileName().toUtf8());
  Main(s, options);
  // The working folder is put back right after Main, so the assertions below do not run in the
  // changed folder.
  QDir::setCurrent(workingFolder);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_FALSE(s.app.Ended);
  EXPECT_EQ(s.app.DataPath, where.absoluteFilePath());
  ASSERT_NE(s.app.mainForm, nullptr);
  EXPECT_EQ(s.app.mainForm->GridListing.toolTipText(), "8 Rx Record(s)");
  // The program is ended and its objects released before the file is read, so any write made by
  // ending would show in the stored link.
  EndProgram(s);
  s.app.mainFormOwner.reset();
  s.app.ProgramDb.reset();
  EXPECT_EQ(db::Database::open(folder.programDb())->scalar("SELECT LinkFilePath FROM [Program Defaults]").toString(),
            stored);
}

// A start that fails in the main window's load writes nothing: not the record of the link (an
// absolute one of the folder's own file, which a start records relative to the folder), not the
// layout setting it would have reset. The working copy is empty and the lens file holds no
// surfaces to seed it with: the load ends the program.
TEST_F(StartupTest, AStartThatFailsWritesNothing) {
  {
    // An absolute link to the folder's own file and Large as the layout are stored; then the
    // working copy and the data file's surfaces are emptied, so the load has nothing to seed from.
    auto db = db::Database::open(folder.programDb());
    db->execute("UPDATE [Program Defaults] SET LinkFilePath = ?, FormSize = 'Large'", {folder.dataFile()});
    db->execute("DELETE FROM [Rx Detail Temp]");
    db::Database::open(folder.dataFile())->execute("DELETE FROM [Rx Detail]");
  }
  s.app.screen = ScreenInfo::fromPixels(1430, 900);  // too small for Large: the setting would go back to Auto
  // The settings row as dumped before the start; the same dump afterwards shows neither the link
  // nor the layout was rewritten.
  const QStringList defaults = test::DumpTable(*db::Database::open(folder.programDb()), "Program Defaults");
  ASSERT_TRUE(defaults.join("\n").contains(folder.dataFile()));
  Main(s, options);
  EXPECT_EQ(dialogs.messages(),
            QStringList({"The Main Form size you have selected cannot be supported by your monitor resolution "
                         "setting.Click 'OK' for automatic form size selection.",
                         "Please restart Velmora."}));
  EXPECT_TRUE(s.app.Ended);
  s.app.mainFormOwner.reset();
  s.app.ProgramDb.reset();
  auto db = db::Database::open(folder.programDb());
  EXPECT_EQ(test::DumpTable(*db, "Program Defaults"), defaults);
  EXPECT_EQ(db->scalar("SELECT count(*) FROM [Rx Detail Temp]").number(), 0);
}

TEST_F(StartupTest, PendingCompactionRunsBeforeTheStart) {
  writeRequest();
  Main(s, options);
  expectCompactedAndStarted({});
}

// cp Velmora.tvl temp.tvl, a compaction request, and a start: the copy is taken for what an
// interrupted compaction left, removed with a message that says so, and the compaction runs.
TEST_F(StartupTest, ACopyLeftWhereTheCompactionWritesIsClearedAndTheCompactionRuns) {
  // The copy sits where the compaction writes its scratch file, so the expected messages begin
  // with kLeftoverRemoved before the usual three.
  ASSERT_TRUE(QFile::copy(folder.programDb(), folder.file("temp.tvl")));
  writeRequest();
  Main(s, options);
  expectCompactedAndStarted({kLeftoverRemoved});
}

TEST_F(StartupTest, StartLogicRunsOnceHoweverOftenTheNameBoxTakesTheFocus) {
  Main(s, options);
  MainForm* first = s.app.mainForm;
  // Clicking the start button again after a full start must leave the same main form in place and
  // raise no dialog.
  splash().CommandStart_Click();
  EXPECT_EQ(s.app.mainForm, first);
  EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(StartupTest, MaintenanceRequestIsWrittenForTheNextStart) {
  Main(s, options);
  ASSERT_NE(s.app.mainForm, nullptr);
  // The request path comes from GetTempDir(); it is removed first so that its presence depends on
  // the clicks alone.
  const QString request = GetTempDir() + "compact.tmp";
  QFile::remove(request);
  // Cancel must write no request; the OK click that follows writes the data file's path and a
  // newline, and both clicks show the same prompt with OK and Cancel.
  dialogs.queueMsgBox(vbCancel);
  s.app.mainForm->MenuFileMaintain_Click();
  EXPECT_FALSE(QFileInfo::exists(request));
  dialogs.queueMsgBox(vbOK);
  s.app.mainForm->MenuFileMaintain_Click();
  ASSERT_EQ(dialogs.calls().size(), 2u);
  EXPECT_EQ(dialogs.calls()[0].prompt,
            "This procedure will compact the data and application\r\ndatabases when they can next be opened for "
            "exclusive use.\r\n\r\nThis can occur when you restart the application\r\nand no other network users "
            "have the application open.");
  EXPECT_EQ(dialogs.calls()[0].flags, vbOKCancel);
  QFile f(request);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()), folder.dataFile() + "\n");
  // The request is removed so that no later start finds it and compacts.
  f.remove();
}

}  // namespace
