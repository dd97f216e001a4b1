// File > Import on the main window's model: the files it refuses, the overwrite questions and
// their answers, the older database's columns, one transaction per prescription, the Zemax
// route through the scratch lens export file, and what the user is told at the end.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <filesystem>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "exchange/zmx_scratch_file.h"
#include "app/program_control.h"
#include "optics/refractive_indices.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "support/data_folder.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

using Row = std::vector<Value>;
const Value kNull = Value::null();

const QString kNotice =
    "If you are importing a large library file, be advised that the import procedure may take several minutes.\r\n"
    "A message will be displayed when the import procedure is complete.";
const QString kComplete = "Import Operation Complete!";
const QString kOwnFile = "You cannot import from the database bound to this application!";
const QString kOverwriteAll = "Overwrite all existing Rx with import designs of same name?";
QString Clash(const QString& name) {
  return "Attempting to import Rx '" + name + "' which already exists in the Velmora database. Overwrite existing design?";
}

QString LensTablesSchema() {
  QFile f(test::sourceDataDir() + "/lens_tables.sql");
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return QString::fromUtf8(f.readAll());
}

// A prescription of a source file: its [Rx] row (the 21 columns) and its surfaces.
struct SourceRx {
  QString name;
  double designFl = 0;
  int surfaces = 2;
};

Row RxRow(const SourceRx& rx) {
  return {rx.name, "from file", "Maker", rx.designFl, 20.0, "mm", 587.6, "-INF", "AIR", 1.0, 0.0, 0.0, 0.0, 20.0,
          -1,      "Someone",  0.0,     0.0,         "notes", "656.3", "486.1"};
}

// A lens export file with the given prescriptions, each surface k a sphere of radius 10 k.
void WriteLensFile(const QString& path, const std::vector<SourceRx>& rxs) {
  auto db = db::Database::open(path, true);
  db->executeScript(LensTablesSchema());
  for (const SourceRx& rx : rxs) {
    db->execute("INSERT INTO [Rx] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", RxRow(rx));
    for (int k = 1; k <= rx.surfaces; ++k)
      db->execute("INSERT INTO [Rx Detail] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  {rx.name, k, "Sphere", k == 1 ? "N-BK7" : "AIR", 20.0, 10.0 * k, 0, 0, 0, 0, 0,
                   k == 1 ? 0.0 : 3.0, 0, "part"});
  }
}

class FileImport : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.show(test::ReferencePlanoConvex());
    form_.MenuFileSave.setEnabled(false);
  }
  double rxCount() { return w_.scalar("SELECT count(*) FROM [Rx]").number(); }
  double designFl(const QString& name) {
    return w_.scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = ?", {name}).number();
  }
  // Stores a prescription of that name in the linked file, Design FL 1, one surface.
  void storeExisting(const QString& name) {
    w_.db().execute("INSERT INTO [Rx] (RxName, [Design FL], ReadOnly, Units) VALUES (?, 1, 0, 'mm')", {name});
    w_.db().execute("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium) VALUES (?, 1, 'Flat', 'AIR')", {name});
  }
  // File > Import of path, with the message answers given in order.
  void import(const QString& path, std::initializer_list<int> answers = {}) {
    dialogs_.queueOpenFile(path);
    for (int a : answers) dialogs_.queueMsgBox(a);
    form_.MenuFileImport_Click();
    EXPECT_EQ(dialogs_.pendingAnswers(), 0);
  }
  QString file(const QString& name) const { return dir_.file(name); }

  test::TempFolder dir_;
  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
};

TEST_F(FileImport, CancellingTheDialogChangesNothing) {
  const double before = rxCount();
  form_.MenuFileImport_Click();
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  const auto& open = dialogs_.calls()[0];
  EXPECT_EQ(open.kind, ScriptedDialogs::Kind::OpenFile);
  EXPECT_EQ(open.filter,
            "Velmora Lens & Glass Data Files (*.lgf)|*.lgf|Velmora Lens Export Files (*.lxf)|*.lxf|Zemax Lens Files "
            "(*.zmx)|*.zmx|All Files (*.*)|*.*|");
  EXPECT_EQ(rxCount(), before);
  EXPECT_FALSE(form_.MenuImport.visible());
}

