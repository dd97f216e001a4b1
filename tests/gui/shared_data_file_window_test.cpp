// The linked lens & glass data file in the real window, offscreen, when something outside the
// program acts on it: a file put in its place by another program while the window is open (the
// edit typed before is saved into the file now there, and the user is told), and a maintenance
// request for a library file linked no longer, carried out at the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "app/fake_clock.h"
#include "app/file_menu_items.h"
#include "app/frm_splash.h"
#include "app/object_boxes.h"
#include "app/program_control.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/services.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kLens = "LA1509 Plano-Convex";
const QString kStoredAgain = "'" + kLens +
                             "' was no longer in the lens and glass data file: another program had deleted it. It "
                             "has been stored again, with every field Velmora had of it and the changes shown.";

class SharedDataFileWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  test::TempFolder other;
  QByteArray oldTmp;
  void SetUp() override {
    // The request file goes to a temporary folder of this test's own.
    oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", other.path().toUtf8());
    openOn(kLens, false);
  }
  void TearDown() override { qputenv("TMPDIR", oldTmp); }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  // A click into the box, everything in it selected, the text typed key by key, then Tab.
  void typeInto(forms::Control& c, const QString& text) {
    typeIntoBox(c, text);
    key(Qt::Key_Tab);
  }
  // Another program puts a copy in the file's place with one rename, as a compaction does.
  static void replace(const QString& file) {
    const QString copy = file + ".copy";
    ASSERT_TRUE(QFile::copy(file, copy));
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(file).constData()), 0);
  }
};

TEST_F(SharedDataFileWindow, AFileReplacedUnderTheWindowIsOpenedAgainAndTheEditIsSavedIntoIt) {
  typeInto(objectRow().TextObjectDistance, "250");
  ASSERT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  ASSERT_TRUE(dialogs.calls().empty());
  replace(folder.dataFile());

  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_EQ(dialogs.messages(),
            QStringList{"The lens and glass data file '" + folder.dataFile() +
                        "' was replaced by another program while Velmora had it open; Velmora now uses the file in "
                        "its place."});
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  EXPECT_EQ(state.catalogue.RxModified, 0);
  auto file = db::Database::open(folder.dataFile());
  EXPECT_EQ(file->scalar("SELECT [Object Dist] FROM [Rx] WHERE RxName = ?", {kLens}).toString(), "250");
  EXPECT_EQ(file->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_GE(listRowOf(kLens), 0);

  // A second save finds the file it holds in place and says nothing.
  dialogs.clear();
  typeInto(objectRow().TextObjectDistance, "300");
  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(file->scalar("SELECT [Object Dist] FROM [Rx] WHERE RxName = ?", {kLens}).toString(), "300");
  EXPECT_TRUE(state.skippedSteps.empty());
}

// The file put in its place lacks the prescription the window shows: Save stores it whole, its
// [Rx] row with the values in the boxes and its surfaces, and no other prescription's row changes.
TEST_F(SharedDataFileWindow, ASaveIntoAReplacedFileWithoutThePrescriptionStoresItWhole) {
  auto before = db::Database::open(folder.dataFile());
  const QString units = before->scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {kLens}).toString();
  const double surfaces = before->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {kLens}).number();
  ASSERT_GT(surfaces, 1);
  before.reset();
  typeInto(objectRow().TextObjectDistance, "250");
  ASSERT_TRUE(dialogs.calls().empty());
  // Another program puts a copy without the prescription in the file's place.
  const QString copy = folder.dataFile() + ".copy";
  ASSERT_TRUE(QFile::copy(folder.dataFile(), copy));
  db::Database::open(copy)->execute("DELETE FROM [Rx] WHERE RxName = ?", {kLens});
  const QStringList others = test::DumpTable(*db::Database::open(copy), "Rx");
  ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(folder.dataFile()).constData()), 0);

  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_EQ(dialogs.messages(),
            QStringList({"The lens and glass data file '" + folder.dataFile() +
                             "' was replaced by another program while Velmora had it open; Velmora now uses the file "
                             "in its place.",
                         kStoredAgain}));
  EXPECT_EQ(state.catalogue.RxModified, 0);
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  auto file = db::Database::open(folder.dataFile());
  EXPECT_EQ(file->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(file->scalar("SELECT [Object Dist] FROM [Rx] WHERE RxName = ?", {kLens}).toString(), "250");
  EXPECT_EQ(file->scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {kLens}).toString(), units);
  EXPECT_EQ(file->scalar("SELECT Description || ' / ' || Mfg FROM [Rx] WHERE RxName = ?", {kLens}).toString(),
            "Plano-convex singlet 25.4 mm, f = 100 mm at 633 nm / Thorlabs");
  EXPECT_EQ(file->scalar("SELECT [Red nm] || ' ' || [Blue nm] FROM [Rx] WHERE RxName = ?", {kLens}).toString(),
            "656.3 486.1");  // the lines the Trace > Options menus show checked
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {kLens}).number(), surfaces);
  // Every other prescription's record is as the other program left it.
  QStringList rest = test::DumpTable(*file, "Rx");
  rest.removeIf([&](const QString& row) { return row.startsWith(kLens + "|"); });
  EXPECT_EQ(rest, others);
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName NOT IN (SELECT RxName FROM [Rx])").number(), 0);
  EXPECT_EQ(listRowOf(kLens), list->currentIndex().row());
  EXPECT_TRUE(state.skippedSteps.empty());
}

