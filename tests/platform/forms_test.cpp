// Order and count of the events the form models raise, as the handlers expect them.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/db/database.h"
#include "platform/forms/forms.h"
#include "platform/runtime_error.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::forms;

namespace {

// Each control member registers with this form under its name, which is what control() looks up;
// TextD is a control array with indexes 0 to 3.
struct TestForm : Form {
  TestForm() : Form("TestForm") {}
  TextBox Text1{this, "Text1"};
  TextBox Text2{this, "Text2"};
  Label Label1{this, "Label1"};
  ComboBox Combo1{this, "Combo1"};
  CommandButton Command1{this, "Command1"};
  CheckBox Check1{this, "Check1"};
  Timer Timer1{this, "Timer1"};
  ControlArray<TextBox> TextD{this, "TextD", 0, 3};
  MenuItem MenuFile{this, "MenuFile"};
  MenuItem MenuFileSave{this, "MenuFileSave"};
  MenuItem MenuFileDiv{this, "MenuFileDiv"};
  MenuItem MenuFileSub{this, "MenuFileSub"};
  MenuItem MenuFileSubItem{this, "MenuFileSubItem"};
};

TEST(FormEvents, TextSetFromCodeRaisesChangeOnceAndTheSameTextNothing) {
  TestForm f;
  int changes = 0, notes = 0;
  f.Text1.Change.connect([&] { ++changes; });
  f.Text1.changed.connect([&](Prop p) { notes += p == Prop::Text; });
  // setText raises Change only when the text differs, and each real change also sends the generic
  // changed note with Prop::Text once.
  f.Text1.setText("12.5");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(notes, 1);
  f.Text1.setText("12.5");
  EXPECT_EQ(changes, 1);
  f.Text1.setText("");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(f.Text1.text(), "");
}

TEST(FormEvents, ChangeHandlerSeesTheNewTextAndMayChangeItAgain) {
  TestForm f;
  std::vector<QString> seen;
  // Change runs inside setText, so the handler already sees the new text; a setText from within
  // the handler runs a second Change before the first returns.
  f.Text1.Change.connect([&] {
    seen.push_back(f.Text1.text());
    if (f.Text1.text() == "a") f.Text1.setText("b");  // nested Change, as VB raises it
  });
  f.Text1.setText("a");
  EXPECT_EQ(seen, (std::vector<QString>{"a", "b"}));
}

TEST(FormEvents, LockedBoxRefusesTheUserButNotTheProgram) {
  TestForm f;
  // Locked governs only user input: userEdit returns false and stores nothing, while setText from
  // code still works.
  f.Text1.setLocked(true);
  EXPECT_FALSE(f.Text1.userEdit("typed"));
  EXPECT_EQ(f.Text1.text(), "");
  f.Text1.setText("code");
  EXPECT_EQ(f.Text1.text(), "code");
  f.Text2.setMaxLength(3);
  // With MaxLength 3, a longer typed text is cut to its first three characters and still counts as
  // accepted.
  EXPECT_TRUE(f.Text2.userEdit("abcdef"));
  EXPECT_EQ(f.Text2.text(), "abc");
}

TEST(FormEvents, ListIndexFromCodeRaisesClickWithTheEntryText) {
  TestForm f;
  // The two entries carry item data 5 and 7. Index 1 picks the second, so Click sees its text and
  // itemData gives 7.
  f.Combo1.addItem(" 486.1 Hydrogen F", 5);
  f.Combo1.addItem(" 587.6 Helium d", 7);
  int clicks = 0, changes = 0;
  QString textAtClick;
  f.Combo1.Click.connect([&] { ++clicks; textAtClick = f.Combo1.text(); });
  f.Combo1.Change.connect([&] { ++changes; });
  // Click fires on each assignment of a valid index, even the same one. An index past the list
  // changes nothing, and a pick from the list never raises Change.
  f.Combo1.setListIndex(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(textAtClick, " 587.6 Helium d");
  EXPECT_EQ(f.Combo1.itemData(f.Combo1.listIndex()), 7);
  f.Combo1.setListIndex(1);  // every assignment of an entry runs Click
  EXPECT_EQ(clicks, 2);
  f.Combo1.setListIndex(5);  // no such entry: ignored
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(f.Combo1.listIndex(), 1);
  EXPECT_EQ(changes, 0);
}

TEST(FormEvents, ComboTextFromCodeOrTypedRaisesChangeNotClick) {
  TestForm f;
  f.Combo1.addItem("in");
  f.Combo1.addItem("mm");
  int clicks = 0, changes = 0;
  f.Combo1.Click.connect([&] { ++clicks; });
  f.Combo1.Change.connect([&] { ++changes; });
  // Text equal to an entry's text selects that entry and raises Change only. Typed text matching
  // no entry sets the index to -1, and userSelect raises Click without Change.
  f.Combo1.setText("mm");
  EXPECT_EQ(f.Combo1.listIndex(), 1);
  EXPECT_EQ(changes, 1);
  f.Combo1.userEdit("555");
  EXPECT_EQ(f.Combo1.listIndex(), -1);
  EXPECT_EQ(changes, 2);
  f.Combo1.userSelect(0);
  EXPECT_EQ(f.Combo1.text(), "in");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(changes, 2);
}

TEST(FormEvents, MenuRaisesClickBeforeItOpensAndCommandsOnlyWhenEnabled) {
  TestForm f;
  f.MenuFile.addItem(&f.MenuFileSave);
  f.MenuFile.addItem(&f.MenuFileDiv);
  f.MenuFile.addItem(&f.MenuFileSub);
  f.MenuFileSub.addItem(&f.MenuFileSubItem);
  f.MenuFileSave.setCaption("&Save");
  f.MenuFileSave.setShortcut("Ctrl+S");
  f.MenuFileDiv.setCaption("-");
  std::vector<QString> order;
  // The menu's Click runs as it opens, before any command under it can be chosen, so disabling
  // Save here makes the choose right after it fail.
  f.MenuFile.Click.connect([&] {
    order.push_back("MenuFile");
    f.MenuFileSave.setEnabled(false);  // the open handler sets the items' states first
  });
  f.MenuFileSave.Click.connect([&] { order.push_back("MenuFileSave"); });
  EXPECT_TRUE(f.MenuFile.open());
  EXPECT_FALSE(f.MenuFileSave.choose());
  f.MenuFileSave.setEnabled(true);
  EXPECT_TRUE(f.MenuFileSave.choose());
  EXPECT_EQ(order, (std::vector<QString>{"MenuFile", "MenuFileSave"}));
  // A caption of "-" makes a separator, which cannot be chosen.
  EXPECT_FALSE(f.MenuFileDiv.choose());
  EXPECT_TRUE(f.MenuFileDiv.isSeparator());
  // A disabled menu neither opens nor lets its commands be chosen.
  f.MenuFile.setEnabled(false);
  EXPECT_FALSE(f.MenuFile.open());
  EXPECT_FALSE(f.MenuFileSave.choose());  // a command under a disabled menu
  // A hidden top-level menu is a popup menu: PopupMenu shows it and its commands can be chosen;
  // a hidden submenu keeps its commands out of reach.
  f.MenuFile.setEnabled(true);
  f.MenuFile.setVisible(false);
  f.popupMenu(f.MenuFile);
  EXPECT_EQ(f.lastPopupMenu(), &f.MenuFile);
  EXPECT_TRUE(f.MenuFileSave.choose());
  f.MenuFileSub.setVisible(false);
  EXPECT_FALSE(f.MenuFileSubItem.choose());
  // menuBar keeps a top-level item even while it is hidden, and parentMenu follows the addItem
  // links.
  EXPECT_EQ(f.menuBar(), (std::vector<MenuItem*>{&f.MenuFile}));
  EXPECT_EQ(f.MenuFileSubItem.parentMenu(), &f.MenuFileSub);
}

TEST(FormEvents, MenuCaptionAccelerators) {
  TestForm f;
  // & marks the next character as accelerator and && stands for a literal &. A caption with no &
  // has no accelerator and returns a null QChar.
  f.MenuFileSave.setCaption("&Axial && Oblique");
  EXPECT_EQ(f.MenuFileSave.plainCaption(), "Axial & Oblique");
  EXPECT_EQ(f.MenuFileSave.accelerator(), QChar('A'));
  f.MenuFileSave.setCaption("R&x Reference");
  EXPECT_EQ(f.MenuFileSave.accelerator(), QChar('x'));
  f.MenuFileSave.setCaption("Arcsec Scaling");
  EXPECT_TRUE(f.MenuFileSave.accelerator().isNull());
}

TEST(FormEvents, ValidateCancelKeepsTheFocus) {
  TestForm f;
  std::vector<QString> order;
  int16_t refuse = -1;
  // Validate runs on the control about to lose focus. A nonzero cancel keeps the focus on Text1
  // with no LostFocus or GotFocus, so Validate1 is traced twice before the move that succeeds.
  f.Text1.Validate.connect([&](int16_t& cancel) { order.push_back("Validate1"); cancel = refuse; });
  f.Text1.LostFocus.connect([&] { order.push_back("LostFocus1"); });
  f.Text2.GotFocus.connect([&] { order.push_back("GotFocus2"); });
  ASSERT_TRUE(f.Text1.setFocus());
  EXPECT_FALSE(f.Text2.setFocus());
  EXPECT_TRUE(f.Text1.hasFocus());
  refuse = 0;
  EXPECT_TRUE(f.Text2.setFocus());
  EXPECT_EQ(order, (std::vector<QString>{"Validate1", "Validate1", "LostFocus1", "GotFocus2"}));
  f.Label1.setVisible(false);
  // A hidden control cannot take the focus.
  EXPECT_FALSE(f.Label1.setFocus());
}

TEST(FormEvents, TimerFiresOnlyWhenEnabledWithAnInterval) {
  TestForm f;
  int ticks = 0;
  f.Timer1.Tick.connect([&] { ++ticks; });
  f.Timer1.setEnabled(false);
  // Tick fires only when the timer is enabled and its interval is nonzero: of the three fire
  // calls, only the second meets both.
  f.Timer1.setInterval(100);
  f.Timer1.fire();
  f.Timer1.setEnabled(true);
  f.Timer1.fire();
  f.Timer1.setInterval(0);
  f.Timer1.fire();
  EXPECT_EQ(ticks, 1);
}

TEST(FormEvents, CheckBoxValueFromCodeRaisesClickWhenItChanges) {
  TestForm f;
  int clicks = 0;
  f.Check1.Click.connect([&] { ++clicks; });
  // Click follows a change of value: 1, 1 again, then 0 gives two clicks.
  f.Check1.setValue(1);
  f.Check1.setValue(1);
  f.Check1.setValue(0);
  EXPECT_EQ(clicks, 2);
}

TEST(FormEvents, ControlArrayAndLookupByName) {
  TestForm f;
  EXPECT_EQ(f.TextD.lbound(), 0);
  EXPECT_EQ(f.TextD.ubound(), 3);
  // Elements are numbered from lbound to ubound, and displayName puts the index in brackets.
  EXPECT_EQ(f.TextD[2].index(), 2);
  EXPECT_EQ(f.TextD[2].displayName(), "TextD(2)");
  EXPECT_EQ(f.control("TextD", 2), &f.TextD[2]);
  EXPECT_EQ(f.control("Text1"), &f.Text1);
  EXPECT_EQ(f.control("Nothing"), nullptr);
  // operator[] past ubound throws out_of_range instead of returning anything.
  EXPECT_EQ(f.control("TextD"), nullptr);  // an array element needs its index
  EXPECT_THROW(f.TextD[4], std::out_of_range);
  EXPECT_EQ(f.Text1.kind(), ControlKind::TextBox);
  EXPECT_EQ(kindName(f.Timer1.kind()), "Timer");
}

TEST(FormEvents, UnloadCancelKeepsTheFormLoaded) {
  TestForm f;
  int loads = 0;
  int16_t refuse = -1;
  f.Load.connect([&] { ++loads; });
  f.Unload.connect([&](int16_t& cancel) { cancel = refuse; });
  // A second show does not raise Load again.
  f.show();
  f.show();
  EXPECT_EQ(loads, 1);
  EXPECT_TRUE(f.visible());
  // A nonzero cancel from Unload leaves the form loaded; with zero it unloads and hides.
  EXPECT_FALSE(f.unload());
  EXPECT_TRUE(f.loaded());
  refuse = 0;
  EXPECT_TRUE(f.unload());
  EXPECT_FALSE(f.loaded());
  EXPECT_FALSE(f.visible());
}

// ---- data control and grid ----

struct GridForm : Form {
  GridForm() : Form("GridForm") {}
  DataControl Data1{this, "Data1"};
  DataGrid Grid1{this, "Grid1"};
  TextBox TextName{this, "TextName"};
};

struct GridFixture : ::testing::Test {
  test::TempFolder dir;
  std::unique_ptr<db::Database> db = db::Database::open(dir.file("g.tvl"), true);
  GridForm f;
  void SetUp() override {
    // The rows are inserted out of Surf order. The data control reads them sorted by Surf, the
    // grid's four columns and the text box bind to it, and refresh comes last, after every binding
    // is in place, loading the first record, Surf 1 with Type Flat.
    db->executeScript(
        "CREATE TABLE [Rx Detail Temp] (RxName TEXT, Surf INTEGER, Type TEXT, Diameter REAL);"
        "INSERT INTO [Rx Detail Temp] VALUES ('A',3,'Sphere',30),('A',1,'Flat',10),('A',2,'Iris',20);");
    f.Data1.setDatabase(db.get());
    f.Data1.setRecordSource("Select * from [Rx Detail Temp] order by Surf");
    f.Grid1.setDataSource(&f.Data1);
    f.Grid1.setColumns({{"RxName", {}}, {"Surf", {}}, {"Type", {}}, {"Diameter", {}}});
    f.TextName.bindTo(&f.Data1, "Type");
    f.Data1.refresh();
  }
};

// Fields of a test table named by an enum, as the program names its tables' fields.
enum class TestField { Type, Medium, Misspelt };
// Misspelt maps to Tpye, a name that matches no field in the table.
QString FieldName(TestField f) {
  switch (f) {
    case TestField::Type: return QStringLiteral("Type");
    case TestField::Medium: return QStringLiteral("Medium");
    case TestField::Misspelt: return QStringLiteral("Tpye");
  }
  return {};
}

// A name the program does not know for the records is the program's fault, whatever the file
// holds: a std::logic_error, which a step that skips run-time errors passes on. A field the
// program knows but the file's table lacks is the file's fault: Null to read, a run-time error
// to write.
TEST_F(GridFixture, FieldsByANameTheProgramDoesNotKnowThrowAProgramError) {
  // With no list of names set, the data control takes its known names from the fields of its
  // records, and matches them in any letter case.
  EXPECT_EQ(f.Data1.field(TestField::Type).toString(), "Flat");
  EXPECT_EQ(f.Data1.field("type").toString(), "Flat");  // names ignore letter case, as the table's
  // Without a list of its names, the data control knows the fields of its records.
  EXPECT_THROW(f.Data1.field(TestField::Medium), std::logic_error);
  EXPECT_THROW(f.Data1.writeField(TestField::Medium, Value("BK7")), std::logic_error);
  // Once a list is given, names are judged against it: Medium becomes known even though the table
  // lacks it, while a misspelt, a spaced and an empty name stay unknown for reading, writing,
  // holding and showing alike.
  f.Data1.setFieldNames({"RxName", "Surf", "Type", "Medium", "Diameter"});
  for (const QString& unknown : {QStringLiteral("Tpye"), QStringLiteral("Rx Name"), QString()}) {
    EXPECT_THROW(f.Data1.field(unknown), std::logic_error) << unknown.toStdString();
    EXPECT_THROW(f.Data1.writeField(unknown, Value("Sphere")), std::logic_error) << unknown.toStdString();
    EXPECT_THROW(f.Data1.holdField(unknown, Value("Sphere")), std::logic_error) << unknown.toStdString();
    EXPECT_THROW(f.Data1.showField(unknown, Value("Sphere")), std::logic_error) << unknown.toStdString();
  }
  EXPECT_THROW(f.Data1.field(TestField::Misspelt), std::logic_error);
  EXPECT_THROW(f.Data1.writeField(TestField::Misspelt, Value("Sphere")), std::logic_error);
  SkippedSteps skipped;
  // SkipFailedStep lets a logic_error pass through untouched and records nothing.
  EXPECT_THROW(SkipFailedStep(skipped, [&] { f.Data1.field(TestField::Misspelt); }), std::logic_error);
  EXPECT_TRUE(skipped.empty());
  // Medium is known; the file's table lacks it.
  EXPECT_TRUE(f.Data1.field(TestField::Medium).isNull());
  // A run-time error is caught and recorded instead, and SkipFailedStep returns false.
  EXPECT_FALSE(SkipFailedStep(skipped, [&] { f.Data1.writeField(TestField::Medium, Value("BK7")); }));
  EXPECT_EQ(skipped.count(), 1u);
  // Nothing was written by any of them; a known field is written as before.
  EXPECT_EQ(db->scalar("SELECT group_concat(Type, ',') FROM (SELECT Type FROM [Rx Detail Temp] ORDER BY Surf)").toString(),
            "Flat,Iris,Sphere");
  // A write to a known field changes the current row, Surf 1, and the bound box shows the new
  // value.
  f.Data1.writeField(TestField::Type, Value("Plane"));
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Plane");
  EXPECT_EQ(f.TextName.text(), "Plane");
}

TEST_F(GridFixture, RowsFollowTheRecordSourceOrder) {
  // Grid rows follow the ORDER BY, so row 0 is Surf 1 and row 2 is Surf 3.
  EXPECT_EQ(f.Grid1.rowCount(), 3);
  EXPECT_EQ(f.Grid1.row(), 0);
  EXPECT_EQ(f.Grid1.column(1).value().number(), 1);
  EXPECT_EQ(f.Grid1.cellValue(2, 2).toString(), "Sphere");
  EXPECT_EQ(f.Grid1.row(), 0);  // reading another row does not move
  EXPECT_EQ(f.TextName.text(), "Flat");
  EXPECT_FALSE(f.TextName.dataChanged());
}

TEST_F(GridFixture, RowFromCodeRaisesRowColChangeWithTheRowLeft) {
  std::vector<std::pair<int, int>> calls;
  // RowColChange passes the cell being left. setRow(2) from (0,0) reports (0,0), setCol(3) reports
  // (2,0), the repeated setCol reports nothing, and moveFirst back to row 0 reports (2,3).
  f.Grid1.RowColChange.connect([&](int lastRow, int lastCol) { calls.emplace_back(lastRow, lastCol); });
  f.Grid1.setRow(2);
  f.Grid1.setCol(3);
  f.Grid1.setCol(3);  // no move, no event
  f.Data1.moveFirst();  // a move of the data control moves the grid
  EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{0, 0}, {2, 0}, {2, 3}}));
  EXPECT_EQ(f.Grid1.row(), 0);
  EXPECT_EQ(f.TextName.text(), "Flat");
}