TEST_F(FileImport, TheProgramsOwnFilesAreRefusedHoweverTheyAreSpelt) {
  const QString data = state_.app.DataPath;
  QDir(data).mkdir("sub");
  // The linked file under another name: a symbolic and a hard link to it.
  std::filesystem::create_symlink(w_.folder.dataFile().toStdString(), file("alias.lgf").toStdString());
  std::filesystem::create_hard_link(w_.folder.dataFile().toStdString(), file("hard.lgf").toStdString());
  const QString spellings[] = {
      data + "/Velmora_Data.lgf",      data + "/VELMORA_DATA.LGF", data + "/sub/../Velmora_data.lgf",
      data + "/./Velmora.tvl",         data + "/velmora.TVL",      file("alias.lgf"),
      file("hard.lgf"),
  };
  const double before = rxCount();
  for (const QString& path : spellings) {
    SCOPED_TRACE(path.toStdString());
    dialogs_.clear();
    import(path);
    EXPECT_EQ(dialogs_.messages(), QStringList{kOwnFile});
    EXPECT_EQ(dialogs_.lastFlags(), vbInformation);
  }
  EXPECT_EQ(rxCount(), before);
}

TEST_F(FileImport, ALinkedFileElsewhereIsRefusedToo) {
  const QString other = file("Lenses.lgf");
  ASSERT_TRUE(QFile::copy(w_.folder.dataFile(), other));
  w_.db().execute("UPDATE [Program Defaults] SET LinkFilePath = ?", {other});
  import(dir_.path() + "/./Lenses.lgf");
  EXPECT_EQ(dialogs_.messages(), QStringList{kOwnFile});
}

TEST_F(FileImport, NewPrescriptionsAreAddedAndTheFirstIsShown) {
  WriteLensFile(file("three.lxf"), {{"Alpha", 11, 3}, {"Beta", 22, 2}, {"Gamma's", 33, 2}});
  const double before = rxCount();
  import(file("three.lxf"));
  EXPECT_EQ(dialogs_.messages(), (QStringList{kNotice, kComplete}));
  EXPECT_EQ(rxCount(), before + 3);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Alpha"), 3);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Gamma's"), 2);
  // The imported columns by position; Author and Components are never carried, ReadOnly is cleared.
  auto rs = w_.db().query("SELECT * FROM [Rx] WHERE RxName = 'Beta'");
  ASSERT_EQ(rs->recordCount(), 1);
  const Row expected = {"Beta", "from file", "Maker", 22.0, 20.0, "mm", 587.6, "-INF", "AIR", 1.0, 0.0,
                        0.0,    0.0,         20.0,    0,    kNull, 0.0,  0.0,  "notes", "656.3", "486.1"};
  for (int i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rs->valueAt(0, i), expected[i]);
  }
  EXPECT_TRUE(w_.scalar("SELECT Components FROM [Rx Detail] WHERE RxName = 'Alpha' AND Surf = 2").isNull());
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'Alpha' AND Surf = 3").number(), 30);
  // The first prescription of the file is in the list and the working copy.
  EXPECT_EQ(state_.catalogue.CurRxName, "Alpha");
  EXPECT_EQ(w_.listing(0).toString(), "Alpha");
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = 'Alpha'").number(), 3);
  EXPECT_EQ(form_.caption(), "Velmora Alpha");
  EXPECT_FALSE(form_.MenuImport.visible());
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// Three prescriptions of which the second is stored already, and the answers to the questions.
struct ClashCase {
  const char* name;
  std::vector<int> answers;
  QStringList questions;   // after the notice
  bool betaReplaced;
  bool gammaImported;
  bool completeShown;
};

