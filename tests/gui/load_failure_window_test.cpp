// A prescription whose load fails, chosen in the real window offscreen: a number field another
// program filled with text, a blob or an empty string (SQLite keeps them in a REAL column of a
// file without the delivered checks), and a lens file another program holds locked. The window
// says why once and stays on one prescription: the one it showed, or none; no command afterwards
// stores one prescription's surfaces under another's name, and the lens file keeps its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kAchromat = QStringLiteral("AC254-100-A Achromat");
const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

// A value of the wrong kind for a number field, as SQL, and as the message shows it.
struct WrongKind {
  const char* name;
  const char* sql;
  const char* shown;
};
const WrongKind kWrongKinds[] = {{"text", "'4mm'", "'4mm'"}, {"blob", "X'3135'", "'15'"}, {"empty", "''", "''"}};

// One number field holding a value of the wrong kind: a field of the record, or of surface 4.
struct BadValue {
  QString rxName;
  bool surface;
  QString field;
  WrongKind kind;
  QString message() const {
    return QStringLiteral("'%1' cannot be loaded: %2%3 %4 is refused. %3 takes a number.")
        .arg(rxName, surface ? QStringLiteral("surface 4, ") : QString(), field, QString::fromLatin1(kind.shown));
  }
};

// Every number field of both tables with each wrong kind. ReadOnly is left out: the start sets it
// to 0 in every record, so no start or link meets another kind there.
std::vector<BadValue> AllBadValues() {
  std::vector<BadValue> out;
  for (const WrongKind& kind : kWrongKinds) {
    for (const QString& field : app::kRxNumberFields)
      if (field != app::FieldName(RxField::ReadOnly))
        out.push_back({QStringLiteral("ZZ %1 %2").arg(field, kind.name), false, field, kind});
    for (int pos = app::Position(SurfaceField::Diameter); pos <= app::Position(SurfaceField::YDist); ++pos)
      out.push_back({QStringLiteral("ZZ S4 %1 %2").arg(app::kSurfaceColumns[pos], kind.name), true,
                     app::kSurfaceColumns[pos], kind});
  }
  return out;
}

// The lens file as another tool may write it: [Rx] and [Rx Detail] without the number checks,
// their indices and triggers as they were.
void DropNumberChecks(db::Database& file) {
  // Each " CHECK (typeof(...) ...)" up to its closing bracket.
  const auto dropChecks = [](QString sql) {
    for (qsizetype at; (at = sql.indexOf(" CHECK (typeof(")) >= 0;) {
      qsizetype end = at + 7, depth = 0;  // at the opening bracket
      do {
        if (sql[end] == '(') ++depth;
        else if (sql[end] == ')') --depth;
        ++end;
      } while (depth > 0 && end < sql.size());
      sql.remove(at, end - at);
    }
    return sql;
  };
  QStringList others;
  auto rs = file.query("SELECT sql FROM sqlite_schema WHERE type IN ('index', 'trigger') AND sql NOT NULL AND "
                       "tbl_name IN ('Rx', 'Rx Detail')");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) others << rs->value(0).toString();
  rs.reset();
  file.execute("DROP TRIGGER IF EXISTS [Rx Delete Detail]");
  for (const QString table : {"Rx", "Rx Detail"}) {
    QString sql = file.scalar("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?", {table}).toString();
    sql = dropChecks(sql);
    ASSERT_FALSE(sql.contains("typeof")) << sql.toStdString();
    sql.replace("CREATE TABLE [" + table + "]", "CREATE TABLE [" + table + " plain]");
    file.execute(sql);
    file.execute(QStringLiteral("INSERT INTO [%1 plain] SELECT * FROM [%1]").arg(table));
    file.execute(QStringLiteral("DROP TABLE [%1]").arg(table));
    file.execute(QStringLiteral("ALTER TABLE [%1 plain] RENAME TO [%1]").arg(table));
  }
  for (const QString& sql : others) file.execute(sql);
}