TEST_F(GridFixture, HandlerThatMovesTheRowAgainRaisesRowColChangeNested) {
  std::vector<QString> trace;
  f.Grid1.RowColChange.connect([&](int lastRow, int) {
    trace.push_back(QStringLiteral("enter %1->%2").arg(lastRow).arg(f.Grid1.row()));
    // The handler's setRow raises the event again before the outer call returns. The trace
    // therefore nests: the inner call enters on 2 to 1 and leaves before the outer one, and the
    // row ends at 1.
    if (f.Grid1.row() == 2) f.Grid1.setRow(1);  // the handler moves the row once more
    trace.push_back(QStringLiteral("leave %1").arg(lastRow));
  });
  f.Grid1.setRow(2);
  EXPECT_EQ(trace, (std::vector<QString>{"enter 0->2", "enter 2->1", "leave 2", "leave 0"}));
  EXPECT_EQ(f.Grid1.row(), 1);
}

TEST_F(GridFixture, TypedCellIsSeenByTheHandlerAndStoredWhenTheCellIsLeft) {
  f.Grid1.setCol(3);
  int changes = 0;
  QString seenInHandler;
  f.Grid1.Change.connect([&] { ++changes; });
  // KeyPress runs for each typed character and a zero key drops it, so 12x.5 becomes 12.5, with
  // one Change for the edit.
  f.Grid1.KeyPress.connect([](int16_t& key) {
    if (key == 'x') key = 0;  // the handler discards a key
  });
  f.Grid1.RowColChange.connect([&](int, int) { seenInHandler = f.Grid1.column(3).text(); });
  ASSERT_TRUE(f.Grid1.userEdit("12x.5"));
  EXPECT_EQ(f.Grid1.text(), "12.5");
  EXPECT_EQ(changes, 1);
  // The typed value waits until the cell is left: userMove writes it to the Surf 1 row first and
  // then moves, so the handler reads row 1's Diameter, 20.
  f.Grid1.userMove(1, 3);
  EXPECT_EQ(seenInHandler, "20");  // the handler runs on the new row
  EXPECT_DOUBLE_EQ(db->scalar("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 1").toDouble(), 12.5);
}