class ImportClash : public FileImport, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(ImportClash, AnswersDecideWhatIsWrittenAndWhetherCompletionIsShown) {
  const ClashCase& c = GetParam();
  storeExisting("BETA");
  WriteLensFile(file("three.lgf"), {{"Alpha", 11, 2}, {"Beta", 22, 2}, {"Gamma", 33, 2}});
  dialogs_.queueOpenFile(file("three.lgf"));
  dialogs_.queueMsgBox(vbOK);  // the notice
  for (int a : c.answers) dialogs_.queueMsgBox(a);
  form_.MenuFileImport_Click();
  QStringList expected = QStringList{kNotice} + c.questions;
  if (c.completeShown) expected << kComplete;
  EXPECT_EQ(dialogs_.messages(), expected);
  EXPECT_EQ(w_.rowsOf("Rx", "Alpha"), 1);
  EXPECT_EQ(designFl("Beta"), c.betaReplaced ? 22 : 1);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Beta"), c.betaReplaced ? 2 : 1);
  EXPECT_EQ(w_.rowsOf("Rx", "Gamma"), c.gammaImported ? 1 : 0);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Gamma"), c.gammaImported ? 2 : 0);
  // The list shows the file's first prescription, whatever the answers.
  EXPECT_EQ(state_.catalogue.CurRxName, "Alpha");
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ImportClash,
    ::testing::Values(
        ClashCase{"YesThenAll", {vbYes, vbYes}, {Clash("Beta"), kOverwriteAll}, true, true, true},
        ClashCase{"YesThenNotAll", {vbYes, vbNo}, {Clash("Beta"), kOverwriteAll}, true, true, false},
        ClashCase{"YesThenCancel", {vbYes, vbCancel}, {Clash("Beta"), kOverwriteAll}, true, false, false},
        ClashCase{"No", {vbNo}, {Clash("Beta")}, false, true, false},
        ClashCase{"Cancel", {vbCancel}, {Clash("Beta")}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileImport, ReplaceAllWritesOverLaterClashesWithoutAsking) {
  storeExisting("Beta");
  storeExisting("Gamma");
  WriteLensFile(file("three.lxf"), {{"Alpha", 11, 2}, {"Beta", 22, 2}, {"Gamma", 33, 3}});
  import(file("three.lxf"), {vbOK, vbYes, vbYes});
  EXPECT_EQ(dialogs_.messages(), (QStringList{kNotice, Clash("Beta"), kOverwriteAll, kComplete}));
  EXPECT_EQ(designFl("Gamma"), 33);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Gamma"), 3);
}

TEST_F(FileImport, AskingForEachClashDoesNotRepeatTheFollowUpQuestion) {
  storeExisting("Beta");
  storeExisting("Gamma");
  WriteLensFile(file("three.lxf"), {{"Alpha", 11, 2}, {"Beta", 22, 2}, {"Gamma", 33, 3}});
  import(file("three.lxf"), {vbOK, vbYes, vbNo, vbYes});
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{kNotice, Clash("Beta"), kOverwriteAll, Clash("Gamma"), kComplete}));
  EXPECT_EQ(designFl("Gamma"), 33);
}

// The questions are asked before anything is written: a name the file holds twice (the data file
// compares names without regard to letter case) is asked about at its second prescription, as
// one the data file held before.
TEST_F(FileImport, ANameTheFileHoldsTwiceIsAskedAboutAtItsSecond) {
  // A file written without the indexes of the delivered schema holds both.
  WriteLensFile(file("twice.lxf"), {{"Alpha", 11, 2}});
  {
    auto db = db::Database::open(file("twice.lxf"));
    db->executeScript("DROP INDEX [Rx Detail Surf]; DROP INDEX [RxName];");
    db->execute("INSERT INTO [Rx] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", RxRow({"ALPHA", 22, 3}));
    for (int k = 1; k <= 3; ++k)
      db->execute("INSERT INTO [Rx Detail] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                  {"ALPHA", k, "Sphere", k == 1 ? "N-BK7" : "AIR", 20.0, 10.0 * k, 0, 0, 0, 0, 0, k == 1 ? 0.0 : 3.0, 0,
                   "part"});
  }
  const double before = rxCount();
  import(file("twice.lxf"), {vbOK, vbYes, vbNo});
  EXPECT_EQ(dialogs_.messages(), (QStringList{kNotice, Clash("ALPHA"), kOverwriteAll}));
  // One prescription of that name, the second written over the first.
  EXPECT_EQ(rxCount(), before + 1);
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = 'alpha' COLLATE NOCASE").number(), 3);
}

