// File > Export into lens database files: a new lens export file made from the template, an
// existing lens & glass data file, the refusals of the save dialog, and failures that leave the
// target as it was.
#include <gtest/gtest.h>

#include <QFile>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "exchange/exchange_state.h"
#include "exchange/export_names.h"
#include "exchange/lens_file_rows.h"
#include "platform/db/recordset.h"
#include "platform/db/table_source.h"
#include "support/main_window.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::exchange;

namespace {

// The prescription each export test shows and exports; its slash is why the proposed file name
// carries a '^' instead, as the ExportNames test checks.
const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
// Start of every failure message: the failure cases check this prefix with startsWith and their
// own reason with endsWith, so the text between the two is left unchecked.
const QString kError = QStringLiteral("An unspecified export error has occurred.\r\n\r\n");
// Expected both when the same file is exported to twice and when the target holds the name in
// other letters.
const QString kNameExists = QStringLiteral(
    "An Rx with the same name as the current Rx already exists in the destination database.\r\n\r\nExport "
    "operation cancelled.");

// An unreadable or missing file gives an empty array, so comparing the bytes before and after an
// export catches any write to the target, even one that keeps its size.
QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same table script the import tests read; callers edit its text with replace or section to
// build damaged targets.
QString Schema() { return QString::fromUtf8(Bytes(test::sourceDataDir() + "/lens_tables.sql")); }

// Runs the given script into a new database at path; tests pass altered schemas to make files the
// export must refuse or fail on.
void MakeLensFile(const QString& path, const QString& schema) {
  auto db = db::Database::open(path, true);
  db->executeScript(schema);
}

struct ExportTest : ::testing::Test {
  test::MainWindow w;
  test::TempFolder out;
  void SetUp() override {
    // Shows the stored triplet, so its surfaces are in the working copy, [Rx Detail Temp], which
    // the export reads.
    w.showStored(kTriplet);
  }
  // Queues one answer for the save dialog and then runs the command; an empty path ends the
  // command with no message and no export.
  void exportAs(const QString& path, int filterIndex = 0) {
    w.dialogs.queueSaveFile(path, filterIndex);
    w.form.MenuFileExport_Click();
  }
  // Each recorded save dialog, in order, with the default text, filter and folder it opened with.
  std::vector<ScriptedDialogs::Call> saveDialogs() const { return w.dialogs.calls(ScriptedDialogs::Kind::SaveFile); }
  // The rows of the triplet in a table of the linked file, joined as DumpTable joins cells.
  QStringList stored(const QString& table) {
    // Reads the linked data file directly and copies only the triplet's rows into a temp table
    // ordered by rowid, so DumpTable lists them in the order they were written.
    auto data = db::Database::open(w.folder.dataFile());
    data->execute(QString("CREATE TEMP TABLE t AS SELECT * FROM [%1] WHERE RxName = ? ORDER BY rowid").arg(table),
                  {kTriplet});
    return test::DumpTable(*data, "t");
  }
  // value(0) gives an empty string when the triplet has no header row.
  QString storedHeader() { return stored("Rx").value(0); }
};

// The triplet's surfaces as data/library/rx_detail.csv stores them, surface 5's distance as
// edited in the working copy: RxName | Surf | Type | Medium | Diameter | R_of_C | Ecc | BVal |
// CVal | DVal | mAxis | XDist | YDist | Components.
const QStringList kTripletSurfaces = {
    "Cooke Triplet f/4 50mm|1|Sphere|N-LAK9|12.5|23.713|0|0|0|0|0|0|0|<null>",
    "Cooke Triplet f/4 50mm|2|Sphere|AIR|19|7331.288|0|0|0|0|0|4.831|0|<null>",
    "Cooke Triplet f/4 50mm|3|Iris|AIR|9.52|0|0|0|0|0|0|5.86|0|<null>",
    "Cooke Triplet f/4 50mm|4|Sphere|N-SF5|10|-24.456|0|0|0|0|0|0|0|<null>",
    "Cooke Triplet f/4 50mm|5|Sphere|AIR|11|21.896|0|0|0|0|0|1.5|0|<null>",
    "Cooke Triplet f/4 50mm|6|Sphere|N-LAK9|17|86.759|0|0|0|0|0|4.822|0|<null>",
    "Cooke Triplet f/4 50mm|7|Sphere|AIR|19|-20.4942|0|0|0|0|0|3.127|0|<null>",
};

TEST_F(ExportTest, ANewLensExportFileIsMadeFromTheTemplateWithTheWorkingCopyAsItStands) {
  // An edit not saved yet: the export takes the working copy, not the stored surfaces.
  w.state.app.ProgramDb->execute("UPDATE [Rx Detail Temp] SET XDist = 1.5 WHERE Surf = 5");
  // Sets the modified flag as an edit would; the single expected message shows the pending edit
  // raises no question before the export.
  w.state.catalogue.RxModified = -1;
  const QString path = out.file("Cooke Triplet f^4 50mm.lxf");
  // Filter 2 adds .lxf to a name without an export extension, which gives the path above.
  exportAs(out.file("Cooke Triplet f^4 50mm"), 2);  // no extension: the chosen filter's
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Export to " + path + " Complete!"});
  EXPECT_EQ(saveDialogs().at(0).defaultText, "Cooke Triplet f^4 50mm");
  EXPECT_TRUE(w.state.skippedSteps.empty());

  auto file = db::Database::open(path);
  const QStringList header = test::DumpTable(*file, "Rx");
  ASSERT_EQ(header.size(), 1);
  EXPECT_EQ(header[0], storedHeader());  // all 21 columns, Author and ReadOnly as stored
  EXPECT_TRUE(header[0].startsWith("Cooke Triplet f/4 50mm|Cooke triplet, f = 50 mm, f/4, field 40 degrees|"));
  EXPECT_TRUE(header[0].contains("|-INF|AIR|"));
  // Surface 5's XDist of 1.5 in these rows proves the working copy was written rather than the
  // stored surfaces.
  EXPECT_EQ(test::DumpTable(*file, "Rx Detail"), kTripletSurfaces);
  // The template's unique RxName index is carried into the new file; an existing target without it
  // is refused in the failure cases.
  EXPECT_EQ(file->scalar("SELECT count(*) FROM pragma_index_list('Rx') WHERE name = 'RxName'").number(), 1);

  // Read back as File > Import reads a lens export file: the same prescription.
  const auto read = ReadLensFile(*db::OpenTableSource(path), LensFileKindOf(path));
  // Positions read back: record 7 is Object Dist, record 16 Object Angle, surfaces[4][11] is
  // surface 5's XDist and surfaces[6][5] surface 7's R_of_C, each compared in the form ColumnWrite
  // gives a value.
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].rxName, Value(kTriplet));
  EXPECT_EQ(read[0].record[7], ColumnWrite(Value("-INF")));
  EXPECT_EQ(read[0].record[16], ColumnWrite(Value(20.0)));  // Object Angle
  ASSERT_EQ(read[0].surfaces.size(), 7u);
  EXPECT_EQ(read[0].surfaces[4][11], ColumnWrite(Value(1.5)));
  EXPECT_EQ(read[0].surfaces[6][5], ColumnWrite(Value(-20.4942)));
}

