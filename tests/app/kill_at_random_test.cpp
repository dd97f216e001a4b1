// Kill at random: the program's save paths run in a child process that is killed (SIGKILL, as
// a crash or kill -9) just before a file operation picked at random among those the command
// makes (a write, a truncation, a sync or a deletion, counted by db::SyncCounter); then every
// database file passes SQLite's integrity check, every record holds what it held before the
// command or what the command leaves (never a mixture), and the program starts on the folder.
//
// The commands: Save of an edited prescription, Save As, Edit > Flip > Rx (a structural edit),
// the units chosen (a conversion), File > Import of a .zmx file, and File > Export to a new lens
// export file. VELMORA_KILL_CASES sets the cases per command (default 50), VELMORA_KILL_SEED
// the random seed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <map>
#include <random>

#include "app/data_setup.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "catalogue/listing_view.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/db/sync_counter.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
const char* const kCommands[] = {"save", "saveas", "flip", "units", "import", "export"};

QString ZmxFixture() { return QString(VELMORA_TESTS_DIR) + "/exchange/zmx/ac254_100_a_utf8.zmx"; }
QString ExportFile(const QString& folder) { return folder + "/exported.lxf"; }

// The program as it starts on the data folder VELMORA_DATA_PATH names, without its window.
struct Program {
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;

  Program() : form(test::LoadMainForm(state, plot)) {}
  ~Program() { state.app.mainForm = nullptr; }

  // What every run does before the command: the triplet chosen in the list; for Save an edit
  // of its first radius in the surface grid.
  void prepare(const QString& command) {
    catalogue::MoveListingQuietlyTo(*form, kTriplet);
    form->GridListing_RowColChange(-1, 0);
    if (command == "save") {
      form->GridDetail.userMove(0, 6);
      form->GridDetail.userEdit("24");
      form->GridDetail.userMove(0, 7);
    }
  }
  void run(const QString& command) {
    MainForm& f = *form;
    if (command == "save") {
      f.MenuFileSave_Click();
    } else if (command == "saveas") {
      dialogs.queueInputBox("Triplet copy");
      f.MenuFileCopy_Click();
    } else if (command == "flip") {
      dialogs.queueMsgBox(vbYes);
      f.MenuEditFlipRx_Click();
    } else if (command == "units") {
      f.TextUnits.userSelect(0);  // inches
    } else if (command == "import") {
      dialogs.queueOpenFile(ZmxFixture());
      f.MenuFileImport_Click();
    } else if (command == "export") {
      dialogs.queueSaveFile(ExportFile(state.app.DataPath), 2);
      f.MenuFileExport_Click();
    }
  }
};

// The child, run by KillAtRandom in a process of its own (disabled otherwise): VELMORA_KILL_CHILD
// holds the command and the file operation to die before; 0 runs the command to its end and
// prints how many file operations it made, -1 stops before it. It ends by SIGKILL either way, so
// nothing written at a clean close is in the files.
TEST(KillAtRandomChild, DISABLED_Run) {
  const QStringList spec = QString::fromLocal8Bit(qgetenv("VELMORA_KILL_CHILD")).split(' ');
  ASSERT_EQ(spec.size(), 2) << "run by KillAtRandom, with VELMORA_KILL_CHILD";
  db::SyncCounter files;
  Program p;
  p.prepare(spec[0]);
  const int at = spec[1].toInt();
  if (at >= 0) {
    files.fileCalls();
    files.killAtFileCall(at);
    p.run(spec[0]);
    std::printf("CALLS %d\n", files.fileCalls());
    std::printf("MESSAGES %s\n", qPrintable(p.dialogs.messages().join("|")));
  }
  std::fflush(stdout);
  std::raise(SIGKILL);
}

struct ChildRun {
  bool killed = false;
  QString output;
};

ChildRun RunChild(const QString& folder, const QString& command, int at) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("VELMORA_DATA_PATH", folder);
  env.insert("VELMORA_KILL_CHILD", QStringLiteral("%1 %2").arg(command).arg(at));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=KillAtRandomChild.DISABLED_Run", "--gtest_also_run_disabled_tests"});
  child.waitForFinished(60000);
  return {child.exitStatus() == QProcess::CrashExit, QString::fromLocal8Bit(child.readAllStandardOutput())};
}

void CopyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    if (fi.isDir()) CopyFolder(fi.filePath(), to + "/" + fi.fileName());
    else QFile::copy(fi.filePath(), to + "/" + fi.fileName());
  }
}

// A database file's integrity, "ok" when whole; opening it rolls back what a kill left in its
// journal, as the program's next start does.
QString Integrity(const QString& path) {
  auto db = db::Database::open(path);
  return db->scalar("PRAGMA integrity_check").toString();
}