TEST_F(FileImport, AnOlderDatabaseMapsItsColumnsAndLeavesLinkAndColoursEmpty) {
  const QString path = file("old.Mdb");
  {
    auto old = db::Database::open(path, true);
    old->executeScript(
        "CREATE TABLE [Rx] (RxName TEXT, Description TEXT, Mfg TEXT, [Object Medium] TEXT, [Design nm] REAL,"
        "  Units TEXT, [Design FL] REAL, [Dia(1)] REAL, [Object Dist] TEXT, SFactor REAL, Xo REAL, Yo REAL,"
        "  RelF REAL, RelD REAL, ReadOnly INTEGER, Author TEXT, [Object Angle] REAL, [Object Height] REAL);"
        "CREATE TABLE [Rx Detail] (RxName TEXT, Surf INTEGER, Type TEXT, Medium TEXT, Diameter REAL,"
        "  R_of_C REAL, Ecc REAL, BVal REAL, CVal REAL, DVal REAL, mAxis REAL, XDist REAL, YDist REAL);");
    // The first prescription is loaded after the import, which stores its colours; the second is not.
    old->execute("INSERT INTO [Rx] (RxName, Units, [Design nm], [Dia(1)], [Object Dist], ReadOnly, [Object Angle]) "
                 "VALUES ('Old First', 'mm', 587.6, 1, '-INF', 0, 0)");
    old->execute("INSERT INTO [Rx Detail] VALUES ('Old First', 1, 'Flat', 'AIR', 1, 0, 0, 0, 0, 0, 0, 0, 0)");
    old->execute("INSERT INTO [Rx] VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
                 {"Old Lens", "older", "Maker", "WATER", 546.1, "in", 4.0, 1.0, "-10", 2.0, 0.0, 0.0, 101.6, 25.4,
                  0, "Author", 0.0, 0.5});
    old->execute("INSERT INTO [Rx Detail] VALUES ('Old Lens', 1, 'Flat', 'AIR', 1, 0, 0, 0, 0, 0, 0, 0, 0)");
  }
  import(path, {vbOK});
  EXPECT_EQ(dialogs_.messages().last(), kComplete);
  auto rs = w_.db().query("SELECT [Design FL], [Object Medium], [Design nm], [Dia(1)], [Object Dist], Author, Link, "
                       "[Red nm], [Blue nm] FROM [Rx] WHERE RxName = 'Old Lens'");
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->valueAt(0, 0), Value(4.0));
  EXPECT_EQ(rs->valueAt(0, 1), Value("WATER"));
  EXPECT_EQ(rs->valueAt(0, 2), Value(546.1));
  EXPECT_EQ(rs->valueAt(0, 3), Value(1.0));
  EXPECT_EQ(rs->valueAt(0, 4), Value("-10"));
  for (int i = 5; i < 9; ++i) EXPECT_TRUE(rs->valueAt(0, i).isNull()) << i;
}

TEST_F(FileImport, APrescriptionWithoutSurfacesIsLeftOutAndNamed) {
  WriteLensFile(file("two.lxf"), {{"Alpha", 11, 2}, {"Bare", 22, 0}});
  import(file("two.lxf"), {vbOK});
  EXPECT_EQ(dialogs_.messages().last(),
            kComplete + "\r\n\r\n'Bare' has no surfaces in the file and was not imported.");
  EXPECT_EQ(w_.rowsOf("Rx", "Bare"), 0);
  EXPECT_EQ(w_.rowsOf("Rx", "Alpha"), 1);
}

TEST_F(FileImport, AFailureLeavesNoHeaderWithoutSurfacesAndKeepsWhatCameBefore) {
  // The data file refuses Beta's second surface.
  WriteLensFile(file("bad.lxf"), {{"Alpha", 11, 2}, {"Beta", 22, 2}, {"Gamma", 33, 2}});
  w_.db().execute("CREATE TEMP TRIGGER [Refuse Beta] BEFORE INSERT ON [Rx Detail] "
                  "WHEN NEW.RxName = 'Beta' AND NEW.Surf = 2 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END");
  import(file("bad.lxf"), {vbOK});
  ASSERT_EQ(dialogs_.messages().size(), 2);
  EXPECT_TRUE(dialogs_.messages().last().startsWith(
      "An unspecified import error has occurred.\r\n\r\n'Beta' could not be written: "))
      << dialogs_.messages().last().toStdString();
  EXPECT_EQ(w_.rowsOf("Rx", "Alpha"), 1);
  EXPECT_EQ(w_.rowsOf("Rx", "Beta"), 0);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "Beta"), 0);
  EXPECT_EQ(w_.rowsOf("Rx", "Gamma"), 0);
  EXPECT_FALSE(form_.MenuImport.visible());
  EXPECT_EQ(state_.app.MousePointer, app::vbArrow);
}

TEST_F(FileImport, AFileWithoutPrescriptionsSaysNothingWasImported) {
  WriteLensFile(file("empty.lxf"), {});
  import(file("empty.lxf"));
  EXPECT_EQ(dialogs_.messages(), QStringList{"The file holds no prescription; nothing was imported."});
  EXPECT_EQ(state_.catalogue.CurRxName, "PC");
}

