// Typing into the surface grid in the real window, offscreen, as a person types: a key the grid
// refuses shows its message once, with real modal boxes, and never lands in the cell; keys typed
// faster than the program handles them all land, in order; and the Tab keys that File > New Rx,
// Edit > Insert > Surface and the clicks that build a new prescription send leave the cursor
// two cells on without scolding the user about a cell the user never left; the row a click
// appends takes the diameter before it unchanged.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

// Surface 3 of the triplet is its stop, an Iris (J. Sasian's Cooke triplet as the library holds it).
const QString kLens = "Cooke Triplet f/4 50mm";
const QString kFlatIrisRc = "Leave Rc = 0 for Flats and Iris!";
const QString kDistance1 =
    "Distance field for Surface 1 is always zero!\r\n\r\n"
    "This field is used to specify the distance to the current surface from the previous surface.";
const QString kSelectType = "Select a Surface Type: S,F,I,E,P,H,G";
const QString kSaveNotDone = "The save operation may not have been successfully completed.";
constexpr int kType = 2, kMedium = 3, kDiameter = 4, kDistance = 5, kRc = 6, kEcc = 7;

class SurfaceGridEntryWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, true);
    state.settings.SuppressHints = -1;
  }
  // One key as the keyboard sends it, to the widget that has the focus.
  // Keys typed faster than the program takes them: all of them wait in the window system's
  // queue (here the window's own queue) before the first is handled.
  void typeAhead(const QString& text) {
    QWindow* to = window->windowHandle();
    ASSERT_NE(to, nullptr);
    for (QChar ch : text) {
      int code = ch == '\t' ? Qt::Key_Tab : ch == '.' ? Qt::Key_Period : ch == '-' ? Qt::Key_Minus
                 : ch.isDigit() ? Qt::Key_0 + ch.digitValue() : Qt::Key_A + (ch.toUpper().unicode() - 'A');
      QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(ch)));
      QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, code, Qt::NoModifier, QString(ch)));
    }
    for (int k = 0; k < 5; ++k) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
  }
  // Alt and a menu's letter, then the letters of the items down to the command.
  void altMenuKeys(QChar menu, const QString& items) {
    window->activateWindow();
    QTest::keyClick(window.get(), menu.toLatin1(), Qt::AltModifier);
    for (QChar ch : items) {
      QApplication::processEvents();
      QWidget* popup = QApplication::activePopupWidget();
      ASSERT_NE(popup, nullptr) << "no menu open before " << QString(ch).toStdString();
      QTest::keyClick(popup, ch.toLatin1());
    }
    QApplication::processEvents();
  }
  Value stored(const char* column, int surf) {
    return state.app.ProgramDb->scalar(QString("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(column), {surf});
  }
  QLineEdit* editor() { return qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex())); }
  QPoint cursor() { return QPoint(grid->currentIndex().column(), grid->currentIndex().row()); }
  // Leaves the cell being typed into by Tab, or by a click on cell (row, clickCol), with the
  // messages shown as real modal boxes, and lets the boxes come and be answered.
  void leaveShowingBoxes(bool byClick, int row, int clickCol) {
    dialogs.clear();
    dialogs.showBoxes(true);
    if (byClick) {
      test::ClickCell(grid, row, clickCol);
    } else {
      key(Qt::Key_Tab);
    }
    for (int k = 0; k < 10; ++k) {
      QApplication::processEvents();
      QTest::qWait(20);
    }
    dialogs.showBoxes(false);
  }
  void save(const char* name) { EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + name)); }
};

