// The Qt binding of the form models, offscreen: model changes reach the widgets, user input
// reaches the model as its events, and a picture of the window is left for a person.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "gui/form_window.h"
#include "gui/widgets.h"
#include "platform/canvas.h"
#include "platform/db/database.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::forms;

namespace {

// A form laid out in twips, 15 to a pixel in the window. Each control is a member built with the
// form and its name. The constructor places the controls, sets captions, fonts and combo items,
// and puts Save, a divider and Exit under the File menu, with Save starting disabled.
struct SmallForm : Form {
  SmallForm() : Form("SmallForm") {
    setCaption("Velmora by Tolvane Labs - test");
    // 9000 x 6000 twips is 600 x 400 pixels, the size the window takes at first.
    move(0, 0, 9000, 6000);
    Text1.move(120, 120, 2000, 360);
    Text1.setFont({"MS Reference Sans Serif", 9.75f, false, false, false});
    Label1.move(2400, 120, 2000, 300);
    Label1.setCaption("Obj Medium");
    Label1.setFont({"MS Reference Sans Serif", 9.75f, true, false, false});
    Combo1.move(120, 600, 2400, 360);
    Combo1.addItem(" 486.1 Hydrogen F", 5);
    Combo1.addItem(" 587.6 Helium d", 7);
    Command1.move(2700, 600, 1200, 420);
    Command1.setCaption("&Plot");
    Plot.move(120, 1200, 4500, 3000);
    // canvas is declared before Plot, so it is already built when the constructor body gives Plot
    // its address.
    Plot.setCanvas(&canvas);
    Grid1.move(4800, 1200, 4000, 2400);
    MenuFile.setCaption("&File      ");
    MenuFileSave.setCaption("&Save");
    MenuFileSave.setShortcut("Ctrl+S");
    MenuFileSave.setEnabled(false);
    // A caption of "-" makes this item a separator in the window's menu, as
    // ButtonsCombosAndMenusRaiseClick checks.
    MenuFileDiv.setCaption("-");
    MenuFileExit.setCaption("E&xit");
    MenuFileExit.setShortcut("Ctrl+Q");
    MenuFile.addItem(&MenuFileSave);
    MenuFile.addItem(&MenuFileDiv);
    MenuFile.addItem(&MenuFileExit);
  }
  Canvas canvas;
  TextBox Text1{this, "Text1"};
  Label Label1{this, "Label1"};
  ComboBox Combo1{this, "Combo1"};
  CommandButton Command1{this, "Command1"};
  PictureBox Plot{this, "Plot"};
  DataControl Data1{this, "Data1"};
  DataGrid Grid1{this, "Grid1"};
  MenuItem MenuFile{this, "MenuFile"};
  MenuItem MenuFileSave{this, "MenuFileSave"};
  MenuItem MenuFileDiv{this, "MenuFileDiv"};
  MenuItem MenuFileExit{this, "MenuFileExit"};
};

// Each test gets a fresh database file, form and window. SetUp fills a three-row table, binds
// Data1 and Grid1 to it and refreshes, so the records are in place before the window is made and
// shown.
class Binding : public ::testing::Test {
 protected:
  void SetUp() override {
    db = db::Database::open(dir.file("g.tvl"), true);
    db->executeScript(
        "CREATE TABLE [Rx Detail Temp] (RxName TEXT, Surf INTEGER, Type TEXT, Diameter REAL);"
        "INSERT INTO [Rx Detail Temp] VALUES ('A',1,'Flat',10),('A',2,'Sphere',20),('A',3,'Iris',5);");
    f.Data1.setDatabase(db.get());
    f.Data1.setRecordSource("Select * from [Rx Detail Temp] order by Surf");
    f.Grid1.setDataSource(&f.Data1);
    f.Grid1.setColumns({{"RxName", {}}, {"Surf", {}}, {"Type", {}}, {"Diameter", {}}});
    // The records come ordered by Surf, so rows 0, 1 and 2 are surfaces 1, 2 and 3, with diameters
    // 10, 20 and 5.
    f.Data1.refresh();
    window = std::make_unique<gui::FormWindow>(f, barrier);
    window->show();
    // Processing events once lets the shown window lay itself out before a test reads geometry or
    // sends input.
    QApplication::processEvents();
  }
  // Casts the widget bound to a control to W, giving nullptr when it is not a W.
  template <typename W>
  W* widget(const Control& c) {
    return qobject_cast<W*>(window->widgetFor(&c));
  }
  // Members are built in this order and destroyed in reverse: the window first, then the form it
  // shows, then the barrier, the dialogs it reports through, the database, and last the folder
  // holding its file.
  test::TempFolder dir;
  std::unique_ptr<db::Database> db;
  ScriptedDialogs dialogs;
  gui::ErrorBarrier barrier{dialogs};
  SmallForm f;
  std::unique_ptr<gui::FormWindow> window;
};

// Twips divide by 15: Text1 at 120,120, sized 2000 x 360, becomes 8,8 and 133 x 24 (2000 / 15 =
// 133.3, cut to 133). Plot's 4500 x 3000 becomes 300 x 200, and its canvas image takes the same
// size.
TEST_F(Binding, ControlsSitAtTheirTwipsGeometry) {
  EXPECT_EQ(window->widgetFor(&f.Text1)->geometry(), QRect(8, 8, 133, 24));
  EXPECT_EQ(window->widgetFor(&f.Plot)->geometry(), QRect(8, 80, 300, 200));
  EXPECT_EQ(f.canvas.image().size(), QSize(300, 200));
  EXPECT_EQ(window->windowTitle(), "Velmora by Tolvane Labs - test");
}

// A control moved below or beside the window's edge after the window took its size (a load
// that scales a form's controls to the screen does so): the window grows to show it whole,
// with nothing to scroll; moving it back does not shrink the window.
TEST_F(Binding, AControlMovedPastTheWindowsEdgeGrowsTheWindow) {
  // The form's controls sit inside a scroll area that is the window's central widget.
  auto* scroll = qobject_cast<QScrollArea*>(window->centralWidget());
  ASSERT_NE(scroll, nullptr);
  const QSize before = window->size();
  // 9000 x 6000 twips: 600 x 400 pixels; the button goes to 700 x 500 pixels.
  f.Command1.move(9300, 6900, 1200, 600);
  QApplication::processEvents();
  QWidget* button = window->widgetFor(&f.Command1);
  // The button's rectangle in viewport coordinates: 9300 / 15 = 620 and 6900 / 15 = 460, and the
  // button is 80 x 40 pixels, so its last pixel is at 699, 499.
  const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
  EXPECT_EQ(at.bottomRight(), QPoint(699, 499));
  EXPECT_TRUE(scroll->viewport()->rect().contains(at));
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  const QSize grown = window->size();
  EXPECT_GT(grown.height(), before.height());
  EXPECT_GT(grown.width(), before.width());
  // Moved back inside, the button leaves the window at its grown size.
  f.Command1.move(2700, 600, 1200, 420);
  QApplication::processEvents();
  EXPECT_EQ(window->size(), grown);
}

// QFontInfo reports the family actually matched, so a non-empty family means the requested name
// resolved to some installed font.
TEST_F(Binding, FontsMapToAnInstalledFamily) {
  for (QWidget* w : {window->widgetFor(&f.Text1), window->widgetFor(&f.Label1)}) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_FALSE(QFontInfo(w->font()).family().isEmpty());
    EXPECT_EQ(w->font().pixelSize(), 13);  // 9.75 pt at 96 ppi
  }
  EXPECT_TRUE(QFontInfo(window->widgetFor(&f.Label1)->font()).bold());
}