// Exported to a new lens export file and imported back in place of the stored one: the stored
// prescription is the one exported, but for what an import never keeps (Author, ReadOnly).
TEST_F(ExportTest, ANewExportFileImportedBackGivesTheSamePrescription) {
  w.state.app.ProgramDb->execute("UPDATE [Rx Detail Temp] SET XDist = 1.5 WHERE Surf = 5");
  const QString header = storedHeader();
  const QString path = out.file("round trip.lxf");
  exportAs(path);
  // The assert confirms that, once the header is deleted, the linked file holds no surface rows of
  // the triplet, so the import finds no stored copy to ask about.
  w.state.app.ProgramDb->execute("DELETE FROM [Rx] WHERE RxName = ?", {kTriplet});
  ASSERT_TRUE(stored("Rx Detail").isEmpty());

  w.dialogs.clear();
  w.form.MenuFileSave.setEnabled(false);
  w.dialogs.queueOpenFile(path);
  w.form.MenuFileImport_Click();
  EXPECT_EQ(w.dialogs.messages().last(), "Import Operation Complete!");
  // Design FL and RelF (positions 3 and 12) are the focal length the redraw after the import
  // computes anew from the surfaces; every other column is the one exported.
  auto unlessFocal = [](QString row) {
    QStringList cells = row.split('|');
    cells[3] = cells[12] = "FL";
    return cells.join('|');
  };
  ASSERT_EQ(stored("Rx").size(), 1);
  // The import stores Author as Null, so the exported header's Administrator is replaced by <null>
  // before the rows are compared.
  EXPECT_EQ(unlessFocal(stored("Rx")[0]), unlessFocal(QString(header).replace("|Administrator|", "|<null>|")));
  EXPECT_TRUE(header.contains("|0|Administrator|"));  // ReadOnly 0, as the import leaves it
  EXPECT_EQ(stored("Rx Detail"), kTripletSurfaces);
}