// A key refused in a cell: one message, in a real modal box that takes the focus from the cell;
// the key is not in the cell while the box is up nor afterwards; the cell holds 0 and the cursor
// moves on to the next column. The first case used to show two stacked boxes and then end the
// program (an editor deleted under its own key press).
TEST_F(SurfaceGridEntryWindow, ARefusedKeyShowsOneMessageAndNeverLandsInTheCell) {
  struct Case {
    const char* what;
    int row, col;
    bool openFirst;  // F2 opens the cell before the key
    QChar typed;
    QString message;
    const char* column;
  };
  for (const Case& c : {Case{"Rc of the Iris, typed into the closed cell", 2, kRc, false, '7', kFlatIrisRc, "R_of_C"},
                        Case{"Distance of surface 1", 0, kDistance, false, '5', kDistance1, "XDist"},
                        Case{"Rc of the Iris, typed into the open cell", 2, kRc, true, '1', kFlatIrisRc, "R_of_C"}}) {
    SCOPED_TRACE(c.what);
    dialogs.clear();
    dialogs.showBoxes(true);
    QString inCell = "(no box)";
    dialogs.whileShown = [&] {
      QLineEdit* open = editor();
      inCell = open && open->isVisible() ? open->text() : grid->currentIndex().data().toString();
    };
    test::ClickCell(grid, c.row, c.col);
    if (c.openFirst) key(Qt::Key_F2);
    key(c.typed);
    dialogs.showBoxes(false);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_FALSE(inCell.contains(c.typed)) << inCell.toStdString();
    EXPECT_EQ(stored(c.column, c.row + 1).number(), 0);
    EXPECT_EQ(cursor(), QPoint(c.col + 1, c.row));
    EXPECT_EQ(grid->model()->index(c.row, c.col).data().toString(), "0.000");
    EXPECT_FALSE(form->GridDetail.editing());
  }
  // The grid goes on taking keys.
  test::ClickCell(grid, 1, kDiameter);
  keys("21");
  key(Qt::Key_Tab);
  EXPECT_EQ(stored("Diameter", 2).number(), 21);
  save("surface_grid_refused_key.png");
}