// Each model setter shows in the widget at once, before any event processing. setText raises
// Change itself, and the widget's update must not raise it again.
TEST_F(Binding, ModelChangesReachTheWidgetWithoutEcho) {
  int changes = 0;
  f.Text1.Change.connect([&] { ++changes; });
  f.Text1.setText("BK7");
  EXPECT_EQ(widget<QLineEdit>(f.Text1)->text(), "BK7");
  EXPECT_EQ(changes, 1);  // the program's own Change, not a second one from the widget
  f.Label1.setCaption("Obj Dist");
  EXPECT_EQ(widget<QLabel>(f.Label1)->text(), "Obj Dist");
  f.Text1.setEnabled(false);
  EXPECT_FALSE(widget<QLineEdit>(f.Text1)->isEnabled());
  f.Text1.setVisible(false);
  EXPECT_FALSE(widget<QLineEdit>(f.Text1)->isVisible());
  f.Text1.setLocked(true);
  EXPECT_TRUE(widget<QLineEdit>(f.Text1)->isReadOnly());
  // 3000, 600, 1500 and 420 twips divided by 15 are 200, 40, 100 and 28 pixels.
  f.Command1.move(3000, 600, 1500, 420);
  EXPECT_EQ(window->widgetFor(&f.Command1)->geometry(), QRect(200, 40, 100, 28));
  // List index 1 is the second item added in SmallForm.
  f.Combo1.setListIndex(1);
  EXPECT_EQ(widget<QComboBox>(f.Combo1)->currentText(), " 587.6 Helium d");
}

