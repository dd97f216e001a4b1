// A power loss at any moment of a command that stores something: the program's saves, exports,
// object-map saves and compaction are recorded at the file system (test::PowerLossRecorder, over
// db::SyncCounter), and at every flush, and just after the command reported its result, the
// state a power loss would leave is built (everything no flush made durable dropped) in a fresh
// folder and opened as the program opens it: every database file passes SQLite's integrity
// check (a journal left behind rolls back what it holds, as at the program's next start), every
// record is as before the command or as after it, the program starts on the folder, and from the
// report on every record is as the command left it: what was reported survives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>

#include "app/app_state.h"
#include "app/compaction.h"
#include "app/data_setup.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "catalogue/listing_view.h"
#include "imaging/frm_object_map.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/db/sync_counter.h"
#include "platform/scripted_dialogs.h"
#include "support/main_window_widgets.h"
#include "support/power_loss.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

// The program as it starts on the data folder VELMORA_DATA_PATH names, without its window.
struct Program {
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;

  Program() : form(test::LoadMainForm(state, plot)) {}
  ~Program() { state.app.mainForm = nullptr; }

  void chooseTriplet() {
    catalogue::MoveListingQuietlyTo(*form, kTriplet);
    form->GridListing_RowColChange(-1, 0);
  }
};

// "ok" for a whole database file; else what is wrong, also when it cannot be opened.
QString Integrity(const QString& path) {
  try {
    auto db = db::Database::open(path);
    return db->scalar("PRAGMA integrity_check").toString();
  } catch (const RuntimeError& e) {
    return e.message();
  }
}

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// Every record a command may change, by a key of its own: a prescription's header and its
// surfaces, the working copy's surfaces (the ray columns, which a crash may lose, left out), the
// settings, the exported files, the object maps and the compaction's request.
std::map<QString, QString> Records(const QString& folder, const QString& requestFolder) {
  std::map<QString, QString> out;
  {
    auto data = db::Database::open(folder + "/" + app::kDataFileName);
    auto rx = data->query("SELECT * FROM [Rx] ORDER BY RxName");
    for (int r = 0; r < rx->recordCount(); ++r) out["Rx " + rx->valueAt(r, 0).toString()] = test::RowText(*rx, r);
    auto detail = data->query("SELECT * FROM [Rx Detail] ORDER BY RxName, Surf");
    for (int r = 0; r < detail->recordCount(); ++r)
      out["Rx Detail " + detail->valueAt(r, 0).toString()] += test::RowText(*detail, r) + "\n";
  }
  {
    auto program = db::Database::open(folder + "/" + app::kProgramDbName);
    const QString cols = "[" + (app::kSurfaceColumns + app::kIndexColumns).join("], [") + "]";
    auto working = program->query(QStringLiteral("SELECT %1 FROM [Rx Detail Temp] ORDER BY Surf").arg(cols));
    for (int r = 0; r < working->recordCount(); ++r) out["working copy"] += test::RowText(*working, r) + "\n";
    auto settings = program->query("SELECT * FROM [Program Defaults]");
    for (int r = 0; r < settings->recordCount(); ++r) out["settings"] += test::RowText(*settings, r);
  }
  const QString lxf = folder + "/exported.lxf";
  if (QFileInfo::exists(lxf)) {
    auto file = db::Database::open(lxf);
    for (const char* table : {"Rx", "Rx Detail"}) {
      auto rows = file->query(QStringLiteral("SELECT * FROM [%1]").arg(table));
      for (int r = 0; r < rows->recordCount(); ++r) out["exported.lxf"] += test::RowText(*rows, r) + "\n";
    }
  }
  out["exported.txt"] = QString::fromLatin1(Bytes(folder + "/exported.txt"));
  out["map.dat"] = QString::fromLatin1(Bytes(folder + "/Images/map.dat"));
  out["request"] = QString::fromLatin1(Bytes(requestFolder + "/compact.tmp"));
  return out;
}

