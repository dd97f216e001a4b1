// Numbers no stored field may hold, typed by keyboard into the real window, offscreen: each kind
// of input once into a number cell of the surface grid, then Ctrl+S; the object boxes; the list's
// Blue nm; and prescriptions another program stored with such numbers in the lens file, chosen
// in the list. Each refusal is one message in a real modal box, before anything is written: the
// cell, the box, the working copy and the lens file keep the old values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "app/main_form.h"
#include "app/object_boxes.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "Cooke Triplet f/4 50mm";
const QString kRange = "0 or a number from 1E-307 to 1E+308 in size";
QString OutOfRange(const QString& caption) { return "Please enter " + kRange + " for " + caption + "."; }
QString NotANumber(const QString& caption) { return "Please enter a number for " + caption + "."; }

class NumberEntryWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {}
  db::Database& db() { return *state.app.ProgramDb; }
  Value working(int surf, SurfaceField f) {
    return db().scalar(QStringLiteral("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(app::FieldName(f)), {surf});
  }
  // What the lens file holds, read through a connection of its own, as another program reads it.
  Value inFile(const QString& sql, const db::Params& params = {}) {
    auto file = db::Database::open(folder.dataFile());
    return file->scalar(sql, params);
  }
  QPoint cursor() { return QPoint(grid->currentIndex().column(), grid->currentIndex().row()); }
  // Leaves what is being typed by Tab, with the messages shown as real modal boxes, and lets the
  // boxes come and be answered.
  void tabShowingBoxes() {
    dialogs.showBoxes(true);
    key(Qt::Key_Tab);
    for (int k = 0; k < 10; ++k) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    dialogs.showBoxes(false);
  }
  void ctrlS() {
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
  }
};

// Each kind of input typed into a number cell of surface 2 (a sphere) and left by Tab: one
// message; the cursor in the cell, which shows its old value; the working copy unchanged. Ctrl+S
// then stores the old values in the lens file. Rc 1E-308 used to be in the working copy already
// when its message came, and Ctrl+S stored it; 1E400 was taken as Infinity without a word.
TEST_F(NumberEntryWindow, EachKindOfInputIsRefusedInTheSurfaceGridAndCtrlSStoresTheOldValues) {
  openOn(kLens, true);
  state.settings.SuppressHints = -1;
  struct Case {
    SurfaceField field;
    const char* caption;
    const char* typed;
    QString message;
  };
  const Case cases[] = {
      {SurfaceField::RofC, "Rc", "1e-308",
       "Rc must be 0 or at least 0.0005 in size: a smaller radius cannot be traced."},
      {SurfaceField::CVal, "C-Val", "1e400", OutOfRange("C-Val")},
      {SurfaceField::Diameter, "Diameter", "-1e400", OutOfRange("Diameter")},
      {SurfaceField::XDist, "Distance", "inf", NotANumber("Distance")},
      {SurfaceField::Ecc, "Ecc", "nan", NotANumber("Ecc")},
      {SurfaceField::BVal, "B-Val", "1e-400", OutOfRange("B-Val")},
      {SurfaceField::mAxis, "Tilt", "0x1p-1074", NotANumber("Tilt")},
      {SurfaceField::DVal, "D-Val", "-1e-308", OutOfRange("D-Val")},
  };
  std::vector<Value> before;
  for (const Case& c : cases) before.push_back(working(2, c.field));
  for (size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.typed);
    const int col = app::GridPosition(c.field);
    test::ClickCell(grid, 1, col);
    const QString shown = grid->model()->index(1, col).data().toString();
    dialogs.clear();
    keys(c.typed);
    tabShowingBoxes();
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(cursor(), QPoint(col, 1));
    EXPECT_EQ(grid->model()->index(1, col).data().toString(), shown);
    EXPECT_EQ(working(2, c.field), before[k]);
    EXPECT_FALSE(form->GridDetail.editing());
  }
  dialogs.clear();
  ctrlS();
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].caption);
    EXPECT_EQ(inFile(QStringLiteral("SELECT [%1] FROM [Rx Detail] WHERE RxName = ? AND Surf = 2")
                         .arg(app::FieldName(cases[k].field)),
                     {kLens}),
              before[k]);
  }
}

// A value typed and not yet left when Ctrl+S is pressed: refused by the cell's own check, and
// the save says it did not complete; the lens file keeps the old radius.
TEST_F(NumberEntryWindow, CtrlSWithARefusedValueStillInTheCellStoresNothingOfIt) {
  openOn(kLens, true);
  state.settings.SuppressHints = -1;
  const int col = app::GridPosition(SurfaceField::RofC);
  test::ClickCell(grid, 1, col);
  keys("1e-308");
  dialogs.clear();
  ctrlS();
  EXPECT_EQ(dialogs.messages(),
            (QStringList{"Rc must be 0 or at least 0.0005 in size: a smaller radius cannot be traced.",
                         "The save operation may not have been successfully completed."}));
  EXPECT_EQ(working(2, SurfaceField::RofC).number(), 7331.288);
  EXPECT_EQ(inFile("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 2", {kLens}).number(), 7331.288);
}