// The bad value written into the prescription `rxName` of a lens file without the checks. Of
// the surfaces, `surf` takes it.
void WriteBadValue(db::Database& file, const BadValue& bad, const QString& rxName, const QString& surf = "4") {
  if (bad.surface)
    file.execute(QStringLiteral("UPDATE [Rx Detail] SET [%1] = %2 WHERE RxName = ? AND Surf = %3")
                     .arg(bad.field, QString::fromLatin1(bad.kind.sql), surf),
                 {rxName});
  else
    file.execute(
        QStringLiteral("UPDATE [Rx] SET [%1] = %2 WHERE RxName = ?").arg(bad.field, QString::fromLatin1(bad.kind.sql)),
        {rxName});
}

// Copies of the Cooke triplet, each with one bad value.
void WriteBadCopies(const QString& dataFile, const std::vector<BadValue>& cases) {
  auto file = db::Database::open(dataFile);
  DropNumberChecks(*file);
  for (const BadValue& bad : cases) {
    file->execute("INSERT INTO Rx SELECT ?, Description, Mfg, [Design FL], [Dia(1)], Units, [Design nm], "
                  "[Object Dist], [Object Medium], SFactor, Xo, Yo, RelF, RelD, ReadOnly, Author, [Object Angle], "
                  "[Object Height], Link, [Red nm], [Blue nm] FROM Rx WHERE RxName = ?",
                  {bad.rxName, kTriplet});
    file->execute("INSERT INTO [Rx Detail] SELECT ?, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                  "mAxis, XDist, YDist, Components FROM [Rx Detail] WHERE RxName = ?",
                  {bad.rxName, kTriplet});
    WriteBadValue(*file, bad, bad.rxName);
  }
}

// Whether the drawing holds any dark point.
bool Inked(const Canvas& plot) {
  const QImage drawing = plot.image();
  for (int y = 0; y < drawing.height(); y += 2)
    for (int x = 0; x < drawing.width(); x += 2)
      if (qGray(drawing.pixel(x, y)) < 128) return true;
  return false;
}

// Every row of a lens file's prescriptions, but for the fields a drawing derives and stores
// (Design FL, SFactor, RelF, RelD), typeof included so that a text turned number shows.
QStringList LensRows(db::Database& db) {
  QStringList rows;
  auto rx = db.query("SELECT RxName, Description, Mfg, [Dia(1)], typeof([Dia(1)]), Units, [Design nm], "
                     "typeof([Design nm]), [Object Dist], [Object Medium], Xo, Yo, ReadOnly, Author, [Object Angle], "
                     "typeof([Object Angle]), [Object Height], typeof([Object Height]), Link, [Red nm], [Blue nm] "
                     "FROM [Rx] ORDER BY rowid");
  for (rx->moveFirst(); !rx->eof(); rx->moveNext()) {
    QStringList cells;
    for (int k = 0; k < rx->fieldCount(); ++k) cells << (rx->value(k).isNull() ? "<null>" : rx->value(k).toString());
    rows << cells.join("|");
  }
  auto detail = db.query("SELECT *, typeof(Diameter), typeof(R_of_C), typeof(Ecc), typeof(BVal), typeof(CVal), "
                         "typeof(DVal), typeof(mAxis), typeof(XDist), typeof(YDist) FROM [Rx Detail] ORDER BY rowid");
  for (detail->moveFirst(); !detail->eof(); detail->moveNext()) {
    QStringList cells;
    for (int k = 0; k < detail->fieldCount(); ++k)
      cells << (detail->value(k).isNull() ? "<null>" : detail->value(k).toString());
    rows << cells.join("|");
  }
  return rows;
}

class LoadFailureWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  // What the cases reach of the window, as narrow views.
  app::EditMenuItems editMenu() const { return *form; }
  app::FileMenuItems fileMenu() const { return *form; }
  app::MainGrids grids() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  db::Database& db() { return *state.app.ProgramDb; }
  QStringList lensFile() { return LensRows(db()); }
  QStringList workingCopy() { return test::DumpTable(db(), "Rx Detail Temp"); }
  QString listed() const {
    const forms::DataGrid& listing = grids().GridListing;
    return listing.cellValue(listing.row(), app::Position(RxField::RxName)).toString().trimmed();
  }
  void click(const QString& name) {
    const int row = listRowOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    test::ClickCell(list, row, 1);
    QApplication::processEvents();
  }
  void find(const QString& name) {
    dialogs.queueInputBox(name);
    QTest::keyClick(window.get(), Qt::Key_F3);
    QApplication::processEvents();
  }
  // Obj Angle 15 typed as a user would (a box that is off takes nothing), then Ctrl+S and Save As
  // (Ctrl+C) under a new name.
  void editAndSave() {
    auto* angle = qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectAngle));
    ASSERT_NE(angle, nullptr);
    if (angle->isEnabled()) {
      QTest::mouseClick(angle, Qt::LeftButton);
      angle->selectAll();
      QTest::keyClicks(angle, "15");
    }
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    if (fileMenu().MenuFileCopy.enabled()) dialogs.queueInputBox("ZZ Saved As");
    QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
  }
  // Ctrl+Q and Yes: the program ends; what it stored on the way is in the file.
  void exitProgram() {
    dialogs.queueMsgBox(vbYes);
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(state.app.Ended);
  }
};

// Chosen by a click in the list and by F3: one message names the field and the value; the window
// shows no prescription, and neither typing, Save, Save As, Flip nor Exit changes the file.
TEST_F(LoadFailureWindow, ANumberFieldHoldingAnotherKindIsRefusedWhenChosen) {
  const std::vector<BadValue> cases = AllBadValues();
  WriteBadCopies(folder.dataFile(), cases);
  open();
  if (HasFatalFailure()) return;
  const QStringList stored = lensFile();
  for (const BadValue& bad : cases) {
    for (const bool byFind : {false, true}) {
      SCOPED_TRACE((bad.rxName + (byFind ? " by F3" : " by a click")).toStdString());
      chooseInList(kAchromat);
      dialogs.clear();
      const QStringList working = workingCopy();
      if (byFind) find(bad.rxName);
      else click(bad.rxName);
      EXPECT_EQ(dialogs.messages(), QStringList{bad.message()});
      // The list stays on it and the window shows nothing loaded; the working copy is as it was.
      EXPECT_EQ(listed(), bad.rxName);
      EXPECT_EQ(window->form().caption(), "Velmora");
      EXPECT_FALSE(Inked(plot));
      EXPECT_FALSE(window->widgetFor(&grids().GridDetail)->isEnabled());
      EXPECT_FALSE(menuEnabled(editMenu().MenuEdit));  // Flip with it
      EXPECT_EQ(state.catalogue.CurRxName, kAchromat);
      EXPECT_EQ(workingCopy(), working);
      dialogs.clear();
      editAndSave();
      EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
      EXPECT_EQ(lensFile(), stored);
      if (HasFailure()) return;  // one case's failures tell all
    }
  }
  exitProgram();
  auto file = db::Database::open(folder.dataFile());
  EXPECT_EQ(LensRows(*file), stored);
}