TEST_F(FileImport, AFileThatIsNoLensFileGivesTheImportError) {
  struct Case {
    const char* name;
    QByteArray bytes;
    QString reason;  // the end of the message: what the reader found, and the cause where it has a line
  } cases[] = {
      {"text.lgf", "just some text, no database",
       "is neither a SQLite nor a Jet (Access) database.\r\nThe file is damaged or is not a Velmora database."},
      {"Monitor.mdb", {}, "has no table [Rx]."},
  };
  ASSERT_TRUE(QFile::copy(QString(VELMORA_TESTS_DIR) + "/platform/jet/Monitor.mdb", file("Monitor.mdb")));
  const double before = rxCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.bytes.isEmpty()) {
      QFile f(file(c.name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(c.bytes);
    }
    dialogs_.clear();
    import(file(c.name));
    ASSERT_EQ(dialogs_.messages().size(), 1);
    EXPECT_TRUE(dialogs_.messages()[0].startsWith("An unspecified import error has occurred.\r\n\r\n"));
    EXPECT_TRUE(dialogs_.messages()[0].endsWith(c.reason)) << dialogs_.messages()[0].toStdString();
  }
  EXPECT_EQ(rxCount(), before);
}

TEST_F(FileImport, AModifiedWorkingCopyIsOfferedForSavingFirst) {
  WriteLensFile(file("one.lxf"), {{"Alpha", 11, 2}});
  state_.catalogue.RxModified = -1;
  form_.MenuFileSave.setEnabled(true);
  // Cancelling the file dialog asks nothing; cancelling the question imports nothing.
  form_.MenuFileImport_Click();
  EXPECT_TRUE(dialogs_.messages().isEmpty());
  import(file("one.lxf"), {vbCancel});
  EXPECT_EQ(dialogs_.messages(), QStringList{"Save changes to currently displayed Rx?"});
  EXPECT_EQ(w_.rowsOf("Rx", "Alpha"), 0);
  EXPECT_EQ(state_.catalogue.RxModified, -1);

  dialogs_.clear();
  import(file("one.lxf"), {vbNo, vbOK});
  EXPECT_EQ(dialogs_.messages(), (QStringList{"Save changes to currently displayed Rx?", kNotice, kComplete}));
  EXPECT_EQ(state_.catalogue.CurRxName, "Alpha");
  EXPECT_EQ(state_.catalogue.RxModified, 0);
}