// The object boxes by keyboard, minus signs included: a number no field may hold is refused as
// the box is left by Tab, with one message; the box shows the stored value again and keeps the
// keys; Ctrl+S stores the old values.
TEST_F(NumberEntryWindow, TheObjectBoxesRefuseNumbersNoFieldMayHoldAndCtrlSStoresTheOldValues) {
  openOn(kLens, false);
  app::ObjectBoxes boxes = *form;
  struct Case {
    forms::TextBox& box;
    const char* typed;
    QString message;
    const char* shown;
  };
  const Case cases[] = {
      {boxes.TextObjectAngle, "-1e-308", OutOfRange("Obj Angle"), "20"},
      {boxes.TextObjectAngle, "1e400", OutOfRange("Obj Angle"), "20"},
      {boxes.TextObjectDistance, "-1e400", OutOfRange("Obj Dist"), "-INF"},
      {boxes.TextObjectDistance, "1e-400", OutOfRange("Obj Dist"), "-INF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    typeIntoBox(c.box, c.typed);
    tabShowingBoxes();
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(c.box.text(), c.shown);
    EXPECT_EQ(QApplication::focusWidget(), lineEditOf(c.box));
  }
  // A finite object: its height.
  typeIntoBox(boxes.TextObjectDistance, "500");
  key(Qt::Key_Tab);
  dialogs.clear();
  typeIntoBox(boxes.TextObjectHeight, "-1e-400");
  tabShowingBoxes();
  EXPECT_EQ(dialogs.messages(), QStringList{OutOfRange("Obj Height")});
  EXPECT_EQ(boxes.TextObjectHeight.text(), "0");
  typeIntoBox(boxes.TextObjectHeight, "3");
  key(Qt::Key_Tab);
  dialogs.clear();
  ctrlS();
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(inFile("SELECT [Object Dist] FROM [Rx] WHERE RxName = ?", {kLens}).toString(), "500");
  EXPECT_EQ(inFile("SELECT [Object Height] FROM [Rx] WHERE RxName = ?", {kLens}).number(), 3);
  EXPECT_EQ(inFile("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?", {kLens}).number(), 0);
}

// Text typed into the list's Blue nm that names no line of the blue menu is refused as the cell
// is left, as the surface grid refuses a cell; every later load used to complain of it.
TEST_F(NumberEntryWindow, TheListsBlueNmTakesOnlyALineOfTheBlueMenu) {
  openOn(kLens, false);
  const int row = listRowOf(kLens);
  const int col = app::Position(RxField::BlueNm);
  list->scrollTo(list->model()->index(row, col));
  test::ClickCell(list, row, col);
  dialogs.clear();
  keys("abc");
  tabShowingBoxes();
  EXPECT_EQ(dialogs.messages(), QStringList{"Blue nm 'abc' is none of the lines of Trace > Options."});
  EXPECT_EQ(list->model()->index(row, col).data().toString(), "486.1");
  EXPECT_EQ(inFile("SELECT [Blue nm] FROM [Rx] WHERE RxName = ?", {kLens}).toString(), "486.1");
  // Choosing the prescription again says nothing.
  dialogs.clear();
  chooseInList("LA1509 Plano-Convex");
  chooseInList(kLens);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

// Prescriptions another program stored in the lens file with Infinity or a denormal (a radius, a
// diameter of -Infinity), chosen in the list: one message each, the window stays on the
// prescription it showed, and nothing of them changes.
TEST_F(NumberEntryWindow, APrescriptionStoredWithNumbersNoFieldMayHoldIsRefusedWithOneMessage) {
  {
    auto file = db::Database::open(folder.dataFile());
    struct Hostile {
      const char* name;
      const char* set;
    };
    for (const Hostile& h : {Hostile{"ZZ Plus", "R_of_C = 9e999"}, Hostile{"ZZ Minus", "R_of_C = -9e999"},
                             Hostile{"ZZ Tiny", "R_of_C = 1e-308"}, Hostile{"ZZ Dia", "Diameter = -9e999"}}) {
      file->execute(QStringLiteral("INSERT INTO Rx SELECT '%1', Description, Mfg, [Design FL], [Dia(1)], Units, "
                                   "[Design nm], [Object Dist], [Object Medium], SFactor, Xo, Yo, RelF, RelD, ReadOnly, "
                                   "Author, [Object Angle], [Object Height], Link, [Red nm], [Blue nm] FROM Rx "
                                   "WHERE RxName = ?")
                        .arg(h.name),
                    {kLens});
      file->execute(QStringLiteral("INSERT INTO [Rx Detail] SELECT '%1', Surf, Type, Medium, Diameter, R_of_C, Ecc, "
                                   "BVal, CVal, DVal, mAxis, XDist, YDist, Components FROM [Rx Detail] "
                                   "WHERE RxName = ?")
                        .arg(h.name),
                    {kLens});
      file->execute(QStringLiteral("UPDATE [Rx Detail] SET %1 WHERE RxName = ? AND Surf = 2").arg(h.set), {h.name});
    }
  }
  openOn(kLens, false);
  const QStringList fileBefore = test::DumpTable(db(), "Rx Detail");
  const QStringList workingBefore = test::DumpTable(db(), "Rx Detail Temp");
  struct Case {
    const char* name;
    QString message;
  };
  const QString takes = " takes " + kRange + ".";
  for (const Case& c : {Case{"ZZ Plus", "'ZZ Plus' cannot be loaded: surface 2, R_of_C Infinity is refused. R_of_C" + takes},
                        Case{"ZZ Minus", "'ZZ Minus' cannot be loaded: surface 2, R_of_C -Infinity is refused. R_of_C" + takes},
                        Case{"ZZ Tiny", "'ZZ Tiny' cannot be loaded: surface 2, R_of_C 1E-308 is refused. R_of_C" + takes},
                        Case{"ZZ Dia", "'ZZ Dia' cannot be loaded: surface 2, Diameter -Infinity is refused. Diameter" + takes}}) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    const int row = listRowOf(c.name);
    ASSERT_GE(row, 0);
    test::ClickCell(list, row, 1);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(form->caption(), "Velmora");  // nothing of it is shown
    EXPECT_EQ(test::DumpTable(db(), "Rx Detail Temp"), workingBefore);
    chooseInList(kLens);
  }
  EXPECT_EQ(test::DumpTable(db(), "Rx Detail"), fileBefore);
}

}  // namespace
}  // namespace vm