// The second export meets the name already in the file and is refused, leaving one header and the
// seven surface rows.
TEST_F(ExportTest, ASecondExportOfTheSameNameIsRefusedAndTheFileKeepsOneCopy) {
  const QString path = out.file("twice.lxf");
  exportAs(path);
  exportAs(path);
  EXPECT_EQ(w.dialogs.messages(), (QStringList{"Export to " + path + " Complete!", kNameExists}));
  auto file = db::Database::open(path);
  EXPECT_EQ(test::DumpTable(*file, "Rx").size(), 1);
  EXPECT_EQ(test::DumpTable(*file, "Rx Detail").size(), 7);
}

// A data file (.lgf, with a glass catalog table) takes the triplet beside its own Kept row: two
// headers, seven surfaces.
TEST_F(ExportTest, AnExistingDataFileTakesThePrescriptionUnlessItHoldsTheNameInAnyLetterCase) {
  const QString path = out.file("Other.lgf");
  MakeLensFile(path, Schema() + "CREATE TABLE [Glass Catalog] (Medium TEXT);");
  auto file = db::Database::open(path);
  file->execute("INSERT INTO [Rx] (RxName, ReadOnly) VALUES ('Kept', 0)");
  exportAs(out.file("Other"), kDataFileFilter);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Export to " + path + " Complete!"});
  EXPECT_EQ(test::DumpTable(*file, "Rx").size(), 2);
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {kTriplet}).number(), 7);

  w.dialogs.clear();
  file->execute("DELETE FROM [Rx] WHERE RxName = ?", {kTriplet});
  // The name differs from the triplet's only in letter case, yet it still counts as present: the
  // export is refused and the surface rows stay byte for byte as they were.
  file->execute("INSERT INTO [Rx] (RxName, ReadOnly) VALUES ('COOKE TRIPLET F/4 50MM', 0)");
  const QStringList before = test::DumpTable(*file, "Rx Detail");
  exportAs(path);
  EXPECT_EQ(w.dialogs.messages(), QStringList{kNameExists});
  EXPECT_EQ(test::DumpTable(*file, "Rx Detail"), before);
}

// Answers in turn: a missing data file, a bare name that the data filter turns into a missing
// .lgf, the linked data file in upper case, the program database, the structure template, and
// finally an empty path that ends the command with no message.
TEST_F(ExportTest, RefusedNamesShowWhyAndTheDialogAgainWithoutAName) {
  // All six answers go to one run of the command; the linked file is named in other letters.
  for (const QString& p : {out.file("none.lgf"), out.file("none"), w.folder.dataFile().toUpper(),
                           w.folder.programDb(), w.folder.file("Velmora_Structure.lxf"), QString()})
    w.dialogs.queueSaveFile(p, p.contains("none") ? kDataFileFilter : 0);
  w.form.MenuFileExport_Click();
  const QString mustExist = "You must select an existing Velmora Lens and Glass\r\nData (.LGF) file as the target for "
                            "this export action.";
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{mustExist, mustExist, "You cannot export to the database bound to this application!",
                         "You cannot export to the database bound to this application!",
                         "Enter a new file name as the destination export file!"}));
  const auto boxes = w.dialogs.calls(ScriptedDialogs::Kind::MsgBox);
  EXPECT_EQ(boxes.at(2).flags, vbInformation);
  EXPECT_EQ(boxes.at(4).flags, vbInformation);
  const auto dialogs = saveDialogs();
  ASSERT_EQ(dialogs.size(), 6u);
  EXPECT_EQ(dialogs[0].defaultText, "Cooke Triplet f^4 50mm");
  // After each refusal the dialog reopens with no proposed name.
  for (size_t i = 1; i < dialogs.size(); ++i) EXPECT_EQ(dialogs[i].defaultText, "") << i;
  // The second dialog opens with the data-file filter chosen in the first answer.
  EXPECT_EQ(dialogs[1].filterIndex, kDataFileFilter);  // the dialog keeps the filter last chosen
  EXPECT_FALSE(QFile::exists(out.file("none.lgf")));
  // No export completed, so no folder is remembered for the next dialog.
  EXPECT_TRUE(w.state.exchange.LastFileDir.isEmpty());
}