// Each key goes through KeyPress before it reaches the box, and setting the key to 0 drops it, so
// "2x5" leaves "25".
TEST_F(Binding, TypingRaisesChangeAndKeyPressMayDiscardAKey) {
  std::vector<QString> seen;
  f.Text1.Change.connect([&] { seen.push_back(f.Text1.text()); });
  f.Text1.KeyPress.connect([](int16_t& key) {
    if (key == 'x') key = 0;
  });
  QLineEdit* edit = widget<QLineEdit>(f.Text1);
  edit->setFocus();
  QTest::keyClicks(edit, "2x5");
  EXPECT_EQ(f.Text1.text(), "25");
  EXPECT_EQ(edit->text(), "25");
  // Change fires once per accepted key, with the model already holding the new text, and not at
  // all for the dropped x.
  EXPECT_EQ(seen, (std::vector<QString>{"2", "25"}));
}

// A locked box is read-only in the widget, so typed keys change neither the widget nor the model.
TEST_F(Binding, LockedBoxKeepsTheModelText) {
  f.Text1.setText("keep");
  f.Text1.setLocked(true);
  QTest::keyClicks(widget<QLineEdit>(f.Text1), "zz");
  EXPECT_EQ(f.Text1.text(), "keep");
}

TEST_F(Binding, ButtonsCombosAndMenusRaiseClick) {
  int button = 0, combo = 0, save = 0, exitClicks = 0, fileOpened = 0;
  f.Command1.Click.connect([&] { ++button; });
  f.Combo1.Click.connect([&] { ++combo; });
  f.MenuFileSave.Click.connect([&] { ++save; });
  f.MenuFileExit.Click.connect([&] { ++exitClicks; });
  f.MenuFile.Click.connect([&] { ++fileOpened; f.MenuFileSave.setEnabled(true); });
  QTest::mouseClick(widget<QPushButton>(f.Command1), Qt::LeftButton);
  EXPECT_EQ(button, 1);
  // Emitting activated directly acts as a choice of item 0 without opening the list; the combo's
  // text becomes that item and Click is raised.
  emit widget<QComboBox>(f.Combo1)->activated(0);
  EXPECT_EQ(combo, 1);
  EXPECT_EQ(f.Combo1.text(), " 486.1 Hydrogen F");

  QMenu* file = window->menuFor(&f.MenuFile);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->title(), "&File      ");
  EXPECT_FALSE(window->actionFor(&f.MenuFileSave)->isEnabled());
  emit file->aboutToShow();  // opening the menu runs its Click, which enables Save
  EXPECT_EQ(fileOpened, 1);
  EXPECT_TRUE(window->actionFor(&f.MenuFileSave)->isEnabled());
  EXPECT_EQ(window->shortcutFor(&f.MenuFileSave), QKeySequence("Ctrl+S"));
  // The action's text carries the shortcut after a tab, while shortcutFor returns it as a key
  // sequence.
  EXPECT_EQ(window->actionFor(&f.MenuFileSave)->text(), "&Save\tCtrl+S");
  window->actionFor(&f.MenuFileSave)->trigger();
  EXPECT_EQ(save, 1);
  EXPECT_TRUE(window->actionFor(&f.MenuFileDiv)->isSeparator());
  f.MenuFileExit.setChecked(true);
  EXPECT_TRUE(window->actionFor(&f.MenuFileExit)->isChecked());
}