TEST_F(FileImport, SavingFirstStoresTheEditBeforeTheImport) {
  WriteLensFile(file("one.lxf"), {{"Alpha", 11, 2}});
  w_.db().execute("UPDATE [Rx Detail Temp] SET R_of_C = 77 WHERE Surf = 1");
  state_.catalogue.RxModified = -1;
  form_.MenuFileSave.setEnabled(true);
  import(file("one.lxf"), {vbYes, vbOK});
  EXPECT_EQ(dialogs_.messages(), (QStringList{"Save changes to currently displayed Rx?", kNotice, kComplete}));
  EXPECT_EQ(w_.scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = 'PC' AND Surf = 1").number(), 77);
  EXPECT_EQ(state_.catalogue.CurRxName, "Alpha");
}

TEST_F(FileImport, ALockedLibraryIsNotWrittenInto) {
  state_.settings.LibraryLocked = -1;
  form_.MenuFileImport_Click();
  EXPECT_EQ(dialogs_.messages(),
            QStringList{"The linked 'Library' data file is locked: its Rx data records may not be changed without "
                        "first selecting 'Unlock Library' from the <File> Menu."});
  EXPECT_TRUE(dialogs_.calls(ScriptedDialogs::Kind::OpenFile).empty());
}

TEST_F(FileImport, EveryPrescriptionLosesItsReadOnlyMark) {
  w_.db().execute("UPDATE [Rx] SET ReadOnly = -1");
  WriteLensFile(file("one.lxf"), {{"Alpha", 11, 2}});
  import(file("one.lxf"), {vbOK});
  EXPECT_EQ(w_.scalar("SELECT count(*) FROM [Rx] WHERE ReadOnly <> 0").number(), 0);
}

// ---- the Zemax route ----

QString Fixture(const char* name) { return QString(VELMORA_TESTS_DIR) + "/exchange/zmx/" + name; }

void WriteText(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

TEST_F(FileImport, AZemaxFileBecomesOnePrescriptionThroughTheScratchFile) {
  // The upper-case extension takes the Zemax route too.
  ASSERT_TRUE(QFile::copy(Fixture("ac254_100_a_utf8.zmx"), file("AC254.ZMX")));
  import(file("AC254.ZMX"));
  EXPECT_EQ(dialogs_.messages(), QStringList{kComplete});
  const QString name = "AC254-100-A";
  ASSERT_EQ(w_.rowsOf("Rx", name), 1);
  // The header: semi-diameter 12.7 mm on surface 1 gives Dia(1) 25.4, SFactor 25.4 x 2 / 25.4 and
  // RelD 25.4; PWAV 2 of the WAVL list is 0.5875618 um.
  auto header = w_.db().query("SELECT Description, Units, [Design nm], [Object Dist], [Object Medium], [Dia(1)], "
                           "SFactor, RelD, ReadOnly, Author, [Object Angle], [Object Height] FROM [Rx] "
                           "WHERE RxName = ?",
                           {name});
  const Row expectedHeader = {"ZEMAX Lens", "mm", 587.6, "-INF", "AIR", 25.4, 2.0, 25.4, 0, kNull, 0.0, 0.0};
  for (int k = 0; k < static_cast<int>(expectedHeader.size()); ++k) {
    SCOPED_TRACE(k);
    const Value v = header->valueAt(0, k);
    if (expectedHeader[k].isNumber()) EXPECT_NEAR(v.number(), expectedHeader[k].number(), 1e-9);
    else EXPECT_EQ(v, expectedHeader[k]);
  }
  // Thorlabs AC254-100-A: R 62.75 / -45.71 / -128.23 mm, N-BK7 4.0 mm and SF5 2.5 mm thick.
  auto rs = w_.db().query("SELECT Surf, Type, Medium, R_of_C, XDist FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf",
                       {name});
  ASSERT_EQ(rs->recordCount(), 4);
  const Row expected[] = {{1, "Iris", "AIR", 0.0, 0.0},
                          {2, "Sphere", "N-BK7", 62.75, 0.0},
                          {3, "Sphere", "SF5", -45.71, 4.0},
                          {4, "Sphere", "AIR", -128.23, 2.5}};
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(QString("row %1 column %2").arg(r).arg(k).toStdString());
      const Value v = rs->valueAt(r, k);
      if (expected[r][k].isNumber()) EXPECT_NEAR(v.number(), expected[r][k].number(), 1e-9);
      else EXPECT_EQ(v, expected[r][k]);
    }
  // The scratch file stays in the data folder with the converted prescription.
  auto scratch = db::Database::open(state_.app.DataPath + "/temp.lxf");
  EXPECT_EQ(scratch->scalar("SELECT count(*) FROM [Rx Detail]").number(), 4);
  EXPECT_EQ(state_.catalogue.CurRxName, name);
}

// The imported record's fields that the drawing after the import derives (the focal lengths,
// the default red line) belong to the import's one transaction: when one of those writes fails,
// made to fail by a trigger as a full disk would, the file holds nothing of the prescription
// (read through a connection of its own: what a crash would leave) and the user is told.
TEST_F(FileImport, AZemaxImportWhoseDerivedFieldCannotBeWrittenStoresNothing) {
  const QString name = "AC254-100-A";
  for (const char* field : {"Design FL", "RelF", "Red nm"}) {
    SCOPED_TRACE(field);
    w_.db().execute(QStringLiteral("CREATE TEMP TRIGGER [Fail Derived] BEFORE UPDATE OF [%1] ON [Rx] "
                                   "WHEN NEW.RxName = '%2' AND NEW.[%1] IS NOT OLD.[%1] "
                                   "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                        .arg(field, name));
    dialogs_.clear();
    import(Fixture("ac254_100_a_utf8.zmx"));
    {
      auto file = db::Database::open(w_.folder.dataFile());
      EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx] WHERE RxName = ?", {name}).number(), 0);
      EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number(), 0);
    }
    w_.db().execute("DROP TRIGGER [Fail Derived]");
    EXPECT_EQ(dialogs_.messages(), QStringList{"An unspecified import error has occurred.\r\n\r\ndisk I/O error"});
    EXPECT_EQ(w_.rowsOf("Rx", name), 0);
    EXPECT_NE(state_.catalogue.CurRxName, name);
    state_.skippedSteps.clear();
  }
  // Without the failure, the same import stores the record with every derived field.
  dialogs_.clear();
  import(Fixture("ac254_100_a_utf8.zmx"));
  EXPECT_EQ(dialogs_.messages(), QStringList{kComplete});
  auto file = db::Database::open(w_.folder.dataFile());
  for (const char* field : {"Design FL", "RelF", "Red nm"}) {
    SCOPED_TRACE(field);
    const Value v = file->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {name});
    EXPECT_FALSE(v.isNull() || v.isEmpty());
  }
}