// Every record of the folder's files, by a key of its own: a prescription's header, its
// surfaces together, a glass, the working copy's surfaces with their indices (the ray columns,
// which a crash may lose, left out), the settings row, the exported file's content.
std::map<QString, QString> Records(const QString& folder) {
  std::map<QString, QString> out;
  {
    auto data = db::Database::open(folder + "/" + app::kDataFileName);
    auto rx = data->query("SELECT * FROM [Rx] ORDER BY RxName");
    for (int r = 0; r < rx->recordCount(); ++r) out["Rx " + rx->valueAt(r, 0).toString()] = test::RowText(*rx, r);
    auto detail = data->query("SELECT * FROM [Rx Detail] ORDER BY RxName, Surf");
    for (int r = 0; r < detail->recordCount(); ++r) out["Rx Detail " + detail->valueAt(r, 0).toString()] += test::RowText(*detail, r) + "\n";
    auto glass = data->query("SELECT * FROM [Glass Catalog] ORDER BY Medium");
    for (int r = 0; r < glass->recordCount(); ++r) out["Glass " + glass->valueAt(r, 0).toString()] = test::RowText(*glass, r);
  }
  {
    auto program = db::Database::open(folder + "/" + app::kProgramDbName);
    const QString cols = "[" + (app::kSurfaceColumns + app::kIndexColumns).join("], [") + "]";
    auto working = program->query(QStringLiteral("SELECT %1 FROM [Rx Detail Temp] ORDER BY Surf").arg(cols));
    for (int r = 0; r < working->recordCount(); ++r) out["working copy"] += test::RowText(*working, r) + "\n";
    auto settings = program->query("SELECT * FROM [Program Defaults]");
    for (int r = 0; r < settings->recordCount(); ++r) out["settings"] += test::RowText(*settings, r);
  }
  const QString exported = ExportFile(folder);
  if (QFileInfo::exists(exported)) {
    auto file = db::Database::open(exported);
    for (const char* table : {"Rx", "Rx Detail"}) {
      auto rows = file->query(QStringLiteral("SELECT * FROM [%1]").arg(table));
      for (int r = 0; r < rows->recordCount(); ++r) out["exported"] += test::RowText(*rows, r) + "\n";
    }
  }
  return out;
}

int EnvNumber(const char* name, int fallback) {
  bool ok = false;
  const int n = qEnvironmentVariableIntValue(name, &ok);
  return ok ? n : fallback;
}

class KillAtRandom : public ::testing::TestWithParam<const char*> {};

TEST_P(KillAtRandom, EveryFileWholeEveryRecordOldOrNewAndTheProgramStarts) {
  const QString command = GetParam();
  test::TempFolder work;
  const QString pristine = work.file("pristine");
  app::CreateDataFolder(pristine, QStringLiteral(VELMORA_DATA_DIR));

  // Before and after the command, each run to its end in a child of its own.
  const QString before = work.file("before"), after = work.file("after");
  CopyFolder(pristine, before);
  CopyFolder(pristine, after);
  ASSERT_TRUE(RunChild(before, command, -1).killed);
  const ChildRun done = RunChild(after, command, 0);
  ASSERT_TRUE(done.killed);
  const int calls = done.output.section("CALLS ", 1).section('\n', 0, 0).toInt();
  ASSERT_GT(calls, 0) << done.output.toStdString();
  const std::map<QString, QString> oldRecords = Records(before), newRecords = Records(after);
  ASSERT_NE(oldRecords, newRecords) << "the command changed nothing: " << done.output.toStdString();

  const int cases = EnvNumber("VELMORA_KILL_CASES", 50);
  std::mt19937 pick(static_cast<unsigned>(EnvNumber("VELMORA_KILL_SEED", 37)) + qHash(command));
  std::uniform_int_distribution<int> at(1, calls);
  int mixed = 0, corrupt = 0, restartFailures = 0, asOld = 0, asNew = 0;
  for (int i = 0; i < cases; ++i) {
    const int k = at(pick);
    SCOPED_TRACE(QStringLiteral("killed before file operation %1 of %2").arg(k).arg(calls).toStdString());
    const QString folder = work.file(QStringLiteral("case%1").arg(i));
    CopyFolder(pristine, folder);
    ASSERT_TRUE(RunChild(folder, command, k).killed);

    for (const QString& file : {app::kProgramDbName, app::kDataFileName}) {
      const QString integrity = Integrity(folder + "/" + file);
      EXPECT_EQ(integrity, "ok") << file.toStdString();
      corrupt += integrity != "ok";
    }
    if (QFileInfo::exists(ExportFile(folder))) {
      EXPECT_EQ(Integrity(ExportFile(folder)), "ok");
    }

    const std::map<QString, QString> now = Records(folder);
    std::map<QString, bool> keys;
    for (const auto* m : {&oldRecords, &newRecords, &now})
      for (const auto& [key, value] : *m) keys[key] = true;
    bool allOld = true, allNew = true;
    for (const auto& [key, unused] : keys) {
      auto value = [&](const std::map<QString, QString>& m) { return m.count(key) ? m.at(key) : QString("(none)"); };
      const bool isOld = value(now) == value(oldRecords), isNew = value(now) == value(newRecords);
      allOld = allOld && isOld;
      allNew = allNew && isNew;
      if (!isOld && !isNew) {
        ++mixed;
        ADD_FAILURE() << key.toStdString() << " is neither old nor new:\n  now: " << value(now).toStdString()
                      << "\n  old: " << value(oldRecords).toStdString() << "\n  new: " << value(newRecords).toStdString();
      }
    }
    asOld += allOld;
    asNew += allNew && !allOld;

    // The program starts on what the kill left.
    qputenv("VELMORA_DATA_PATH", folder.toLocal8Bit());
    {
      Program restarted;
      EXPECT_FALSE(restarted.state.app.Ended) << restarted.dialogs.messages().join("|").toStdString();
      restartFailures += restarted.state.app.Ended;
    }
    QDir(folder).removeRecursively();
  }
  std::printf("%s: %d kills among %d file operations: %d all old, %d all new, %d in between by record, "
              "%d mixed records, %d corrupt files, %d restart failures\n",
              qPrintable(command), cases, calls, asOld, asNew, cases - asOld - asNew, mixed, corrupt, restartFailures);
}

INSTANTIATE_TEST_SUITE_P(Commands, KillAtRandom, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vm