// A handler that fails shows its error through Dialogs, and the window goes on working: the
// program's run-time errors with their number and text, a fault of the program as such.
TEST_F(Binding, AnErrorLeavingAHandlerIsShownAndTheWindowGoesOn) {
  int clicks = 0;
  f.Command1.Click.connect([&] {
    // Only the first click fails, so the second click shows whether the button still works after
    // the error.
    if (++clicks == 1) CDbl(Value::null());  // run-time error 94
  });
  // An exception that is not a run-time error is reported as an internal error, followed by its
  // what() text.
  f.MenuFileExit.Click.connect([] { throw std::out_of_range("control array element does not exist: TextD(24)"); });
  QTest::mouseClick(widget<QPushButton>(f.Command1), Qt::LeftButton);
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_EQ(dialogs.messages()[0], "Run-time error '94':\r\n\r\nInvalid use of Null");
  EXPECT_EQ(dialogs.calls()[0].flags, vbOKOnly | vbCritical);

  window->actionFor(&f.MenuFileExit)->trigger();
  ASSERT_EQ(dialogs.messages().size(), 2);
  EXPECT_EQ(dialogs.messages()[1],
            "Velmora met an internal error and did not finish the last action:\r\n\r\n"
            "control array element does not exist: TextD(24)");

  // The window still takes the user's actions.
  QTest::mouseClick(widget<QPushButton>(f.Command1), Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  // keyClicks sends the events straight to the line edit, so no focus is needed.
  QTest::keyClicks(widget<QLineEdit>(f.Text1), "ok");
  EXPECT_EQ(f.Text1.text(), "ok");
  EXPECT_EQ(dialogs.messages().size(), 2);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(Binding, PictureBoxShowsItsCanvasAndSendsTheMouseInUserUnits) {
  f.canvas.setBackColor(vm::vbBlack);
  ASSERT_TRUE(f.canvas.Scale(-1.5, 1, 1.5, -1));  // 300 x 200 pixels: 100 pixels a unit
  f.canvas.setDrawWidth(3);
  // With 100 pixels a unit and y growing upward, the line y = 0 lies on pixel row 100 from x 50 to
  // 250, and DrawWidth 3 makes it cover that row.
  f.canvas.Line(-1, 0, 1, 0, vm::RGB(255, 255, 0));
  QApplication::processEvents();
  const QImage shot = window->widgetFor(&f.Plot)->grab().toImage();
  EXPECT_EQ(shot.pixelColor(150, 100), QColor(255, 255, 0));
  // Pixel row 50 is y = 0.5, above the line, so it has the black back colour.
  EXPECT_EQ(shot.pixelColor(150, 50), QColor(0, 0, 0));

  std::vector<std::tuple<int, int, float, float>> downs;
  f.Plot.MouseDown.connect([&](int16_t b, int16_t s, float x, float y) { downs.emplace_back(b, s, x, y); });
  int ups = 0;
  f.Plot.MouseUp.connect([&](int16_t, int16_t, float, float) { ++ups; });
  // Pixel 250, 50 maps to x = -1.5 + 250 / 100 = 1.0 and y = 1 - 50 / 100 = 0.5; the button and
  // Shift arrive as the program's constants.
  QTest::mouseClick(window->widgetFor(&f.Plot), Qt::RightButton, Qt::ShiftModifier, QPoint(250, 50));
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(std::get<0>(downs[0]), vbRightButton);
  EXPECT_EQ(std::get<1>(downs[0]), vbShiftMask);
  EXPECT_NEAR(std::get<2>(downs[0]), 1.0, 1e-6);
  EXPECT_NEAR(std::get<3>(downs[0]), 0.5, 1e-6);
  EXPECT_EQ(ups, 1);
}

// The view's model reads the records through Data1: three rows, with column heads from setColumns.
TEST_F(Binding, GridShowsTheRecordsAndFollowsTheCurrentRow) {
  auto* view = widget<QTableView>(f.Grid1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->model()->rowCount(), 3);
  EXPECT_EQ(view->model()->headerData(2, Qt::Horizontal).toString(), "Type");
  EXPECT_EQ(view->model()->index(1, 2).data().toString(), "Sphere");
  // A number format on column 3 changes how the model shows the value, so 20 reads "20.000".
  f.Grid1.column(3).setNumberFormat("0.000");
  EXPECT_EQ(view->model()->index(1, 3).data().toString(), "20.000");
  f.Grid1.setRow(2);
  EXPECT_EQ(view->currentIndex().row(), 2);
  std::vector<int> lastRows;
  // Connected after setRow, so only the user's change is recorded; its first argument is the row
  // left behind, 2.
  f.Grid1.RowColChange.connect([&](int lastRow, int) { lastRows.push_back(lastRow); });
  view->setCurrentIndex(view->model()->index(0, 3));  // the user clicks a cell
  EXPECT_EQ(f.Grid1.row(), 0);
  EXPECT_EQ(f.Grid1.col(), 3);
  EXPECT_EQ(lastRows, std::vector<int>{2});
  // The user types into the cell and leaves it: Change, then the record holds the value.
  int changes = 0;
  f.Grid1.Change.connect([&] { ++changes; });
  // setData acts as typing into cell 0,3 and leaving it: one Change, and 12.5 written to the
  // record of surface 1.
  EXPECT_TRUE(view->model()->setData(view->model()->index(0, 3), "12.5"));
  EXPECT_EQ(changes, 1);
  EXPECT_DOUBLE_EQ(db->scalar("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 1").number(), 12.5);
}

// Leaves two PNG files in the output folder for a person to look at: the whole window at 640
// pixels wide, and the open File menu.
TEST_F(Binding, WindowPictureIsSaved) {
  f.Text1.setText("BK7");
  f.canvas.setBackColor(vm::vbWhite);
  f.canvas.Scale(-1.5, 1, 1.5, -1);
  f.canvas.Circle(0, 0, 0.8, vm::RGB(0, 172, 144));
  window->resize(640, 480);
  QApplication::processEvents();
  const QImage shot = window->grab().toImage();
  EXPECT_TRUE(shot.save(test::outputDir() + "/gui_small_form.png"));
  EXPECT_EQ(shot.width(), 640);
  QMenu* file = window->menuFor(&f.MenuFile);
  // popup opens the menu as its own window, so it is grabbed on its own; hiding it afterwards
  // keeps the popup from staying open past the test.
  file->popup(QPoint(0, 20));
  QApplication::processEvents();
  EXPECT_TRUE(file->grab().save(test::outputDir() + "/gui_small_form_file_menu.png"));
  file->hide();
}

}  // namespace

namespace {
// The form's MouseMove gives pointer positions in twips: 400, 350 pixels become 6000, 5250.
TEST_F(Binding, PointerOverTheFormRaisesFormMouseMoveInTwips) {
  std::vector<std::pair<float, float>> moves;
  f.MouseMove.connect([&](int16_t, int16_t, float x, float y) { moves.emplace_back(x, y); });
  QTest::mouseMove(window->clientArea(), QPoint(400, 350));
  // The last event is read, since moving the pointer may raise more than one.
  ASSERT_FALSE(moves.empty());
  EXPECT_FLOAT_EQ(moves.back().first, 6000);
  EXPECT_FLOAT_EQ(moves.back().second, 5250);
}
}  // namespace

namespace {
// Grid mouse events measure from the grid widget's corner, not from the viewport below the column
// heads. The click is therefore mapped to grid coordinates and multiplied by 15 twips a pixel.
TEST_F(Binding, MouseOnTheGridIsInTwipsFromTheGridsCorner) {
  std::vector<std::tuple<int, float, float>> downs;
  f.Grid1.MouseDown.connect([&](int16_t b, int16_t, float x, float y) { downs.emplace_back(b, x, y); });
  auto* view = widget<QTableView>(f.Grid1);
  const QPoint inViewport(30, 20);
  QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, inViewport);
  ASSERT_EQ(downs.size(), 1u);
  const QPoint inGrid = view->viewport()->mapTo(view, inViewport);
  EXPECT_EQ(std::get<0>(downs[0]), vbRightButton);
  EXPECT_FLOAT_EQ(std::get<1>(downs[0]), inGrid.x() * 15.0f);
  EXPECT_FLOAT_EQ(std::get<2>(downs[0]), inGrid.y() * 15.0f);
  EXPECT_GT(inGrid.y(), inViewport.y());  // below the column heads
}
}  // namespace