// In the small layout a missing data file only reopens the dialog: two dialogs are shown and no
// message.
TEST(ExportSmallLayout, AMissingDataFileShowsTheDialogAgainWithoutTheMessage) {
  test::MainWindow w(app::LayoutSize::Small);
  w.showStored(kTriplet);
  test::TempFolder out;
  w.dialogs.queueSaveFile(out.file("none.lgf"), kDataFileFilter);
  w.dialogs.queueSaveFile(QString());
  w.form.MenuFileExport_Click();
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  EXPECT_EQ(w.dialogs.calls(ScriptedDialogs::Kind::SaveFile).size(), 2u);
}

TEST_F(ExportTest, AFailedExportSaysWhyAndLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    std::function<void(const QString&)> make;
    const char* reason;  // the end of the message
  };
  // One target per failure: plain text bytes, a Jet file, a lens file without the RxName index, an
  // [Rx] of one column, a file without [Rx Detail], and a CHECK that refuses the triplet's seventh
  // surface.
  const Case cases[] = {
      {"text.lgf", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly); f.write(QByteArray(4096, 'a')); },
       "is not a Velmora database: file is not a database\r\nThe file is damaged or is not a Velmora database."},
      {"access.lgf", [](const QString& p) { QFile::copy(VELMORA_TESTS_DIR "/platform/jet/Monitor.mdb", p); },
       "is a Jet (Access) database; Velmora writes only its own lens files.\r\nThe file is damaged or is not a "
       "Velmora database."},
      {"noindex.lxf", [](const QString& p) {
         MakeLensFile(p, QString(Schema()).replace("CREATE UNIQUE INDEX [RxName] ON [Rx] (RxName);", ""));
       }, "The table [Rx] of '%1' has no index \"RxName\"."},
      {"shortrx.lxf", [](const QString& p) { MakeLensFile(p, "CREATE TABLE [Rx] (a);"); },
       "The table [Rx] of '%1' has 1 columns instead of 21."},
      {"nodetail.lxf", [](const QString& p) {
         const QString index = "CREATE UNIQUE INDEX [RxName] ON [Rx] (RxName);";
         // Keeps the schema up to and including the RxName index; the expected reason shows [Rx
         // Detail] is defined only after that point.
         MakeLensFile(p, Schema().section(index, 0, 0) + index);
       }, "'%1' has no table [Rx Detail]."},
      // The seventh surface is refused: the six before it and the header are not kept either.
      {"refuses.lgf", [](const QString& p) { MakeLensFile(p, QString(Schema()).replace("Surf INTEGER NOT NULL", "Surf INTEGER NOT NULL CHECK (Surf < 7)")); },
       "CHECK constraint failed: Surf < 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.dialogs.clear();
    const QString path = out.file(c.name);
    c.make(path);
    const QByteArray before = Bytes(path);
    exportAs(path);
    ASSERT_EQ(w.dialogs.messages().size(), 1);
    EXPECT_TRUE(w.dialogs.messages()[0].startsWith(kError)) << w.dialogs.messages()[0].toStdString();
    QString reason = QString::fromUtf8(c.reason);
    // Reasons that name the file get the full target path.
    if (reason.contains("%1")) reason = reason.arg(path);
    EXPECT_TRUE(w.dialogs.messages()[0].endsWith(reason)) << w.dialogs.messages()[0].toStdString();
    // Unchanged bytes show that even the refused seventh surface left no header or earlier
    // surfaces behind.
    EXPECT_EQ(Bytes(path), before);
  }
  EXPECT_TRUE(w.state.exchange.LastFileDir.isEmpty());
}