// File > Link to a file in which the prescription shown holds a bad value: the link shows the
// file's first prescription that can be loaded, and nothing of the file changes.
TEST_F(LoadFailureWindow, LinkPassesOverAPrescriptionHoldingAnotherKind) {
  open();
  if (HasFatalFailure()) return;
  test::TempFolder other;
  int n = 0;
  for (const BadValue& bad : AllBadValues()) {
    const QString shown = state.catalogue.CurRxName;
    SCOPED_TRACE((bad.rxName + " in " + shown).toStdString());
    const QString linked = other.file(QStringLiteral("other%1.lgf").arg(++n));
    ASSERT_TRUE(QFile::copy(folder.dataFile(), linked));
    QStringList before;
    {
      auto file = db::Database::open(linked);
      DropNumberChecks(*file);
      // Its last surface: every prescription has one.
      WriteBadValue(*file, bad, shown, "(SELECT max(Surf) FROM [Rx Detail] WHERE RxName = ?1)");
      before = LensRows(*file);
    }
    dialogs.clear();
    dialogs.queueMsgBox(vbOK);
    dialogs.queueOpenFile(linked);
    chooseFromMenu(fileMenu().MenuFileLink);
    ASSERT_FALSE(state.app.Ended) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();  // the link's own
    EXPECT_NE(state.catalogue.CurRxName, shown);
    EXPECT_EQ(listed(), state.catalogue.CurRxName);
    EXPECT_EQ(window->form().caption(), "Velmora " + state.catalogue.CurRxName);
    EXPECT_EQ(db().scalar("SELECT group_concat(v, ';') FROM (SELECT RxName || Surf || R_of_C || XDist AS v FROM "
                          "[Rx Detail Temp] ORDER BY Surf)")
                  .toString(),
              db().scalar("SELECT group_concat(v, ';') FROM (SELECT RxName || Surf || R_of_C || XDist AS v FROM "
                          "[Rx Detail] WHERE RxName = ? ORDER BY Surf)",
                          {state.catalogue.CurRxName})
                  .toString());
    // Nothing is edited: Save stays off and the file as it was.
    dialogs.clear();
    EXPECT_FALSE(fileMenu().MenuFileSave.enabled());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(lensFile(), before);
    if (HasFailure()) return;
  }
}

// Another program holds the lens file locked while a prescription is chosen: the window says the
// file is in use and stays on the prescription it showed, drawing, boxes and all; once the lock
// ends, the prescription loads as ever.
TEST_F(LoadFailureWindow, ABusyFileIsNamedAndThePrescriptionShownStays) {
  open();
  if (HasFatalFailure()) return;
  chooseInList(kAchromat);
  dialogs.clear();
  const QStringList stored = lensFile();
  const QStringList working = workingCopy();
  const QString wavelength = objectRow().ComboDesignNM.text();
  const QString surface = objectRow().TextSurf.text();
  const QString angle = objectRow().TextObjectAngle.text();
  ASSERT_FALSE(wavelength.isEmpty());
  db().setBusyTimeout(50);
  {
    auto holder = db::Database::open(folder.dataFile());
    holder->execute("BEGIN EXCLUSIVE");  // another program writes the file
    holder->execute("UPDATE [Rx] SET Mfg = Mfg WHERE RxName = ?", {kTriplet});
    for (const bool byFind : {false, true}) {
      SCOPED_TRACE(byFind ? "by F3" : "by a click");
      if (byFind) find(kTriplet);
      else click(kTriplet);
      EXPECT_EQ(dialogs.messages(),
                QStringList{"'" + kTriplet + "' cannot be loaded: the file is in use by another program."});
      EXPECT_EQ(listed(), kAchromat);
      EXPECT_EQ(state.catalogue.CurRxName, kAchromat);
      EXPECT_EQ(window->form().caption(), "Velmora " + kAchromat);
      EXPECT_TRUE(Inked(plot));
      EXPECT_EQ(objectRow().ComboDesignNM.text(), wavelength);
      EXPECT_EQ(objectRow().TextSurf.text(), surface);
      EXPECT_EQ(objectRow().TextObjectAngle.text(), angle);
      EXPECT_TRUE(menuEnabled(editMenu().MenuEdit));
      EXPECT_TRUE(window->widgetFor(&grids().GridDetail)->isEnabled());
      EXPECT_EQ(workingCopy(), working);
      dialogs.clear();
    }
    holder->execute("ROLLBACK");
  }
  // Free again: the surface grid opens without a word, and the triplet loads.
  QTest::mouseClick(window->widgetFor(&grids().CommandExpand), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  click(kTriplet);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(window->form().caption(), "Velmora " + kTriplet);
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = ?", {kTriplet}).number(), 7);
  EXPECT_EQ(lensFile(), stored);
}

}  // namespace
}  // namespace vm
