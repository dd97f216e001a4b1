// A menu command's shortcut in the real window, offscreen, pressed with the keyboard in a box the
// user clicked into: the command runs wherever the focus is, and the box never acts on the key
// itself (a text box's own undo, cut, copy or paste of Ctrl+Z, X, C, V). A disabled command's key
// does nothing at all. First every shortcut of the main window's menus on a small form with a
// box of every kind, then the main window's own boxes, with the effects on screen and in the
// files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <deque>

#include "app/main_form.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "gui/error_barrier.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/forms/menu_table.h"
#include "platform/scripted_dialogs.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

// The text a box shows, whatever its kind.
QString TextOf(QWidget* w) {
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
  if (auto* line = qobject_cast<QLineEdit*>(w)) return line->text();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) return plain->toPlainText();
  return {};
}

void PressKey(const QKeySequence& key) {
  QTest::keyClick(QApplication::focusWidget(), key[0].key(), key[0].keyboardModifiers());
  QApplication::processEvents();
  QApplication::processEvents();
}

// --- every shortcut of the main window's menus, from a box of every kind ---------------------

// A form with a box of every kind the main window has (a text box, a multi-line one, an editable
// combo box, a data grid) and one menu holding a command for every shortcut of the main
// window's menus, disabled where the main window's table disables it at design. Each command
// notes its shortcut in `ran`.
struct KeysForm : forms::Form {
  KeysForm() : Form("KeysForm") {
    move(0, 0, 9000, 6000);
    Text1.move(120, 120, 2000, 360);
    Memo1.setMultiLine(true);
    Memo1.move(120, 600, 2000, 900);
    Combo1.move(120, 1700, 2000, 360);
    Combo1.addItem("in");
    Combo1.addItem("mm");
    Grid1.move(2400, 120, 4000, 2400);
    MenuKeys.setCaption("&Keys");
    for (const forms::CommandRow<MainForm>& row : MainForm::menuRows()) {
      if (*row.shortcut == 0) continue;
      forms::MenuItem& item = commands.emplace_back(this, QStringLiteral("Command%1").arg(commands.size()));
      item.setCaption(QString::fromUtf8(row.caption));
      item.setShortcut(QString::fromLatin1(row.shortcut));
      item.setEnabled((row.design & forms::kDisabled) == 0);
      MenuKeys.addItem(&item);
      item.Click.connect([this, &item] { ran.push_back(item.shortcut()); });
    }
  }
  forms::TextBox Text1{this, "Text1"};
  forms::TextBox Memo1{this, "Memo1"};
  forms::ComboBox Combo1{this, "Combo1"};
  forms::DataControl Data1{this, "Data1"};
  forms::DataGrid Grid1{this, "Grid1"};
  forms::MenuItem MenuKeys{this, "MenuKeys"};
  std::deque<forms::MenuItem> commands;
  std::vector<QString> ran;
};

enum class Box { Text, MultiLine, Combo, Grid, GridCell };