// A value refused as its cell is left, by Tab or by a click on another cell: one message, in a
// real modal box; the cursor is back in the refused cell and stays there once the box is
// answered, and the grid goes on taking keys there. Leaving a refused eccentricity by Tab used to
// show the box a second time as soon as the first was answered.
TEST_F(SurfaceGridEntryWindow, AValueRefusedOnLeavingItsCellShowsOneMessageAndKeepsTheCursorThere) {
  const QString eccRules =
      "Select value for eccentricity by Surface Type as follows:\r\n\r\nSphere, Flat or Iris: e = 0\r\n"
      "Ellipse: 0 < e < 1\r\nHyperbola: e > 1\r\nParabola or General: e = 1";
  const QString tiltLimit = "Tilt Angle cannot exceed +/- 89 Degrees.";
  const QString radiusTooSmall = "Rc must be 0 or at least 0.0005 in size: a smaller radius cannot be traced.";
  constexpr int kTilt = 11;
  struct Case {
    const char* what;
    int row, col;
    const char* typed;
    bool byClick;  // left by a click on the row's Diameter cell instead of Tab
    QString message;
    QPoint next;  // where Tab goes from the mended cell (from Tilt, the last column: the next row)
  };
  for (const Case& c : {Case{"eccentricity below 0, Tab", 1, kEcc, "-3", false, eccRules, QPoint(kEcc + 1, 1)},
                        Case{"eccentricity below 0, a click", 3, kEcc, "-2", true, eccRules, QPoint(kEcc + 1, 3)},
                        Case{"tilt beyond 89, Tab", 4, kTilt, "95", false, tiltLimit, QPoint(kType, 5)},
                        Case{"a radius below what the trace reads, Tab", 0, kRc, "1E-308", false, radiusTooSmall,
                             QPoint(kRc + 1, 0)}}) {
    SCOPED_TRACE(c.what);
    test::ClickCell(grid, c.row, c.col);
    keys(c.typed);
    leaveShowingBoxes(c.byClick, c.row, kDiameter);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(cursor(), QPoint(c.col, c.row));
    EXPECT_FALSE(form->GridDetail.editing());
    // The cell takes the mended value, and Tab then leaves it without a word.
    dialogs.clear();
    keys("0");
    key(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(stored(c.col == kEcc ? "Ecc" : c.col == kRc ? "R_of_C" : "mAxis", c.row + 1).number(), 0);
    EXPECT_EQ(cursor(), c.next);
  }
}

// Text in a number cell is refused as the cell is left, by Tab or by a click on another cell:
// one message, in a real modal box, also where the stored value left behind (0) fails the
// cell's own check; once the box is answered the cursor is in the refused cell and the keyboard
// is the grid's, so the number typed next lands there. The cursor used to move on to Distance
// with the focus on the expand button, and a diameter of 0 brought a second message.
TEST_F(SurfaceGridEntryWindow, TextInANumberCellIsRefusedOnceAndTheCursorAndKeysStayInTheCell) {
  const QString notANumber = "Please enter a number for Diameter.";
  const QString mustEnter = "You must enter a diameter for this surface!";
  struct Case {
    const char* what;
    int row;
    bool zeroFirst;  // the cell reads 0 before the text is typed
    bool byClick;    // left by a click on the row's Rc cell instead of Tab
  };
  for (const Case& c : {Case{"a diameter, Tab", 2, false, false}, Case{"a diameter, a click", 4, false, true},
                        Case{"a diameter that reads 0, Tab", 1, true, false},
                        Case{"a diameter that reads 0, a click", 5, true, true}}) {
    SCOPED_TRACE(c.what);
    test::ClickCell(grid, c.row, kDiameter);
    if (c.zeroFirst) {
      keys("0");
      key(Qt::Key_Tab);
      ASSERT_EQ(dialogs.messages(), QStringList{mustEnter});
      ASSERT_EQ(cursor(), QPoint(kDiameter, c.row));
      ASSERT_EQ(stored("Diameter", c.row + 1).number(), 0);
    }
    const double shownBefore = stored("Diameter", c.row + 1).number();
    keys("abc");
    leaveShowingBoxes(c.byClick, c.row, kRc);
    EXPECT_EQ(dialogs.messages(), QStringList{notANumber});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(stored("Diameter", c.row + 1).number(), shownBefore);
    EXPECT_EQ(cursor(), QPoint(kDiameter, c.row));
    EXPECT_EQ(form->GridDetail.col(), kDiameter);
    EXPECT_EQ(form->GridDetail.row(), c.row);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(QApplication::focusWidget() == grid || grid->isAncestorOf(QApplication::focusWidget()))
        << QApplication::focusWidget()->objectName().toStdString();
    if (c.row == 2) save("surface_grid_refused_text.png");
    // The keys typed now are the cell's.
    dialogs.clear();
    keys("21");
    key(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(stored("Diameter", c.row + 1).number(), 21);
    EXPECT_EQ(cursor(), QPoint(kDistance, c.row));
  }
}

// A key refused with a message while more keys were typed behind it: the keys that follow it
// are discarded with it, and no editor waits in the next cell with them. "123" typed at once
// into the Rc cell of the Iris used to leave "23" open in its Ecc cell.
TEST_F(SurfaceGridEntryWindow, KeysTypedBehindARefusedKeyAreDiscardedWithIt) {
  struct Case {
    const char* what;
    int row, col;
    const char* typed;
    QString message;
    const char* nextColumn;  // the column the refusal moves on to
  };
  for (const Case& c : {Case{"Rc of the Iris", 2, kRc, "123", kFlatIrisRc, "Ecc"},
                        Case{"Distance of surface 1", 0, kDistance, "45.5", kDistance1, "R_of_C"}}) {
    SCOPED_TRACE(c.what);
    const Value next = stored(c.nextColumn, c.row + 1);
    test::ClickCell(grid, c.row, c.col);
    dialogs.clear();
    dialogs.showBoxes(true);
    typeAhead(c.typed);
    dialogs.showBoxes(false);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    EXPECT_EQ(cursor(), QPoint(c.col + 1, c.row));
    EXPECT_FALSE(form->GridDetail.editing());
    QLineEdit* open = editor();
    EXPECT_FALSE(open && open->isVisible()) << open->text().toStdString();
    EXPECT_EQ(form->GridDetail.text(), grid->model()->index(c.row, c.col + 1).data().toString());
    // Leaving the cell stores nothing into it.
    key(Qt::Key_Tab);
    EXPECT_EQ(stored(c.nextColumn, c.row + 1).toString(), next.toString());
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
  }
}

// Keys typed ahead, all queued before the first is handled: the key that opens a cell is its
// first character, and the others follow in order, whatever the handlers of the first let run.
TEST_F(SurfaceGridEntryWindow, KeysTypedAheadAllLandInOrder) {
  struct Case {
    int row, col;
    const char* typed;
    const char* column;
    double want;
  };
  for (const Case& c : {Case{1, kDiameter, "55.5\t", "Diameter", 55.5}, Case{3, kRc, "-24.75\t", "R_of_C", -24.75},
                        Case{5, kDistance, "12\t", "XDist", 12}, Case{6, kDiameter, "9.125\t", "Diameter", 9.125}}) {
    SCOPED_TRACE(c.typed);
    test::ClickCell(grid, c.row, c.col);
    typeAhead(c.typed);
    EXPECT_DOUBLE_EQ(stored(c.column, c.row + 1).number(), c.want);
    EXPECT_EQ(cursor(), QPoint(c.col + 1, c.row));
  }
  // A type letter moves on to Medium by itself; the medium typed behind it lands there.
  test::ClickCell(grid, 1, kType);
  typeAhead("esf5\t");
  EXPECT_EQ(stored("Type", 2).toString(), "Ellipse");
  EXPECT_EQ(stored("Medium", 2).toString(), "SF5");
  EXPECT_EQ(cursor(), QPoint(kDiameter, 1));
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// File > New Rx sends the grid two Tabs from where its cursor stands: two cells on, in the new
// row of type "New". Nobody typed into a cell, so nothing is checked; leaving the Type cell
// by the user's own hand still asks for a type.
TEST_F(SurfaceGridEntryWindow, NewRxTabsTwoCellsOnWithoutAskingForAType) {
  test::ClickCell(grid, 0, kDiameter);
  dialogs.queueInputBox("Typed lens");
  altMenuKeys('F', "n");
  EXPECT_EQ(dialogs.calls(ScriptedDialogs::Kind::InputBox).size(), 1u);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  ASSERT_EQ(form->GridDetail.rowCount(), 1);
  EXPECT_EQ(cursor(), QPoint(kRc, 0));
  EXPECT_EQ(stored("Type", 1).toString(), "New");
  save("surface_grid_new_rx_tabs.png");

  test::ClickCell(grid, 0, kType);
  test::ClickCell(grid, 0, kMedium);
  EXPECT_EQ(dialogs.messages(), QStringList{kSelectType});
  EXPECT_EQ(cursor(), QPoint(kType, 0));
  key('s');
  EXPECT_EQ(stored("Type", 1).toString(), "Sphere");
  EXPECT_EQ(cursor(), QPoint(kMedium, 0));
  EXPECT_EQ(dialogs.messages().size(), 1);
}

// Letters deleted from the Type cell leave a text that names no surface type: leaving the cell,
// by Tab or by a click on another cell, shows the message of a row still "New", once, in a real
// modal box, and brings the cursor back; the letter typed then enters the type. The text used to
// pass without a word and the surface was traced as a conic.
TEST_F(SurfaceGridEntryWindow, ATypeCellLeftWithATextThatIsNoTypeAsksForAType) {
  struct Case {
    const char* what;
    int row;
    int deleted;   // Backspaces after F2 opens the cell and End goes behind its last letter
    bool byClick;  // left by a click on the row's Diameter cell instead of Tab
    QChar letter;  // typed once the cursor is back
    Value left;    // what the cell held when it was left
    const char* entered;
  };
  for (const Case& c : {Case{"a sphere less its last letter, Tab", 1, 1, false, 's', Value(QString("Spher")), "Sphere"},
                        Case{"the iris less two letters, a click", 2, 2, true, 'i', Value(QString("Ir")), "Iris"},
                        Case{"every letter of a sphere, Tab", 3, 6, false, 's', Value::null(), "Sphere"}}) {
    SCOPED_TRACE(c.what);
    test::ClickCell(grid, c.row, kType);
    key(Qt::Key_F2);
    key(Qt::Key_End);
    for (int k = 0; k < c.deleted; ++k) key(Qt::Key_Backspace);
    leaveShowingBoxes(c.byClick, c.row, kDiameter);
    EXPECT_EQ(dialogs.messages(), QStringList{kSelectType});
    EXPECT_EQ(dialogs.mostBoxesAtOnce(), 1);
    EXPECT_EQ(cursor(), QPoint(kType, c.row));
    EXPECT_EQ(stored("Type", c.row + 1).isNull(), c.left.isNull());
    EXPECT_EQ(stored("Type", c.row + 1).toString(), c.left.toString());
    // The letter enters the type and moves on, without a word.
    dialogs.clear();
    key(c.letter);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(stored("Type", c.row + 1).toString(), c.entered);
    EXPECT_EQ(grid->model()->index(c.row, kType).data().toString(), c.entered);
    EXPECT_EQ(cursor(), QPoint(kMedium, c.row));
  }
  save("surface_grid_type_no_type.png");
}

// A Type cell left with a text that is no type and then File > Save or Save As by their keys:
// neither stores anything, since the prescription stored could not be chosen again (a stored row
// must name a type); the user is asked for the type on that row and told the save was not done.
TEST_F(SurfaceGridEntryWindow, ASaveWithARowThatNamesNoTypeStoresNothing) {
  const QStringList before = test::DumpTable(*state.app.ProgramDb, "Rx Detail");
  test::ClickCell(grid, 1, kType);
  key(Qt::Key_F2);
  key(Qt::Key_End);
  key(Qt::Key_Backspace);
  leaveShowingBoxes(false, 1, kDiameter);
  ASSERT_EQ(dialogs.messages(), QStringList{kSelectType});
  ASSERT_EQ(stored("Type", 2).toString(), "Spher");
  test::ClickCell(grid, 4, kDistance);
  dialogs.clear();
  altMenuKeys('F', "s");
  EXPECT_EQ(dialogs.messages(),
            (QStringList{kSelectType, "The save operation may not have been successfully completed."}));
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail"), before);
  EXPECT_EQ(cursor(), QPoint(kType, 1));
  EXPECT_TRUE(form->MenuFileSave.enabled());
  const QStringList listBefore = test::DumpTable(*state.app.ProgramDb, "Rx");
  test::ClickCell(grid, 4, kDistance);
  dialogs.clear();
  altMenuKeys('F', "a");
  EXPECT_EQ(dialogs.messages(), QStringList{kSelectType});
  EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::InputBox).empty());
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx"), listBefore);
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail"), before);
  EXPECT_EQ(cursor(), QPoint(kType, 1));
  // Save As with the emptied cell still open in its editor: what it holds is stored first, and
  // the copy is refused all the same.
  test::ClickCell(grid, 1, kType);
  key(Qt::Key_F2);
  key(Qt::Key_End);
  for (int k = 0; k < 6; ++k) key(Qt::Key_Backspace);
  ASSERT_NE(editor(), nullptr);
  dialogs.clear();
  // By the mouse: the menu takes no focus from the cell's editor, which stays open under it.
  chooseFromMenu(form->MenuFileCopy);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(dialogs.messages(), QStringList{kSelectType});
  EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::InputBox).empty());
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx"), listBefore);
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail"), before);
  EXPECT_EQ(cursor(), QPoint(kType, 1));
  // The type typed, the save goes through.
  dialogs.clear();
  key('s');
  ASSERT_EQ(stored("Type", 2).toString(), "Sphere");
  altMenuKeys('F', "s");
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT [Type] FROM [Rx Detail] WHERE RxName = ? AND Surf = 2", {kLens}).toString(),
            "Sphere");
}