TEST_F(GridFixture, BeforeColUpdateMayRefuseOrChangeTheValueAndAfterColUpdateFollowsTheWrite) {
  f.Grid1.setCol(2);
  std::vector<QString> trace;
  // The handler gets the column, the stored value and a cancel flag, while column text holds the
  // typed value. A nonzero cancel drops the edit and the cell shows its stored value again; a
  // value set in the handler replaces what is written.
  f.Grid1.BeforeColUpdate.connect([&](int col, const Value& old, int16_t& cancel) {
    trace.push_back(QStringLiteral("before %1 %2 -> %3").arg(col).arg(old.toString(), f.Grid1.column(col).text()));
    if (f.Grid1.column(col).text() == "bad") cancel = -1;
    else f.Grid1.column(col).setValue(f.Grid1.column(col).text().toUpper());  // what is stored
  });
  // AfterColUpdate runs only after a write, so the trace has one after line, for IRIS.
  f.Grid1.AfterColUpdate.connect([&](int col) {
    trace.push_back(QStringLiteral("after %1 %2").arg(col).arg(f.Grid1.column(col).text()));
  });
  ASSERT_TRUE(f.Grid1.userEdit("bad"));
  EXPECT_FALSE(f.Grid1.commitEdit());
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Flat");
  EXPECT_EQ(f.Grid1.text(), "Flat");
  ASSERT_TRUE(f.Grid1.userEdit("iris"));
  EXPECT_TRUE(f.Grid1.commitEdit());
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "IRIS");
  EXPECT_EQ(trace, (std::vector<QString>{"before 2 Flat -> bad", "before 2 Flat -> iris", "after 2 IRIS"}));
}