namespace {
// Validate setting cancel to a nonzero value refuses the move: the focus returns to Text1,
// LostFocus is not raised, and Text1 stays the form's active control.
TEST_F(Binding, ValidateThatCancelsKeepsTheFocus) {
  // Qt delivers focus events only to an active window, so the window is activated before the focus
  // is moved.
  window->activateWindow();
  QApplication::processEvents();
  int validates = 0, lostFocus = 0;
  f.Text1.Validate.connect([&](int16_t& cancel) { ++validates; cancel = -1; });
  f.Text1.LostFocus.connect([&] { ++lostFocus; });
  window->widgetFor(&f.Text1)->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(f.activeControl(), &f.Text1);
  window->widgetFor(&f.Combo1)->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(validates, 1);
  EXPECT_EQ(lostFocus, 0);
  EXPECT_EQ(f.activeControl(), &f.Text1);
  EXPECT_TRUE(window->widgetFor(&f.Text1)->hasFocus());
}
}  // namespace

namespace {
// Ctrl+S raises the File menu's Click before the item's own, so a menu Click that enables Save
// still lets the shortcut run Save.
TEST_F(Binding, ShortcutOpensTheMenuFirstSoItsClickMayEnableTheItem) {
  std::vector<QString> order;
  f.MenuFile.Click.connect([&] {
    order.push_back("MenuFile");
    f.MenuFileSave.setEnabled(true);  // as a menu's Click readies its items
  });
  f.MenuFileSave.Click.connect([&] { order.push_back("MenuFileSave"); });
  ASSERT_FALSE(f.MenuFileSave.enabled());
  window->activateWindow();
  QApplication::processEvents();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(order, (std::vector<QString>{"MenuFile", "MenuFileSave"}));
  // A menu whose Click leaves the item disabled: nothing runs.
  f.MenuFile.Click.connect([&] { f.MenuFileSave.setEnabled(false); });
  order.clear();
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(order, (std::vector<QString>{"MenuFile"}));
}
}  // namespace