// A command that saves first, while a row names no type: choosing another prescription, File >
// New Rx and Link with Yes to the save question, Edit > Flip > Rx and File > Exit. Each asks for
// the type on that row and stops: the prescription stays on the screen with every edit, nothing
// else is asked, and the file is unchanged. They used to go on after the refused save, and the
// edits were lost.
TEST_F(SurfaceGridEntryWindow, ACommandThatSavesFirstStopsWhileARowNamesNoType) {
  struct Case {
    const char* what;
    std::function<void()> command;
    QStringList messages;
  };
  const Case cases[] = {
      {"another prescription, Yes", [&] {
         dialogs.queueMsgBox(vbYes);
         test::ClickCell(list, listRowOf("AC254-100-A Achromat"), 1);
       }, {"Save changes to currently displayed Rx?", kSelectType}},
      {"Flip Rx", [&] { chooseFromMenu(form->MenuEditFlipRx); }, {kSelectType}},
      {"New Rx, Yes", [&] {
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(form->MenuFileNewRx);
       }, {"Save changes to currently displayed Rx?", kSelectType, kSaveNotDone}},
      {"Link, Yes", [&] {
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(form->MenuFileLink);
       }, {"Save changes to currently displayed Rx?", kSelectType, kSaveNotDone}},
      {"Exit, Yes", [&] {
         dialogs.queueMsgBox(vbYes);
         dialogs.queueMsgBox(vbYes);
         chooseFromMenu(form->MenuFileExit);
       }, {"Are you sure you want to exit this application?", "Save changes to currently displayed Rx?", kSelectType}},
  };
  const QStringList file = test::DumpTable(*state.app.ProgramDb, "Rx Detail");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An edit to keep (surface 3's diameter), then the type of surface 2 emptied.
    test::ClickCell(grid, 2, kDiameter);
    keys("9.5");
    key(Qt::Key_Tab);
    test::ClickCell(grid, 1, kType);
    key(Qt::Key_F2);
    key(Qt::Key_End);
    for (int k = 0; k < 6; ++k) key(Qt::Key_Backspace);
    leaveShowingBoxes(false, 1, kDiameter);
    ASSERT_EQ(dialogs.messages(), QStringList{kSelectType});
    dialogs.clear();
    c.command();
    QApplication::processEvents();
    EXPECT_EQ(dialogs.messages(), c.messages);
    EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::InputBox).empty());
    EXPECT_TRUE(dialogs.calls(ScriptedDialogs::Kind::OpenFile).empty());
    EXPECT_FALSE(state.app.Ended);
    EXPECT_EQ(state.catalogue.CurRxName, kLens);
    EXPECT_EQ(stored("Diameter", 3).number(), 9.5);
    EXPECT_TRUE(stored("Type", 2).isNull());
    EXPECT_EQ(stored("R_of_C", 1).number(), 23.713);  // not flipped
    EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail"), file);
    EXPECT_EQ(cursor(), QPoint(kType, 1));
    // The type typed again for the next case.
    dialogs.clear();
    key('s');
    ASSERT_EQ(stored("Type", 2).toString(), "Sphere");
  }
}