struct BoxCase {
  const char* name;
  Box box;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class MenuKeysInEveryKindOfBox : public ::testing::TestWithParam<BoxCase> {
 protected:
  void SetUp() override {
    db = db::Database::open(dir.file("g.tvl"), true);
    db->executeScript(
        "CREATE TABLE [Surfaces] (Surf INTEGER, Type TEXT, Diameter REAL);"
        "INSERT INTO [Surfaces] VALUES (1,'Flat',10),(2,'Sphere',20);");
    f.Data1.setDatabase(db.get());
    f.Data1.setRecordSource("Select * from [Surfaces] order by Surf");
    f.Grid1.setDataSource(&f.Data1);
    f.Grid1.setColumns({{"Surf", {}}, {"Type", {}}, {"Diameter", {}}});
    f.Data1.refresh();
    window = std::make_unique<gui::FormWindow>(f, barrier);
    window->show();
    window->activateWindow();
    QApplication::processEvents();
  }
  // The box clicked into as a user does; in a text box "abc" typed (the box's own undo would
  // take it back) and everything selected (its cut or copy would take it).
  void clickIntoBox(Box box) {
    auto* view = qobject_cast<QTableView*>(window->widgetFor(&f.Grid1));
    QWidget* w = nullptr;
    switch (box) {
      case Box::Text: w = window->widgetFor(&f.Text1); break;
      case Box::MultiLine: w = qobject_cast<QPlainTextEdit*>(window->widgetFor(&f.Memo1))->viewport(); break;
      case Box::Combo: w = qobject_cast<QComboBox*>(window->widgetFor(&f.Combo1))->lineEdit(); break;
      case Box::Grid:
      case Box::GridCell:
        test::ClickCell(view, 1, 1);
        if (box == Box::Grid) return;
        QTest::keyClick(view, Qt::Key_F2);
        break;
    }
    if (w) QTest::mouseClick(w, Qt::LeftButton);
    QApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_End);
    QTest::keyClick(focus, Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClicks(focus, "abc");
    QTest::keyClick(focus, Qt::Key_Home);
    QTest::keyClick(focus, Qt::Key_End, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_EQ(TextOf(focus), "abc");
  }

  test::TempFolder dir;
  std::unique_ptr<db::Database> db;
  ScriptedDialogs dialogs;
  gui::ErrorBarrier barrier{dialogs};
  KeysForm f;
  std::unique_ptr<gui::FormWindow> window;
};

TEST_P(MenuKeysInEveryKindOfBox, EachShortcutRunsItsCommandAndTheBoxKeepsItsText) {
  const Box box = GetParam().box;
  ASSERT_EQ(f.commands.size(), 20u);  // the main window's shortcuts
  for (const forms::MenuItem& command : f.commands) {
    SCOPED_TRACE(command.shortcut().toStdString());
    clickIntoBox(box);
    if (HasFatalFailure()) return;
    QWidget* focus = QApplication::focusWidget();
    const QString text = TextOf(focus);
    QApplication::clipboard()->setText("zz");
    f.ran.clear();
    PressKey(QKeySequence(command.shortcut()));
    // A disabled command's key does nothing at all.
    EXPECT_EQ(f.ran, command.enabled() ? std::vector<QString>{command.shortcut()} : std::vector<QString>{});
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_EQ(TextOf(focus), text);
    EXPECT_EQ(QApplication::clipboard()->text(), "zz");
    if (box == Box::GridCell) QTest::keyClick(focus, Qt::Key_Escape);  // the cell as it was
    QApplication::processEvents();
  }
  // Nothing reached the grid's rows.
  EXPECT_EQ(test::DumpTable(*db, "Surfaces"), (QStringList{"1|Flat|10", "2|Sphere|20"}));
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Boxes, MenuKeysInEveryKindOfBox,
                         ::testing::Values(BoxCase{"TextBox", Box::Text}, BoxCase{"MultiLineTextBox", Box::MultiLine},
                                           BoxCase{"ComboBox", Box::Combo}, BoxCase{"Grid", Box::Grid},
                                           BoxCase{"GridCellEditor", Box::GridCell}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the main window ------------------------------------------------------------------------

// LA1509: R 51.5 mm N-BK7, 3.6 mm thick, flat back; its list row places surface 1 at Xo = -50.44.
const QString kLens = "LA1509 Plano-Convex";
constexpr double kThickness = 3.6;
constexpr int kDistance = 5;  // the surface grid's distance column
const QString kCopy = "LA1509 Centred";

enum class MainBox { ObjAngle, ObjMedium, Units, DesignNm, SurfaceGrid, SurfaceCell, List, ListCell };

struct MainBoxCase {
  const char* name;
  MainBox box;
};

void PrintTo(const MainBoxCase& c, std::ostream* os) { *os << c.name; }

class MenuKeysInMainWindowBoxes : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, true);
    state.settings.SuppressHints = -1;
  }
  QLineEdit* line(forms::Control& c) {
    QWidget* w = window->widgetFor(&c);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return qobject_cast<QLineEdit*>(w);
  }
  // Clicks into the box as a user does (a cell of a grid and F2 for its editor); surface 2 is
  // the current surface before. Returns the widget that has the focus then.
  QWidget* clickInto(MainBox box) {
    test::ClickCell(grid, 1, kDistance);
    switch (box) {
      case MainBox::ObjAngle: QTest::mouseClick(line(form->TextObjectAngle), Qt::LeftButton); break;
      case MainBox::ObjMedium: QTest::mouseClick(line(form->TextObjectMedium), Qt::LeftButton); break;
      case MainBox::Units: QTest::mouseClick(line(form->TextUnits), Qt::LeftButton); break;
      case MainBox::DesignNm: QTest::mouseClick(line(form->ComboDesignNM), Qt::LeftButton); break;
      case MainBox::SurfaceGrid: break;
      case MainBox::SurfaceCell: key(Qt::Key_F2); break;
      case MainBox::List:
      case MainBox::ListCell:
        test::ClickCell(list, listRowOf(kLens), 2);
        if (box == MainBox::ListCell) key(Qt::Key_F2);
        break;
    }
    QApplication::processEvents();
    return QApplication::focusWidget();
  }
  void ctrl(Qt::Key k) { PressKey(QKeySequence(QKeyCombination(Qt::ControlModifier, k))); }
  Value rx(const QString& field, const QString& name) {
    return state.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {name});
  }
  Value working(const char* field, int surf) {
    return state.app.ProgramDb->scalar(
        QStringLiteral("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(field), {surf});
  }
  double listedXo() { return form->GridListing.column(10).value().number(); }
};

class MenuKeysFromEachMainBox : public MenuKeysInMainWindowBoxes,
                                public ::testing::WithParamInterface<MainBoxCase> {};

// Ctrl+V, Edit > Move > Vertex of Current Surf to Center, then Ctrl+C, File > Save As, from each
// box. Used to paste into a box, and to copy its text, instead.
TEST_P(MenuKeysFromEachMainBox, CtrlVCentresTheVertexAndCtrlCSavesACopy) {
  QPointer<QWidget> focus = clickInto(GetParam().box);
  ASSERT_NE(focus, nullptr);
  const int surf = form->TextSurf.text().toInt();
  ASSERT_TRUE(surf == 1 || surf == 2) << form->TextSurf.text().toStdString();
  const double xo = listedXo();
  ASSERT_NEAR(xo, -50.44, 1e-9);
  // Surface 1 lies at Xo, surface 2 the lens's thickness behind it: centring the current one
  // moves the origin by as much back.
  const double centred = xo - (xo + (surf == 2 ? kThickness : 0));
  const QString text = TextOf(focus);
  QApplication::clipboard()->setText("7");

  ctrl(Qt::Key_V);
  EXPECT_NEAR(listedXo(), centred, 1e-9);
  EXPECT_NEAR(rx("Xo", kLens).number(), centred, 1e-9);
  EXPECT_NEAR(state.drawing.VertexX[static_cast<size_t>(surf)], 0, 1e-9);
  if (focus) {
    EXPECT_EQ(TextOf(focus), text);
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "7");
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();

  focus = clickInto(GetParam().box);
  ASSERT_NE(focus, nullptr);
  const QString textNow = TextOf(focus);
  dialogs.queueInputBox(kCopy);
  ctrl(Qt::Key_C);
  const auto asked = dialogs.calls(ScriptedDialogs::Kind::InputBox);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].prompt, "Enter a new name for a copy of 'LA1509 Plano-Convex'.");
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(state.catalogue.CurRxName, kCopy);
  EXPECT_NEAR(rx("Xo", kCopy).number(), centred, 1e-9);
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {kCopy}).number(), 2);
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT [XDist] FROM [Rx Detail] WHERE RxName = ? AND Surf = 2", {kCopy}).number(),
            kThickness);
  if (focus) {
    EXPECT_EQ(TextOf(focus), textNow);
  }
  EXPECT_EQ(QApplication::clipboard()->text(), "7");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MenuKeysFromEachMainBox,
    ::testing::Values(MainBoxCase{"ObjAngle", MainBox::ObjAngle}, MainBoxCase{"ObjMedium", MainBox::ObjMedium},
                      MainBoxCase{"Units", MainBox::Units}, MainBoxCase{"DesignNm", MainBox::DesignNm},
                      MainBoxCase{"SurfaceGrid", MainBox::SurfaceGrid}, MainBoxCase{"SurfaceCell", MainBox::SurfaceCell},
                      MainBoxCase{"List", MainBox::List}, MainBoxCase{"ListCell", MainBox::ListCell}),
    [](const auto& info) { return std::string(info.param.name); });