// The window's prescription converted to inches (its record and its surfaces stored at once), then
// another program puts in the file's place a copy where it is still in millimetres. The save
// stores the window's prescription whole, its record with the units it is in and its surfaces:
// the file never holds inch surfaces under a record that says millimetres.
TEST_F(SharedDataFileWindow, ASaveIntoAReplacedFileStoresTheRecordWithTheSurfacesNeverHalfOfIt) {
  const QString triplet = "Cooke Triplet f/4 50mm";
  chooseInList(triplet);
  ASSERT_EQ(state.catalogue.CurRxName, triplet);
  // The other program's copy, made before the conversion: the triplet in millimetres.
  const QString copy = folder.dataFile() + ".copy";
  ASSERT_TRUE(QFile::copy(folder.dataFile(), copy));
  double radius = 0, diameter = 0, focal = 0;
  QString description;
  int surfaces = 0;
  {
    auto mm = db::Database::open(copy);
    ASSERT_EQ(mm->scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {triplet}).toString(), "mm");
    radius = mm->scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {triplet}).number();
    diameter = mm->scalar("SELECT Diameter FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {triplet}).number();
    focal = mm->scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = ?", {triplet}).number();
    description = mm->scalar("SELECT Description FROM [Rx] WHERE RxName = ?", {triplet}).toString();
    surfaces = static_cast<int>(mm->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {triplet}).number());
  }
  ASSERT_GT(radius, 10);
  ASSERT_NEAR(focal, 50, 0.5);

  auto* units = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().TextUnits));
  ASSERT_NE(units, nullptr);
  ASSERT_TRUE(test::PickFromList(units, "in"));
  QApplication::processEvents();
  ASSERT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  ASSERT_EQ(db::Database::open(folder.dataFile())->scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {triplet})
                .toString(),
            "in");
  ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(folder.dataFile()).constData()), 0);

  typeInto(objectRow().TextObjectAngle, "25");
  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_EQ(dialogs.messages(),
            QStringList{"The lens and glass data file '" + folder.dataFile() +
                        "' was replaced by another program while Velmora had it open; Velmora now uses the file in "
                        "its place."});
  EXPECT_EQ(state.catalogue.RxModified, 0);
  auto file = db::Database::open(folder.dataFile());
  EXPECT_EQ(file->scalar("PRAGMA integrity_check").toString(), "ok");
  // One prescription in inches, record and surfaces: 25.4 mm to the inch.
  EXPECT_EQ(file->scalar("SELECT Units FROM [Rx] WHERE RxName = ?", {triplet}).toString(), "in");
  EXPECT_EQ(file->scalar("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?", {triplet}).number(), 25);
  EXPECT_EQ(file->scalar("SELECT Description FROM [Rx] WHERE RxName = ?", {triplet}).toString(), description);
  EXPECT_NEAR(file->scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {triplet}).number(),
              radius / 25.4, 1e-9);
  EXPECT_NEAR(file->scalar("SELECT Diameter FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {triplet}).number(),
              diameter / 25.4, 1e-9);
  EXPECT_NEAR(file->scalar("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?", {triplet}).number(), diameter / 25.4, 1e-9);
  EXPECT_NEAR(file->scalar("SELECT [Design FL] FROM [Rx] WHERE RxName = ?", {triplet}).number(), focal / 25.4, 0.001);
  EXPECT_EQ(file->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {triplet}).number(), surfaces);
  EXPECT_EQ(objectRow().TextUnits.text(), "in");
  EXPECT_TRUE(state.skippedSteps.empty());
}

// Two programs on one lens file: one deletes the prescription the other shows with an edit, and
// the other saves it. The save says so and stores the prescription whole: its [Rx] row with
// every field it had (Description and Mfg above all) and the edit, and its surfaces.
TEST_F(SharedDataFileWindow, ASaveOfAPrescriptionAnotherProgramDeletedStoresItWholeAndSaysSo) {
  auto other = db::Database::open(folder.dataFile());  // the other program's connection
  auto rx = other->query("SELECT * FROM [Rx] WHERE RxName = ?", {kLens});
  ASSERT_EQ(rx->recordCount(), 1);
  rx->moveFirst();
  const db::Recordset::Row record = rx->row();
  const QStringList surfaces = test::DumpTable(*other, "Rx Detail").filter(QRegularExpression("^" + kLens + "\\|"));
  ASSERT_GT(surfaces.size(), 1);
  typeInto(objectRow().TextObjectAngle, "3");
  ASSERT_TRUE(dialogs.calls().empty());
  // The other program's File > Delete Rx: the record, and its surfaces with it.
  other->execute("DELETE FROM [Rx] WHERE RxName = ?", {kLens});
  ASSERT_EQ(other->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {kLens}).number(), 0);

  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_EQ(dialogs.messages(), QStringList{kStoredAgain});
  EXPECT_EQ(state.catalogue.RxModified, 0);
  auto stored = other->query("SELECT * FROM [Rx] WHERE RxName = ?", {kLens});
  ASSERT_EQ(stored->recordCount(), 1);
  stored->moveFirst();
  for (const QString& field : app::kRxFields) {
    SCOPED_TRACE(field.toStdString());
    const Value now = stored->value(field);
    if (field == app::FieldName(RxField::ObjectAngle)) {
      EXPECT_EQ(now.number(), 3);
    } else if (field == app::FieldName(RxField::DesignFL) || field == app::FieldName(RxField::RelF)) {
      // Derived again by the save's drawing, at full precision: the file held it to 0.001 mm.
      EXPECT_NEAR(now.number(), record[rx->fieldIndex(field)].number(), 0.0005);
    } else {
      EXPECT_EQ(now, record[rx->fieldIndex(field)])
          << now.toString().toStdString() << " / " << record[rx->fieldIndex(field)].toString().toStdString();
    }
  }
  EXPECT_EQ(test::DumpTable(*other, "Rx Detail").filter(QRegularExpression("^" + kLens + "\\|")), surfaces);
  EXPECT_GE(listRowOf(kLens), 0);
  EXPECT_TRUE(state.skippedSteps.empty());
}

// Save As takes the stored record of the prescription it copies: with none in the file now there,
// it says the copy failed and writes nothing, no surfaces without their record above all.
TEST_F(SharedDataFileWindow, SaveAsFromAPrescriptionTheReplacedFileLacksWritesNothing) {
  const QString copy = folder.dataFile() + ".copy";
  ASSERT_TRUE(QFile::copy(folder.dataFile(), copy));
  db::Database::open(copy)->execute("DELETE FROM [Rx] WHERE RxName = ?", {kLens});
  const QStringList records = test::DumpTable(*db::Database::open(copy), "Rx");
  const QStringList surfaces = test::DumpTable(*db::Database::open(copy), "Rx Detail");
  ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(folder.dataFile()).constData()), 0);

  dialogs.queueInputBox("Singlet copy");
  chooseFromMenu(fileMenu().MenuFileCopy);
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[1], "An unspecified data error has occurred.");
  auto file = db::Database::open(folder.dataFile());
  EXPECT_EQ(test::DumpTable(*file, "Rx"), records);
  EXPECT_EQ(test::DumpTable(*file, "Rx Detail"), surfaces);
  EXPECT_EQ(state.catalogue.CurRxName, kLens);
}

// File > Link to a library file outside the data folder, File > vl Maintenance, File > Link back
// to the folder's own file, File > Exit; the next start compacts the library file the request
// names, though it is no longer linked.
TEST_F(SharedDataFileWindow, AMaintenanceRequestForALibraryLinkedNoLongerIsCarriedOutAtTheNextStart) {
  const QString library = other.file("MyLibrary.lgf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), library));
  db::Database::open(library)->executeScript(
      "CREATE TABLE [Scratch] (v BLOB);"
      "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 2000) "
      "INSERT INTO [Scratch] SELECT zeroblob(1000) FROM c; DROP TABLE [Scratch];");
  const qint64 size = QFileInfo(library).size();
  const double prescriptions = db::Database::open(library)->scalar("SELECT count(*) FROM [Rx]").number();

  dialogs.queueMsgBox(vbOK);
  dialogs.queueOpenFile(library);
  chooseFromMenu(fileMenu().MenuFileLink);
  dialogs.queueMsgBox(vbOK);
  chooseFromMenu(fileMenu().MenuFileMaintain);
  const QString request = GetTempDir() + "compact.tmp";
  ASSERT_TRUE(QFile::exists(request));
  dialogs.queueMsgBox(vbOK);
  dialogs.queueOpenFile(folder.dataFile());
  chooseFromMenu(fileMenu().MenuFileLink);
  dialogs.queueMsgBox(vbYes);
  chooseFromMenu(fileMenu().MenuFileExit);
  ASSERT_TRUE(state.app.Ended);
  ASSERT_EQ(dialogs.pendingAnswers(), 0);

  ScriptedDialogs startDialogs;
  test::FakeClock clock;
  AppState next{startDialogs};
  next.app.clock = &clock;
  next.app.screen = ScreenInfo::fromPixels(1024, 768);
  app::StartupOptions options;
  options.numberFormat = QLocale::c();
  options.tempDir = GetTempDir();
  app::Main(next, options);
  EXPECT_EQ(startDialogs.messages(),
            QStringList({"Application database compacting will proceed. . .",
                         "Compaction Complete! Compacting of the linked database file will now proceed. . .",
                         "Compaction Complete!"}));
  EXPECT_FALSE(next.app.Ended);
  app::EndProgram(next);
  EXPECT_FALSE(QFile::exists(request));
  EXPECT_LT(QFileInfo(library).size(), size);
  auto compacted = db::Database::open(library);
  EXPECT_EQ(compacted->scalar("PRAGMA integrity_check").toString(), "ok");
  EXPECT_EQ(compacted->scalar("SELECT count(*) FROM [Rx]").number(), prescriptions);
}

}  // namespace
}  // namespace vm