TEST_F(FileImport, AZemaxNameAlreadyStoredIsAskedAboutWithoutTheOverwriteAllQuestion) {
  import(Fixture("la1509_utf16le_bom.zmx"));
  dialogs_.clear();
  import(Fixture("la1509_utf16le_bom.zmx"), {vbOK, vbYes});
  EXPECT_EQ(dialogs_.messages(),
            (QStringList{"Not everything in 'la1509_utf16le_bom.zmx' could be imported as written:\r\n\r\nSURF 1: "
                         "The stop lies on a curved surface; an Iris is added at its vertex plane.",
                         Clash("LA1509"), kComplete}));
  EXPECT_EQ(w_.rowsOf("Rx", "LA1509"), 1);
  EXPECT_EQ(w_.rowsOf("Rx Detail", "LA1509"), 3);
}

TEST_F(FileImport, WhatAZemaxFileHoldsBeyondTheModelIsReportedBySurface) {
  import(Fixture("unknown_glass.zmx"));
  const QStringList m = dialogs_.messages();
  ASSERT_GE(m.size(), 4) << m.join("\n").toStdString();
  EXPECT_TRUE(m[0].startsWith("Not everything in 'unknown_glass.zmx' could be imported as written:\r\n\r\nSURF "));
  EXPECT_TRUE(m[0].contains("is not in the glass catalogue; the surface has no index.")) << m[0].toStdString();
  EXPECT_EQ(m[1],
            "Their were problems identifying glass media in the imported design that may \r\nimpact proper display of "
            "this Rx. Be sure to review media shown for each surface.");
  // Then loading and drawing the prescription say once that the index is missing, as for any
  // prescription without it.
  ASSERT_EQ(m.size(), 4) << m.join("\n").toStdString();
  EXPECT_TRUE(m[2].startsWith("Glass Catalog index data for 'N-SF99' is not available")) << m[2].toStdString();
  EXPECT_EQ(m.last(), kComplete);
}

// One refusal, one message: the reason and that nothing was imported, in one box.
TEST_F(FileImport, AZemaxFileThatCannotBeImportedWritesNothing) {
  // A file larger than any lens file (16 MiB, the reader's limit, and one byte more): lines of
  // a note, which a Zemax file may hold.
  QByteArray huge = "NAME H\nUNIT MM\n";
  while (huge.size() <= (16 << 20)) huge += "NOTE 0 " + QByteArray(120, 'x') + "\n";
  struct Case {
    const char* name;
    QByteArray text;
    QStringList messages;
  } cases[] = {
      {"toroid.zmx",
       "NAME T\nUNIT MM\nWAVM 1 0.5875618 1\nPWAV 1\nSURF 0\n DISZ INFINITY\nSURF 1\n TYPE TOROIDAL\n CURV 0.01\n"
       " DISZ 2\n GLAS N-BK7\n DIAM 5\nSURF 2\n CURV -0.01\n DISZ 50\n DIAM 5\nSURF 3\n",
       {"'toroid.zmx' cannot be imported:\r\n\r\nSURF 1: The surface type TOROIDAL cannot be imported.\r\n\r\n"
        "Import operation cancelled."}},
      {"huge.zmx", huge, {"'huge.zmx' is too large to be a lens file.\r\n\r\nImport operation cancelled."}},
      {"nosurf.zmx", "NAME N\nUNIT MM\nSURF 0\n DISZ INFINITY\nSURF 1\n",
       {"Velmora was unable to parse the surface information in the selected .zmx file\r\n\r\nImport operation "
        "cancelled."}},
  };
  const double before = rxCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(file(c.name), c.text);
    dialogs_.clear();
    import(file(c.name));
    EXPECT_EQ(dialogs_.messages(), c.messages);
  }
  EXPECT_EQ(rxCount(), before);
  EXPECT_EQ(state_.catalogue.CurRxName, "PC");
}