// A distance typed into the surface grid, then "in" typed into the units box (the lengths
// relabelled): Ctrl+Z there is Edit > Undo, which takes the working copy back to the stored
// surfaces; the box keeps what was typed. Used to undo the typing in the box instead.
TEST_F(MenuKeysInMainWindowBoxes, CtrlZInTheUnitsBoxUndoesTheEditOfTheSurfaces) {
  test::ClickCell(grid, 1, kDistance);
  keys("5");
  key(Qt::Key_Return);
  ASSERT_EQ(working("XDist", 2).number(), 5);
  ASSERT_TRUE(window->actionFor(&form->MenuFileSave)->isEnabled());
  QLineEdit* units = line(form->TextUnits);
  QTest::mouseClick(units, Qt::LeftButton);
  key(Qt::Key_End);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
  keys("in");
  ASSERT_EQ(units->text(), "in");

  ctrl(Qt::Key_Z);
  EXPECT_EQ(working("XDist", 2).number(), kThickness);
  EXPECT_EQ(grid->model()->index(1, kDistance).data().toString().toDouble(), kThickness);
  EXPECT_FALSE(window->actionFor(&form->MenuFileSave)->isEnabled());
  EXPECT_EQ(units->text(), "in");
  EXPECT_TRUE(form->TextUnits.hasFocus());
  // Leaving the box relabels the lengths as typed.
  key(Qt::Key_Tab);
  EXPECT_EQ(rx("Units", kLens).toString(), "in");
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT [XDist] FROM [Rx Detail] WHERE RxName = ? AND Surf = 2", {kLens}).number(),
            kThickness);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