// Edit > Insert or Append > Surface: the new row is made current and gets the two Tabs from the
// column the cursor stood in.
TEST_F(SurfaceGridEntryWindow, InsertSurfaceTabsTwoCellsOnInTheNewRowWithoutAskingForAType) {
  test::ClickCell(grid, 1, kDistance);
  dialogs.queueMsgBox(vbYes);
  altMenuKeys('E', "is");
  EXPECT_EQ(dialogs.messages(), QStringList{"Insert a new surface after Surface # 2 ?"});
  EXPECT_EQ(stored("Type", 3).toString(), "New");
  EXPECT_EQ(cursor(), QPoint(kEcc, 2));
  EXPECT_EQ(form->GridDetail.row(), 2);
  save("surface_grid_insert_tabs.png");
}

// A new prescription built by clicks: surface 1 typed in, a click in the drawing and the
// timer's click after it append row 2 of type "New" and send two Tabs from the cursor's column.
TEST_F(SurfaceGridEntryWindow, TheRowAClickAppendsGetsTwoTabsWithoutAskingForAType) {
  dialogs.queueInputBox("Clicked lens");
  altMenuKeys('F', "n");
  test::ClickCell(grid, 0, kType);
  key('s');
  keys("n-bk7");
  key(Qt::Key_Tab);
  keys("25");
  key(Qt::Key_Tab);
  key(Qt::Key_Tab);  // the distance of surface 1 stays 0
  keys("50");
  key(Qt::Key_Tab);
  ASSERT_EQ(cursor(), QPoint(kEcc, 0));
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();

  QWidget* picture = window->widgetFor(&form->Plot);
  QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
  for (int k = 0; k < 50 && form->GridDetail.rowCount() < 2; ++k) QTest::qWait(20);  // the timer's click
  ASSERT_EQ(form->GridDetail.rowCount(), 2);
  EXPECT_EQ(stored("Type", 2).toString(), "New");
  EXPECT_EQ(cursor(), QPoint(kEcc + 2, 1));
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  save("surface_grid_click_append_tabs.png");
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The row a click appends takes the diameter of the row before it as that row holds it: a
// diameter typed as 25.4 (no float holds it) reaches the new row as 25.4, not as 25.3999996.
TEST_F(SurfaceGridEntryWindow, TheRowAClickAppendsTakesTheDiameterBeforeItExactly) {
  struct Case {
    const char* name;
    const char* typed;
    double diameter;
  };
  for (const Case& c : {Case{"Clicked 25.4", "25.4", 25.4}, Case{"Clicked 12.345", "12.345", 12.345}}) {
    SCOPED_TRACE(c.name);
    dialogs.queueInputBox(c.name);
    altMenuKeys('F', "n");
    test::ClickCell(grid, 0, kType);
    key('s');
    keys("n-bk7");
    key(Qt::Key_Tab);
    keys(c.typed);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    keys("50");
    key(Qt::Key_Tab);
    ASSERT_EQ(stored("Diameter", 1).number(), c.diameter);

    QWidget* picture = window->widgetFor(&form->Plot);
    QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
    for (int k = 0; k < 50 && form->GridDetail.rowCount() < 2; ++k) QTest::qWait(20);  // the timer's click
    ASSERT_EQ(form->GridDetail.rowCount(), 2);
    EXPECT_EQ(stored("Type", 2).toString(), "New");
    EXPECT_EQ(stored("Diameter", 2).number(), c.diameter);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    dialogs.clear();
    form->MenuFileSave_Click();
  }
}

// A click into the Type cell and out of it again changes nothing: Save stays disabled, and
// opening the File menu leaves the Trace menu usable (it greys Trace only while Save is enabled).
// A Sphere's Ecc 0 is what its type check would write, so there is nothing to correct.
TEST_F(SurfaceGridEntryWindow, LeavingAnUnchangedTypeCellLeavesNothingToSave) {
  ASSERT_FALSE(form->MenuFileSave.enabled());
  test::ClickCell(grid, 0, kType);
  test::ClickCell(grid, 0, kMedium);
  EXPECT_EQ(cursor(), QPoint(kMedium, 0));
  EXPECT_FALSE(form->MenuFileSave.enabled());
  menuKeys(form->MenuFile);
  EXPECT_TRUE(menuEnabled(form->MenuTrace));
  EXPECT_EQ(state.catalogue.RxModified, 0);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// A type letter typed into the Type cell enters its type however the cell was reached: after a
// first click from the list, with the grid already in use, or with the cell opened by F2 first;
// the capital letter that begins the cell's own type (what Shift and the letter type) too. That
// letter used to stay in the cell as typed ("S" over "Sphere"), an editor open on it, and was
// stored so when the cell was left: the check then asked for a type and Save stored nothing.
TEST_F(SurfaceGridEntryWindow, ATypeLetterEntersItsTypeHoweverTheCellWasReached) {
  struct Case {
    const char* what;
    int row;
    bool fromList;  // the list has the focus before the click on the cell
    bool f2;        // F2 opens the cell before the letter
    QChar letter;
    const char* entered;
  };
  for (const Case& c : {Case{"S over a Sphere, the first click from the list", 0, true, false, 'S', "Sphere"},
                        Case{"I over the Iris, the grid in use", 2, false, false, 'I', "Iris"},
                        Case{"S over a Sphere opened by F2", 3, false, true, 'S', "Sphere"},
                        Case{"F over a Sphere, the first click from the list", 4, true, false, 'F', "Flat"},
                        Case{"E over a Sphere, lower case, the first click from the list", 5, true, false, 'e',
                             "Ellipse"}}) {
    SCOPED_TRACE(c.what);
    if (c.fromList) {
      test::ClickCell(list, listRowOf(kLens), 1);
      ASSERT_EQ(QApplication::focusWidget(), list);
    }
    test::ClickCell(grid, c.row, kType);
    if (c.f2) key(Qt::Key_F2);
    key(c.letter);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(stored("Type", c.row + 1).toString(), c.entered);
    EXPECT_EQ(grid->model()->index(c.row, kType).data().toString(), c.entered);
    EXPECT_EQ(cursor(), QPoint(kMedium, c.row));
    QLineEdit* open = editor();
    EXPECT_FALSE(open && open->isVisible()) << open->text().toStdString();
    key(Qt::Key_Tab);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(stored("Type", c.row + 1).toString(), c.entered);
  }
  // Save stores the types entered; a Flat's radius is 0 and an Ellipse's eccentricity 1 (the type
  // rule: e of an ellipse between 0 and 1, a sphere's 0 made 1).
  chooseFromMenu(form->MenuFileSave);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  const auto file = [&](const char* column, int surf) {
    return state.app.ProgramDb->scalar(
        QString("SELECT [%1] FROM [Rx Detail] WHERE RxName = ? AND Surf = ?").arg(column), {kLens, surf});
  };
  const char* types[] = {"Sphere", "Sphere", "Iris", "Sphere", "Flat", "Ellipse", "Sphere"};
  for (int surf = 1; surf <= 7; ++surf) EXPECT_EQ(file("Type", surf).toString(), types[surf - 1]) << surf;
  EXPECT_EQ(file("R_of_C", 5).number(), 0);
  EXPECT_EQ(file("Ecc", 6).number(), 1);
  EXPECT_EQ(file("R_of_C", 1).number(), 23.713);
}

}  // namespace
}  // namespace vm