// A value refused as its cell is left keeps the cursor in that cell: no move and no RowColChange,
// whoever asked for the move; once the value is mended the move is made.
TEST_F(GridFixture, AMoveFromACellWhoseValueIsRefusedStaysInTheCell) {
  f.Grid1.setCol(2);
  int moves = 0;
  f.Grid1.RowColChange.connect([&](int, int) { ++moves; });
  f.Grid1.BeforeColUpdate.connect([&](int col, const Value&, int16_t& cancel) {
    if (f.Grid1.column(col).text() == "bad") cancel = -1;
  });
  ASSERT_TRUE(f.Grid1.userEdit("bad"));
  f.Grid1.userMove(1, 3);
  EXPECT_EQ(f.Grid1.row(), 0);
  EXPECT_EQ(f.Grid1.col(), 2);
  EXPECT_FALSE(f.Grid1.editing());  // the cell shows its stored value again
  ASSERT_TRUE(f.Grid1.userEdit("bad"));
  // A move asked for by code is held in the cell the same way as a user's move.
  f.Grid1.setCol(3);
  EXPECT_EQ(f.Grid1.col(), 2);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Flat");
  ASSERT_TRUE(f.Grid1.userEdit("Iris"));
  f.Grid1.userMove(1, 3);
  EXPECT_EQ(f.Grid1.row(), 1);
  EXPECT_EQ(f.Grid1.col(), 3);
  EXPECT_EQ(moves, 1);
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Iris");
}