namespace {
// Typing into a grid cell as a user does, key by key on the real view: the cell is stored when
// the user leaves it (Tab, a click on another cell) or presses Enter; Esc gives the old value back.
enum class Open { FirstKey, F2, DoubleClick };
// Enter, Tab and a click on another cell store the typed text, while Esc drops it.
enum class Leave { Enter, Tab, ClickOtherCell, Esc };

// One typing scenario: the keys typed into the Diameter of surface 2 (20 from SetUp), how the
// editor opens and is left, and the value the record must then hold.
struct TypingCase {
  const char* name;
  const char* keys;
  Open open;
  Leave leave;
  double stored;
};

// Makes gtest print a case by its name field instead of its raw bytes.
void PrintTo(const TypingCase& c, std::ostream* os) { *os << c.name; }

// Runs each TypingCase on the Binding fixture, so every case starts from a fresh database and
// window.
class GridTyping : public Binding, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(GridTyping, KeysReachTheCellAndLeavingItStoresThem) {
  const TypingCase& c = GetParam();
  window->activateWindow();
  auto* view = widget<QTableView>(f.Grid1);
  view->setFocus();
  // Row 1, column 3 is the Diameter of surface 2.
  const QModelIndex cell = view->model()->index(1, 3);
  view->setCurrentIndex(cell);
  QApplication::processEvents();
  int changes = 0;
  f.Grid1.Change.connect([&] { ++changes; });
  if (c.open == Open::F2) QTest::keyClick(view, Qt::Key_F2);
  // A first click makes the cell current under the pointer before the double click opens its
  // editor.
  if (c.open == Open::DoubleClick) {
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
  }
  // Keys go to whatever has the focus, since opening the editor moves the focus from the view to
  // the editor.
  for (const char* k = c.keys; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  EXPECT_EQ(changes, static_cast<int>(strlen(c.keys)));  // one Change per key, as typed
  EXPECT_EQ(f.Grid1.text(), c.keys);
  switch (c.leave) {
    case Leave::Enter: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); break;
    case Leave::Tab: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); break;
    case Leave::Esc: QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); break;
    case Leave::ClickOtherCell:
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 2)).center());
      break;
  }
  QApplication::processEvents();
  // EscKeepsOld expects 20, the value SetUp stored.
  EXPECT_DOUBLE_EQ(db->scalar("SELECT Diameter FROM [Rx Detail Temp] WHERE Surf = 2").number(), c.stored);
  EXPECT_FALSE(f.Grid1.editing());
  // No number format is set in this test, so the cell shows plain QString::number text: "21.5",
  // "-0.25", "7.125" or "20".
  EXPECT_EQ(view->model()->index(1, 3).data().toString(), QString::number(c.stored));
}