// The keys of commands that are disabled: Ctrl+X (XY Plot > X-axis > AutoScale, the XY Plot menu
// off on the lens view) and Ctrl+U (File > Unlock Library, off while the library is unlocked) do
// nothing, and the box keeps its text: they used to cut it, and to delete the whole line.
TEST_F(MenuKeysInMainWindowBoxes, ADisabledCommandsKeyLeavesTheBoxAsItWas) {
  ASSERT_FALSE(window->menuFor(&form->MenuPlot)->menuAction()->isEnabled());
  const QStringList rxBefore = test::DumpTable(*state.app.ProgramDb, "Rx");
  const QStringList workingBefore = test::DumpTable(*state.app.ProgramDb, "Rx Detail Temp");
  for (forms::Control* c : std::initializer_list<forms::Control*>{&form->TextObjectAngle, &form->TextUnits}) {
    SCOPED_TRACE(c->name().toStdString());
    QLineEdit* box = line(*c);
    QTest::mouseClick(box, Qt::LeftButton);
    key(Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    const QString text = box->text();
    ASSERT_FALSE(text.isEmpty());
    ASSERT_EQ(box->selectedText(), text);
    QApplication::clipboard()->setText("7");
    for (Qt::Key k : {Qt::Key_X, Qt::Key_U}) {
      ctrl(k);
      EXPECT_EQ(box->text(), text);
      EXPECT_EQ(QApplication::clipboard()->text(), "7");
    }
    EXPECT_TRUE(form->MenuPlotXScale.checked());
  }
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx"), rxBefore);
  EXPECT_EQ(test::DumpTable(*state.app.ProgramDb, "Rx Detail Temp"), workingBefore);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm
