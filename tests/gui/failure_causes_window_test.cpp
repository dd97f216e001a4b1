// The commands that write the lens file, given in the real window while the file cannot take
// the write: another program holds it (an open transaction, as `BEGIN IMMEDIATE;` in an sqlite3
// shell leaves it), it is damaged (cut short by another program), it is read-only, the disk is
// full, the disk fails its writes (EIO), or the system refuses them (EPERM, as for a file made
// immutable while the program has it open). Each failure says its cause in the user's words,
// and the file is as it was.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

enum class Cause { Busy, Damaged, ReadOnly, Full, DiskFault, WriteRefused };

// A cause, with the words the messages give it: a sentence of its own, and the end of one.
struct CauseCase {
  const char* name;
  Cause cause;
  QString sentence;
  QString reason;
};
const CauseCase kCauses[] = {
    {"busy", Cause::Busy, "The file is in use by another program.", "the file is in use by another program"},
    {"damaged", Cause::Damaged, "The file is damaged or is not a Velmora database.",
     "the file is damaged or is not a Velmora database"},
    {"read-only", Cause::ReadOnly, "The file is read-only: nothing could be written to it.", "the file is read-only"},
    {"full disk", Cause::Full, "No space is left on the disk.", "the disk is full"},
    {"failing disk", Cause::DiskFault, "The disk could not read or write the file.",
     "the disk could not read or write the file"},
    {"writes refused", Cause::WriteRefused, "The file is read-only: nothing could be written to it.",
     "the file is read-only"},
};

QByteArray HashOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The lens file cut short to its first pages, as a copy or a write that stopped half way leaves
// it: its header still counts the pages it had, so every connection finds it damaged.
void CutShort(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.resize(3 * 4096));
}

// One window on the lens file; the cause holds for `file` (the lens file unless another is
// named) from `start()` to `stop()`.
class CauseWindow {
 public:
  explicit CauseWindow(const CauseCase& c, const QString& file = {}) : cause_(c.cause) {
    file_ = file.isEmpty() ? w.folder.dataFile() : file;
    // As chmod a-w leaves it, from before the program opens it.
    if (cause_ == Cause::ReadOnly) disk_.readOnly(QFileInfo(file_).fileName());
    w.openOn(kTriplet, true);
  }
  ~CauseWindow() { disk_.readOnly({}); }
  // The file as it is before the command, once the cause holds.
  void start() {
    switch (cause_) {
      case Cause::Busy:
        holder_ = db::Database::open(file_);
        holder_->execute("BEGIN IMMEDIATE");
        w.state.app.ProgramDb->setBusyTimeout(50);
        break;
      case Cause::Damaged: CutShort(file_); break;
      case Cause::ReadOnly: break;
      case Cause::Full: disk_.diskFull(true); break;
      case Cause::DiskFault: disk_.failWrites(EIO); break;
      case Cause::WriteRefused: disk_.failWrites(EPERM); break;
    }
    before_ = HashOf(file_);
  }
  void stop() {
    if (holder_) holder_->execute("ROLLBACK");
    holder_.reset();
    disk_.diskFull(false);
    disk_.failWrites(0);
  }
  // Whether the command left the file as it found it, byte for byte.
  bool fileUnchanged() const { return HashOf(file_) == before_; }

  app::FileMenuItems fileMenu() const { return *w.form; }
  app::ObjectBoxes objectRow() const { return *w.form; }
  app::EditMenuItems editMenu() const { return *w.form; }

 private:
  Cause cause_;
  db::SyncCounter disk_;  // made first: the program's connection opens its files through it
  std::unique_ptr<db::Database> holder_;
  QString file_;
  QByteArray before_;

 public:
  test::MainWindowWidgets w;
};

struct Command {
  const char* name;
  std::function<void(CauseWindow&)> prepare;  // before the cause holds
  std::function<void(CauseWindow&)> run;
  std::function<QStringList(const CauseCase&)> messages;
};

void NoPreparation(CauseWindow&) {}

// A radius typed into the surface grid: an edit that Save stores.
void TypeRadius(CauseWindow& cw) {
  test::ClickCell(cw.w.grid, 0, 6);
  cw.w.keys("60");
  cw.w.key(Qt::Key_Tab);
}

const QString kDataError = QStringLiteral("An unspecified data error has occurred.");
const QString kImported = QStringLiteral("Imported triplet");