TEST_F(GridFixture, CellWrittenFromCodeChangesTheTableAndTheBoundBox) {
  f.Grid1.setRow(1);
  // A column value set on the current row, here row 1 with Surf 2, is written straight to the
  // table and reloads the bound box.
  f.Grid1.column(2).setValue(Value("Ellipse"));
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 2").toString(), "Ellipse");
  EXPECT_EQ(f.TextName.text(), "Ellipse");
  EXPECT_EQ(f.Grid1.column(2).text(), "Ellipse");
}

TEST_F(GridFixture, BoundBoxEditIsWrittenWhenTheRecordIsLeft) {
  // An edit in a bound box sets dataChanged and is written when the data control leaves the
  // record. The box then loads the next record's Type, and the flag clears.
  f.TextName.setText("Parabola");
  EXPECT_TRUE(f.TextName.dataChanged());
  f.Data1.moveNext();
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Parabola");
  EXPECT_EQ(f.TextName.text(), "Iris");
  EXPECT_FALSE(f.TextName.dataChanged());
}

TEST_F(GridFixture, LockedColumnAndDisabledGridRefuseTyping) {
  // A locked column refuses typing only in its own cells; disabling the grid refuses typing in
  // every cell.
  f.Grid1.column(1).setLocked(true);
  f.Grid1.setCol(1);
  EXPECT_FALSE(f.Grid1.userEdit("7"));
  f.Grid1.setCol(2);
  f.Grid1.setEnabled(false);
  EXPECT_FALSE(f.Grid1.userEdit("S"));
}