// A lens file whose numbers no stored field may hold, written so or made so by its unit: a
// number beyond a Double, a thickness beyond one in millimetres, an aspheric term divided into a
// denormal. Each file is refused with one message and nothing is written. The last two used to be
// written: Infinity into the scratch file (and a failure of the import), a denormal into the
// lens file.
TEST_F(FileImport, AZemaxFileWithNumbersNoFieldMayHoldIsRefused) {
  const QByteArray head = "NAME N\nUNIT %1\nWAVM 1 0.5875618 1\nPWAV 1\nSURF 0\n DISZ INFINITY\n";
  const QByteArray back = "SURF 2\n CURV -0.01\n DISZ 50\n DIAM 5\nSURF 3\n";
  const QString takes = " takes 0 or a number from 1E-307 to 1E+308 in size.";
  struct Case {
    const char* name;
    QByteArray text;
    QString message;
  } cases[] = {
      {"curv.zmx",
       QByteArray(head).replace("%1", "MM") + "SURF 1\n CURV 1e400\n DISZ 2\n GLAS N-BK7\n DIAM 5\n" + back,
       "'curv.zmx' cannot be imported:\r\n\r\nSURF 1: CURV value \"1e400\" is not a number.\r\n\r\n"
       "Import operation cancelled."},
      {"thick.zmx",
       QByteArray(head).replace("%1", "METER") + "SURF 1\n CURV 0.01\n DISZ 1e306\n GLAS N-BK7\n DIAM 5\n" + back,
       "'thick.zmx' cannot be imported:\r\n\r\nSURF 2: XDist Infinity is refused. XDist" + takes +
           "\r\n\r\nImport operation cancelled."},
      {"tiny.zmx",
       QByteArray(head).replace("%1", "METER") +
           "SURF 1\n TYPE EVENASPH\n CURV 0.01\n PARM 2 1e-300\n DISZ 0.002\n GLAS N-BK7\n DIAM 0.005\n" +
           back,
       "'tiny.zmx' cannot be imported:\r\n\r\nSURF 1: BVal 1e-309 is refused. BVal" + takes +
           "\r\n\r\nImport operation cancelled."},
  };
  const double before = rxCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(file(c.name), c.text);
    dialogs_.clear();
    import(file(c.name));
    EXPECT_EQ(dialogs_.messages(), QStringList{c.message});
    EXPECT_EQ(w_.rowsOf("Rx", "N"), 0);
  }
  EXPECT_EQ(rxCount(), before);
  EXPECT_EQ(state_.catalogue.CurRxName, "PC");
}

TEST_F(FileImport, AZemaxFileWithoutTheTemplateGivesTheImportError) {
  QFile::remove(state_.app.DataPath + "/Velmora_structure.lxf");
  import(Fixture("la1509_utf16le_bom.zmx"));
  EXPECT_EQ(dialogs_.messages(),
            QStringList{"An unspecified import error has occurred.\r\n\r\nThe empty lens export file "
                        "'Velmora_structure.lxf' cannot be copied to 'temp.lxf'."});
  EXPECT_EQ(w_.rowsOf("Rx", "LA1509"), 0);
}

// Vendor lenses imported through File > Import and traced from the working copy the import
// leaves, at the design wavelength the file gives.
struct Datasheet {
  const char* file;
  const char* name;
  double efl, bfl;  // mm
};

class ImportedVendorLens : public FileImport, public ::testing::WithParamInterface<Datasheet> {};

TEST_P(ImportedVendorLens, TracesToTheDatasheetFocalLengths) {
  const Datasheet& ds = GetParam();
  import(Fixture(ds.file));
  ASSERT_EQ(state_.catalogue.CurRxName, ds.name);
  form_.TextObjectDistance.setText("-INF");
  optics::UpdateRxIndices(state_);
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging);
  // The datasheets give the focal lengths to 0.1 mm.
  EXPECT_NEAR(state_.trace.EFL().number(), ds.efl, 0.1);
  EXPECT_NEAR(state_.trace.ParaxImageZ(), ds.bfl, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Thorlabs, ImportedVendorLens,
    ::testing::Values(
        // LA1509 plano-convex, N-BK7: f = 100.0 mm, back focal length 97.6 mm at 633 nm
        // (Thorlabs catalogue drawing of LA1509).
        Datasheet{"la1509_utf16le_bom.zmx", "LA1509", 100.0, 97.6},
        // AC254-100-A achromat, N-BK7 / SF5: f = 100.0 mm, back focal length 97.1 mm at
        // 587.6 nm (Thorlabs catalogue drawing of AC254-100-A).
        Datasheet{"ac254_100_a_utf8.zmx", "AC254-100-A", 100.0, 97.1}),
    [](const auto& info) { return std::string(info.param.file).substr(0, 6); });

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST(ZmxWavelengthCode, IsTenTimesTheWavelengthWithinTheResultsOfAConvertedFile) {
  struct Case {
    double nm;
    int code;
  } cases[] = {
      {587.6, 5876}, {486.1, 4861}, {1014.0, 10140},  // the d, F and 1014 nm lines
      {0.25, 3},                                       // never 1 or 2, which mean a failure
      {10600.0, 32767},                                 // a CO2 laser line beyond 16 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nm);
    EXPECT_EQ(exchange::ZmxWavelengthCode(c.nm), c.code);
  }
}

}  // namespace
}  // namespace vm