TEST_F(ExportTest, ANewExportFileIsNotLeftBehindWhenTheExportFails) {
  const QString structure = w.folder.file(app::kStructureFileName);
  QFile::remove(structure);
  // The template itself carries the CHECK, so a new file built from it fails on the seventh
  // surface and must then be removed.
  MakeLensFile(structure, QString(Schema()).replace("Surf INTEGER NOT NULL", "Surf INTEGER NOT NULL CHECK (Surf < 7)"));
  exportAs(out.file("new.lxf"));
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  EXPECT_TRUE(w.dialogs.messages()[0].startsWith(kError));
  EXPECT_FALSE(QFile::exists(out.file("new.lxf")));

  w.dialogs.clear();
  QFile::remove(structure);
  exportAs(out.file("new.lxf"));
  // With the template gone the command stops before making the file and names the missing
  // template.
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Unable to locate needed file, 'Velmora_Structure.lxf'"});
  EXPECT_FALSE(QFile::exists(out.file("new.lxf")));
}

TEST_F(ExportTest, ANewPrescriptionMustBeSavedFirst) {
  // An unsaved new prescription stops the command before any save dialog is shown.
  w.state.catalogue.NewRxMode = -1;
  w.form.MenuFileExport_Click();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Please save the new Rx before exporting it."});
  EXPECT_TRUE(saveDialogs().empty());
}

TEST_F(ExportTest, TheNextDialogOpensInTheFolderOfTheLastCompletedExport) {
  // A completed export to a text table remembers its folder; the second dialog, answered with an
  // empty path, opens there.
  exportAs(out.file("a.txt"));
  exportAs(QString());
  ASSERT_EQ(saveDialogs().size(), 2u);
  EXPECT_EQ(saveDialogs()[1].dir, out.path());
}

TEST(ExportNames, EveryUnsafeCharacterOfTheNameIsReplaced) {
  EXPECT_EQ(ProposedExportName("Cooke Triplet f/4 50mm"), "Cooke Triplet f^4 50mm");
  EXPECT_EQ(ProposedExportName("a\"b<c>d/e:f\\g?h*i|j"), "a^b^c^d^e^f^g^h^i^j");
  // More than ten of one character: every one goes.
  EXPECT_EQ(ProposedExportName("" + QString(12, ':') + "x" + QString(11, '/')),
            QString(12, '^') + "x" + QString(11, '^'));
  EXPECT_EQ(ProposedExportName("tab\there"), "tab^here");
}

// Filters 1, 2 and 3 add .txt, .lxf and .lgf; an export extension already present, in any letter
// case, is kept whatever the filter, while a dot inside the name or in a folder name does not
// count.
TEST(ExportNames, ANameWithoutAnExportExtensionGetsTheFiltersOne) {
  struct Case {
    const char* path;
    int filter;
    const char* result;
  } cases[] = {
      {"/t/Cooke", 1, "/t/Cooke.txt"},       {"/t/Cooke", 2, "/t/Cooke.lxf"},
      {"/t/Cooke", 3, "/t/Cooke.lgf"},       {"/t/Cooke.TXT", 2, "/t/Cooke.TXT"},
      {"/t/Cooke.Lxf", 1, "/t/Cooke.Lxf"},   {"/t/Cooke.lgf", 1, "/t/Cooke.lgf"},
      {"/t/Lens f2.8", 2, "/t/Lens f2.8.lxf"},  // a dot in the name is no extension
      {"/t/x.lgf/Cooke", 1, "/t/x.lgf/Cooke.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(WithExportExtension(c.path, c.filter), c.result);
  }
  // The target kind follows the extension, whatever its letter case.
  EXPECT_EQ(ExportTargetOf("/t/a.LXF"), ExportTarget::ExportFile);
  EXPECT_EQ(ExportTargetOf("/t/a.lgf"), ExportTarget::DataFile);
  EXPECT_EQ(ExportTargetOf("/t/a.txt"), ExportTarget::TextTable);
}

}  // namespace