TEST_F(GridFixture, ReadOnlySourceOpensASnapshotAndReportsWrites) {
  // Read-only opens the records as a snapshot. The write on leaving the typed cell fails into the
  // grid's Error event instead of throwing, and the table keeps Flat, but a write from code
  // throws.
  f.Data1.setReadOnly(true);
  f.Data1.refresh();
  int errors = 0;
  f.Grid1.Error.connect([&](int16_t, int16_t& response) { ++errors; response = 0; });
  f.Grid1.setCol(2);
  ASSERT_TRUE(f.Grid1.userEdit("G"));
  f.Grid1.setCol(3);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "Flat");
  EXPECT_THROW(f.Grid1.column(2).setValue(Value("X")), db::DbError);
}

TEST_F(GridFixture, FindFirstMovesOrReportsNoMatch) {
  int moves = 0;
  f.Grid1.RowColChange.connect([&](int, int) { ++moves; });
  // findFirst returns whether a row matched and moves only then, so the two searches raise one
  // RowColChange between them.
  EXPECT_TRUE(f.Data1.findFirst([](const db::Recordset& r) { return r["Surf"].number() == 3; }));
  EXPECT_EQ(f.Grid1.row(), 2);
  EXPECT_FALSE(f.Data1.findFirst([](const db::Recordset& r) { return r["Surf"].number() == 9; }));
  EXPECT_EQ(f.Grid1.row(), 2);
  EXPECT_EQ(moves, 1);
}