// The lambda names each instance after its case, for example
// Keys/GridTyping.KeysReachTheCellAndLeavingItStoresThem/Decimal.
INSTANTIATE_TEST_SUITE_P(
    Keys, GridTyping,
    ::testing::Values(TypingCase{"Decimal", "21.5", Open::FirstKey, Leave::Enter, 21.5},
                      TypingCase{"Negative", "-0.25", Open::FirstKey, Leave::Tab, -0.25},
                      TypingCase{"ClickAway", "7.125", Open::FirstKey, Leave::ClickOtherCell, 7.125},
                      TypingCase{"AfterF2", "21.5", Open::F2, Leave::Enter, 21.5},
                      TypingCase{"AfterDoubleClick", "21.5", Open::DoubleClick, Leave::Enter, 21.5},
                      TypingCase{"EscKeepsOld", "21.5", Open::FirstKey, Leave::Esc, 20}),
    [](const auto& info) { return std::string(info.param.name); });

// The grid's KeyPress may rewrite a key: lowercase letters lose 32, so 'i' (105) becomes 'I' (73).
// The editor opened by the first key then holds "IRIS", which Enter stores as the Type of surface
// 1.
TEST_F(Binding, KeyPressMayChangeWhatIsTypedIntoACell) {
  f.Grid1.KeyPress.connect([](int16_t& key) {
    if (key >= 'a' && key <= 'z') key = static_cast<int16_t>(key - 32);
  });
  window->activateWindow();
  auto* view = widget<QTableView>(f.Grid1);
  view->setFocus();
  view->setCurrentIndex(view->model()->index(0, 2));
  QApplication::processEvents();
  for (const char* k = "iris"; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "IRIS");
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(db->scalar("SELECT Type FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "IRIS");
}
}  // namespace