// A lens export file beside the lens file holding the triplet as kImported, for File > Import.
QString ImportSource(CauseWindow& cw) { return cw.w.folder.file("Import source.lxf"); }
void MakeImportSource(CauseWindow& cw) {
  const QString path = ImportSource(cw);
  ASSERT_TRUE(QFile::copy(cw.w.folder.file("Velmora_structure.lxf"), path));
  QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  auto source = db::Database::open(path);
  source->attach(cw.w.folder.dataFile(), "lens");
  for (const QString table : {"Rx", "Rx Detail"}) {
    source->execute(QStringLiteral("INSERT INTO main.[%1] SELECT * FROM lens.[%1] WHERE RxName = ?").arg(table),
                    {kTriplet});
    source->execute(QStringLiteral("UPDATE main.[%1] SET RxName = ?").arg(table), {kImported});
  }
  source->detach("lens");
}

TEST(FailureCausesWindow, EachCommandThatWritesTheLensFileNamesWhyItFailed) {
  const Command commands[] = {
      {"File > Save", TypeRadius, [](CauseWindow& cw) { cw.w.chooseFromMenu(cw.fileMenu().MenuFileSave); },
       [](const CauseCase& c) {
         return QStringList{"The save operation may not have been successfully completed.\r\n" + c.sentence};
       }},
      {"File > Save As", NoPreparation,
       [](CauseWindow& cw) {
         cw.w.dialogs.queueInputBox("Triplet copy");
         cw.w.chooseFromMenu(cw.fileMenu().MenuFileCopy);
       },
       [](const CauseCase& c) { return QStringList{kDataError + "\r\n" + c.sentence}; }},
      {"File > Delete Rx", NoPreparation,
       [](CauseWindow& cw) {
         cw.w.dialogs.queueMsgBox(vbYes);
         cw.w.chooseFromMenu(cw.fileMenu().MenuFileDelete);
       },
       [](const CauseCase& c) {
         return QStringList{"Are you sure you want to permanently delete '" + kTriplet + "' ?",
                            "'" + kTriplet + "' could not be deleted: " + c.reason + "."};
       }},
      {"File > New Rx", NoPreparation,
       [](CauseWindow& cw) {
         cw.w.dialogs.queueInputBox("Fresh design");
         cw.w.chooseFromMenu(cw.fileMenu().MenuFileNewRx);
       },
       [](const CauseCase& c) { return QStringList{kDataError + "\r\n" + c.sentence}; }},
      {"the units chosen: inches", NoPreparation,
       [](CauseWindow& cw) {
         auto* units = qobject_cast<QComboBox*>(cw.w.window->widgetFor(&cw.objectRow().TextUnits));
         ASSERT_NE(units, nullptr);
         ASSERT_TRUE(test::PickFromList(units, "in"));
         QApplication::processEvents();
       },
       [](const CauseCase& c) {
         return QStringList{"The prescription could not be converted to 'in': " + c.reason + "."};
       }},
      {"a description typed into the list", NoPreparation,
       [](CauseWindow& cw) {
         test::ClickCell(cw.w.list, cw.w.listRowOf(kTriplet), app::Position(RxField::Description));
         cw.w.keys("x");
         cw.w.key(Qt::Key_Return);
         QApplication::processEvents();
       },
       [](const CauseCase& c) {
         return QStringList{"The change could not be stored in the lens and glass data file: " + c.reason + "."};
       }},
      // Flip Rx saves the prescription first, unasked (nothing is unsaved): when that save fails
      // nothing is flipped, and the flip says so once, with the cause.
      {"Edit > Flip > Rx", NoPreparation,
       [](CauseWindow& cw) {
         db::Database& db = *cw.w.state.app.ProgramDb;
         const QStringList rows = test::DumpTable(db, "Rx Detail Temp");
         cw.w.dialogs.queueMsgBox(vbYes);  // Flip Entire Rx?
         cw.w.chooseFromMenu(cw.editMenu().MenuEditFlipRx);
         EXPECT_EQ(test::DumpTable(db, "Rx Detail Temp"), rows);
         EXPECT_EQ(cw.w.state.catalogue.RxModified, 0);
         EXPECT_FALSE(cw.fileMenu().MenuFileSave.enabled());
       },
       [](const CauseCase& c) {
         return QStringList{"Flip Entire Rx?", "An unknown data access error has occurred!\r\n" + c.sentence};
       }},
      {"File > Import of a lens export file", MakeImportSource,
       [](CauseWindow& cw) {
         cw.w.dialogs.queueOpenFile(ImportSource(cw));
         cw.w.chooseFromMenu(cw.fileMenu().MenuFileImport);
       },
       [](const CauseCase& c) {
         return QStringList{"If you are importing a large library file, be advised that the import procedure may "
                            "take several minutes.\r\nA message will be displayed when the import procedure is "
                            "complete.",
                            "An unspecified import error has occurred.\r\n\r\n'" + kImported +
                                "' could not be written: " + c.reason + "."};
       }},
  };
  for (const Command& command : commands) {
    for (const CauseCase& c : kCauses) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.name);
      CauseWindow cw(c);
      if (::testing::Test::HasFatalFailure()) return;
      command.prepare(cw);
      ASSERT_TRUE(cw.w.dialogs.messages().isEmpty()) << cw.w.dialogs.messages().join("|").toStdString();
      cw.start();
      command.run(cw);
      EXPECT_EQ(cw.w.dialogs.messages(), command.messages(c)) << cw.w.dialogs.messages().join("|").toStdString();
      EXPECT_TRUE(cw.fileUnchanged());
      cw.stop();
    }
  }
}