TEST_F(GridFixture, CellTextFollowsTheColumnsNumberFormat) {
  // The number format shapes how number cells are shown: value still gives the number, and text
  // cells are left alone.
  f.Grid1.column(3).setNumberFormat("#####0.000");
  f.Grid1.setCol(3);
  EXPECT_EQ(f.Grid1.text(), "10.000");
  EXPECT_EQ(f.Grid1.column(3).value().number(), 10);
  EXPECT_EQ(f.Grid1.cellText(2, 3), "30.000");
  EXPECT_EQ(f.Grid1.cellText(2, 2), "Sphere");  // text is shown as it stands
  ASSERT_TRUE(f.Grid1.userEdit("12.5"));
  EXPECT_EQ(f.Grid1.text(), "12.5");  // what the user typed, until it is stored
}

TEST_F(GridFixture, RecordMoveLoadsBoundBoxesWithOneChangeEach) {
  int changes = 0, repositions = 0;
  f.TextName.Change.connect([&] { ++changes; });
  f.Data1.Reposition.connect([&] { ++repositions; });
  // Reposition fires on each move request, four here, even with no place left to go. The box
  // raises Change only when the loaded text differs: Flat to Iris to Sphere, twice.
  f.Data1.moveNext();   // "Flat" -> "Iris"
  f.Data1.moveNext();   // -> "Sphere"
  f.Data1.moveLast();   // already there: the text does not change
  f.Data1.moveNext();   // stays on the last record
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(repositions, 4);
  EXPECT_EQ(f.Grid1.row(), 2);
  EXPECT_EQ(f.TextName.text(), "Sphere");
}