// A command as the test runs it: what it does before the recording starts, and the command
// itself up to its report.
struct Command {
  const char* name;
  std::function<void(Program&, const QString& requests)> prepare;
  std::function<void(Program&, const QString& requests)> run;
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

const Command kCommands[] = {
    {"File > Save",
     [](Program& p, const QString&) {
       p.chooseTriplet();
       p.form->GridDetail.userMove(0, 6);
       p.form->GridDetail.userEdit("24");
       p.form->GridDetail.userMove(0, 7);
     },
     [](Program& p, const QString&) { p.form->MenuFileSave_Click(); }},
    {"File > Delete", [](Program& p, const QString&) { p.chooseTriplet(); },
     [](Program& p, const QString&) {
       p.dialogs.queueMsgBox(vbYes);
       p.form->MenuFileDelete_Click();
     }},
    {"File > Save As", [](Program& p, const QString&) { p.chooseTriplet(); },
     [](Program& p, const QString&) {
       p.dialogs.queueInputBox("Triplet copy");
       p.form->MenuFileCopy_Click();
     }},
    {"File > Export to a new .lxf", [](Program& p, const QString&) { p.chooseTriplet(); },
     [](Program& p, const QString&) {
       p.dialogs.queueSaveFile(p.state.app.DataPath + "/exported.lxf", 2);
       p.form->MenuFileExport_Click();
     }},
    {"File > Export to a .txt in place of an older one",
     [](Program& p, const QString&) {
       p.chooseTriplet();
       WriteFile(p.state.app.DataPath + "/exported.txt", QByteArray("an older export\r\n").repeated(300));
     },
     [](Program& p, const QString&) {
       p.dialogs.queueSaveFile(p.state.app.DataPath + "/exported.txt", 1);
       p.form->MenuFileExport_Click();
     }},
    {"the object map's File > Save in place of an older map",
     [](Program& p, const QString&) {
       QDir().mkpath(p.state.app.DataPath + "/Images");
       WriteFile(p.state.app.DataPath + "/Images/map.dat", QByteArray("255 ").repeated(41) + "\r\n");
     },
     [](Program& p, const QString&) {
       imaging::FrmObjectMap map(p.state);
       map.show();
       ASSERT_TRUE(map.FlexObjectMap.userClick(3, 4));
       ASSERT_TRUE(map.FlexObjectMap.userClick(5, 6));
       p.dialogs.queueSaveFile(p.state.app.DataPath + "/Images/map.dat");
       ASSERT_TRUE(map.mFileSave.choose());
     }},
    {"a compaction",
     [](Program& p, const QString& requests) {
       // As at the start, before the window loads: File > vl Maintenance's request is there.
       p.form.reset();
       WriteFile(requests + "/compact.tmp", (p.state.app.DataPath + "/" + app::kDataFileName).toUtf8() + "\n");
     },
     [](Program& p, const QString& requests) { app::CompactOnRequest(p.state, requests + "/"); }},
};

void PrintTo(const Command& c, std::ostream* os) { *os << c.name; }

class PowerLoss : public ::testing::TestWithParam<Command> {};

TEST_P(PowerLoss, EveryStateOpensWholeAndKeepsWhatWasReported) {
  const Command& command = GetParam();
  test::TempFolder work;
  const QString data = work.file("data"), requests = work.file("requests");
  app::CreateDataFolder(data, QStringLiteral(VELMORA_DATA_DIR));
  QDir().mkpath(data + "/Images");
  QDir().mkpath(requests);

  db::SyncCounter files;  // made first: the connections are opened through it
  std::vector<test::PowerLossRecorder::State> states;
  test::PowerLossRecorder::State done;
  QStringList messages;
  {
    qputenv("VELMORA_DATA_PATH", data.toLocal8Bit());
    Program p;
    ASSERT_FALSE(p.state.app.Ended) << p.dialogs.messages().join("|").toStdString();
    command.prepare(p, requests);
    ASSERT_TRUE(p.state.skippedSteps.empty());
    p.dialogs.clear();
    test::PowerLossRecorder recorder(files, {data, requests});
    command.run(p, requests);
    messages = p.dialogs.messages();
    recorder.mark("the command's report");
    states = recorder.states();
    // The files as the command left them, before anything the program writes at its end.
    done = recorder.current();
  }
  for (const QString& m : messages) EXPECT_FALSE(m.contains("error")) << m.toStdString();

  auto written = [&](const test::PowerLossRecorder::State& s, const QString& name) {
    const QStringList folders{work.file(name + "/data"), work.file(name + "/requests")};
    test::PowerLossRecorder::Write(s, folders);
    return folders;
  };
  const QStringList before = written(states.front(), "before"), after = written(done, "after");
  const auto oldRecords = Records(before[0], before[1]), newRecords = Records(after[0], after[1]);
  ASSERT_FALSE(oldRecords == newRecords) << "the command changed nothing: " << messages.join("|").toStdString();

  bool reported = false;
  for (size_t i = 0; i < states.size(); ++i) {
    const auto& s = states[i];
    reported = reported || s.label.contains("the command's report");
    SCOPED_TRACE(QStringLiteral("power lost after %1 (state %2 of %3)").arg(s.label).arg(i + 1).arg(states.size())
                     .toStdString());
    const QStringList folders = written(s, QStringLiteral("state%1").arg(i));
    for (const QString& file : {app::kProgramDbName, app::kDataFileName, QStringLiteral("exported.lxf")})
      if (QFileInfo::exists(folders[0] + "/" + file)) {
        EXPECT_EQ(Integrity(folders[0] + "/" + file), "ok") << file.toStdString();
      }

    std::map<QString, QString> now;
    try {
      now = Records(folders[0], folders[1]);
    } catch (const RuntimeError& e) {
      ADD_FAILURE() << "the records cannot be read: " << e.message().toStdString();
      continue;
    }
    for (const auto& [key, value] : newRecords) {
      const QString was = oldRecords.count(key) ? oldRecords.at(key) : QString("(none)");
      const QString is = now.count(key) ? now.at(key) : QString("(none)");
      if (reported) {
        EXPECT_EQ(is, value) << key.toStdString() << " is not as the command reported it";
      } else {
        EXPECT_TRUE(is == was || is == value) << key.toStdString() << " is neither old nor new:\n  now: "
                                              << is.toStdString() << "\n  old: " << was.toStdString()
                                              << "\n  new: " << value.toStdString();
      }
    }
    qputenv("VELMORA_DATA_PATH", folders[0].toLocal8Bit());
    {
      Program restarted;
      EXPECT_FALSE(restarted.state.app.Ended) << restarted.dialogs.messages().join("|").toStdString();
    }
    QDir(work.file(QStringLiteral("state%1").arg(i))).removeRecursively();
  }
  EXPECT_TRUE(reported);
  std::printf("%s: %zu states, %s\n", command.name, states.size(), qPrintable(messages.join("|")));
}

INSTANTIATE_TEST_SUITE_P(Commands, PowerLoss, ::testing::ValuesIn(kCommands), [](const auto& info) {
  std::string name;
  for (const char c : std::string(info.param.name))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

}  // namespace
}  // namespace vm