// File > Export into an existing lens export file that cannot take the prescription: the failure
// names its cause, and the file is as it was.
TEST(FailureCausesWindow, AnExportIntoAFileThatCannotTakeItNamesWhy) {
  for (const CauseCase& c : kCauses) {
    SCOPED_TRACE(c.name);
    test::TempFolder out;
    const QString target = out.file("Export target.lxf");
    CauseWindow cw(c, target);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(QFile::copy(cw.w.folder.file("Velmora_structure.lxf"), target));
    QFile(target).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    cw.start();
    cw.w.dialogs.queueSaveFile(target, 2);
    cw.w.chooseFromMenu(cw.fileMenu().MenuFileExport);
    // The engine's own words, then the cause in the user's.
    ASSERT_EQ(cw.w.dialogs.messages().size(), 1) << cw.w.dialogs.messages().join("|").toStdString();
    const QString shown = cw.w.dialogs.messages()[0];
    EXPECT_TRUE(shown.startsWith("An unspecified export error has occurred.\r\n\r\n")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\r\n" + c.sentence)) << shown.toStdString();
    EXPECT_TRUE(cw.fileUnchanged());
    cw.stop();
  }
}

// A value typed into an object box stays until it is stored or the user drops it. On a damaged
// file the list cannot store it as it leaves the record, the load of the prescription chosen
// fails, and with a surface edit as well Yes to the save question cannot store it either (the
// window then stays, as on Cancel). The window keeps its prescription with the typed value, and
// once the file is whole again File > Save stores it.
TEST(FailureCausesWindow, ATypedObjectValueOutlivesAFailedSaveAndAFailedLoad) {
  const QString achromat = QStringLiteral("AC254-100-A Achromat");
  const QString damagedLoad = "'" + kTriplet + "' cannot be loaded: the file is damaged or is not a Velmora database.";
  const struct {
    const char* what;
    bool radius;  // a surface edit too, which the save question is asked for
    QStringList messages;
  } cases[] = {
      {"an angle typed", false, {damagedLoad}},
      {"an angle typed and a radius", true,
       {"Save changes to currently displayed Rx?",
        "The save operation may not have been successfully completed.\r\nThe file is damaged or is not a Velmora "
        "database."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::MainWindowWidgets w;
    w.openOn(achromat, true);
    if (::testing::Test::HasFatalFailure()) return;
    app::ObjectBoxes boxes = *w.form;
    app::FileMenuItems fileMenu = *w.form;
    if (c.radius) {
      test::ClickCell(w.grid, 0, 6);
      w.keys("70");
      w.key(Qt::Key_Tab);
    }
    ASSERT_EQ(boxes.TextObjectAngle.text(), "1");
    w.typeIntoBox(boxes.TextObjectAngle, "14");
    ASSERT_EQ(boxes.TextObjectAngle.text(), "14");

    QByteArray whole;
    {
      QFile f(w.folder.dataFile());
      ASSERT_TRUE(f.open(QIODevice::ReadOnly));
      whole = f.readAll();
    }
    CutShort(w.folder.dataFile());
    const QByteArray damaged = HashOf(w.folder.dataFile());
    if (c.radius) w.dialogs.queueMsgBox(vbYes);
    test::ClickCell(w.list, w.listRowOf(kTriplet), 1);
    QApplication::processEvents();
    EXPECT_EQ(w.dialogs.messages(), c.messages) << w.dialogs.messages().join("|").toStdString();
    EXPECT_EQ(HashOf(w.folder.dataFile()), damaged);
    EXPECT_EQ(w.state.catalogue.CurRxName, achromat);
    EXPECT_EQ(boxes.TextObjectAngle.text(), "14");
    EXPECT_TRUE(fileMenu.MenuFileSave.enabled());

    // The file whole again, in the same place: Save stores the typed value.
    {
      QFile f(w.folder.dataFile());
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_EQ(f.write(whole), whole.size());
    }
    w.dialogs.clear();
    w.chooseFromMenu(fileMenu.MenuFileSave);
    EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
    auto file = db::Database::open(w.folder.dataFile());
    EXPECT_EQ(file->scalar("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?", {achromat}).number(), 14);
    if (c.radius) {
      EXPECT_EQ(file->scalar("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1", {achromat}).number(), 70);
    }
  }
}

}  // namespace
}  // namespace vm