TEST_F(GridFixture, OtherQueriesOpenASnapshotThatRefusesWrites) {
  // A grouping query cannot be written back, so it opens as a snapshot. A direct write throws,
  // while a bound box edit that fails as the record is left goes to the data control's Error
  // event.
  f.Data1.setRecordSource("SELECT Type, COUNT(*) AS n FROM [Rx Detail Temp] GROUP BY Type ORDER BY Type");
  f.Data1.refresh();
  EXPECT_EQ(f.Data1.recordCount(), 3);
  EXPECT_EQ(f.Data1.field("Type").toString(), "Flat");
  EXPECT_THROW(f.Data1.writeField("Type", Value("X")), db::DbError);
  // A bound box's edit cannot be stored: the data control reports it and keeps the data.
  int16_t reported = 0;
  f.Data1.Error.connect([&](int16_t, int16_t& response) { ++reported; response = 0; });
  f.TextName.setText("Parabola");
  f.Data1.moveNext();
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM [Rx Detail Temp] WHERE Type = 'Parabola'").number(), 0);
}

TEST_F(GridFixture, MissingSourceTableKeepsTheOldRecords) {
  f.Data1.setRecordSource("[No Such Table]");
  // A failed refresh throws and leaves the records of the last good one, still three rows.
  EXPECT_THROW(f.Data1.refresh(), db::DbError);
  EXPECT_EQ(f.Grid1.rowCount(), 3);
}

TEST_F(GridFixture, SyncTellsTheFollowersOfADirectMove) {
  std::vector<int> lastRows;
  f.Grid1.RowColChange.connect([&](int lastRow, int) { lastRows.push_back(lastRow); });
  // setBookmark on the recordset itself tells no follower. sync announces the move once, so the
  // second sync raises nothing, and the box loads Sphere.
  f.Data1.recordset()->setBookmark(2);  // code moved the recordset itself
  f.Data1.sync();
  f.Data1.sync();  // nothing moved since
  EXPECT_EQ(lastRows, std::vector<int>{0});
  EXPECT_EQ(f.TextName.text(), "Sphere");
}

TEST_F(GridFixture, VisibleRowsFromHeightAndRowHeight) {
  f.Grid1.setRowHeight(284);
  // A height of seven row heights gives six visible rows.
  f.Grid1.setHeight(7 * 284);
  EXPECT_EQ(f.Grid1.visibleRows(), 6);
}

}  // namespace
