// An error that leaves a handler, whatever the kind of control the user worked: every way the
// user's input reaches the models goes through the error barrier, which shows the error, and
// the window goes on taking the user's actions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <functional>

#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/db/database.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/temp_folder.h"

using namespace vm;
using namespace vm::forms;

namespace {

// One control of each kind the user can work.
struct EveryKindForm : Form {
  // Each control gets its own place on the form, so a click aimed at one of them lands on no
  // other.
  EveryKindForm() : Form("EveryKindForm") {
    move(0, 0, 12000, 7500);
    Text1.move(120, 120, 2000, 360);
    Notes.setMultiLine(true);
    Notes.move(120, 600, 2000, 720);
    Label1.move(2400, 120, 2000, 300);
    Label1.setCaption("Obj Medium");
    Combo1.move(2400, 600, 2400, 360);
    Combo1.addItem(" 486.1 Hydrogen F", 5);
    Combo1.addItem(" 587.6 Helium d", 7);
    Command1.move(5000, 120, 1200, 420);
    Command1.setCaption("&Plot");
    Check1.move(5000, 600, 1800, 300);
    Check1.setCaption("Fan");
    Plot.move(120, 1500, 3000, 2000);
    Plot.setCanvas(&canvas);
    Flex1.move(3300, 1500, 2400, 900);
    Flex1.setRows(2);
    Flex1.setCols(2);
    for (int k = 0; k < 2; ++k) {
      Flex1.setColWidth(k, 1200);
      Flex1.setRowHeight(k, 300);
    }
    Grid1.move(6000, 1500, 5500, 2400);
    MenuFile.setCaption("&File");
    MenuFileExit.setCaption("E&xit");
    // Exit is put under File, so the window has a menu for File and an action for Exit, which the
    // menu cases reach through menuFor and actionFor.
    MenuFile.addItem(&MenuFileExit);
  }
  Canvas canvas;
  TextBox Text1{this, "Text1"};
  TextBox Notes{this, "Notes"};
  Label Label1{this, "Label1"};
  ComboBox Combo1{this, "Combo1"};
  CommandButton Command1{this, "Command1"};
  CheckBox Check1{this, "Check1"};
  PictureBox Plot{this, "Plot"};
  FlexGrid Flex1{this, "Flex1"};
  DataControl Data1{this, "Data1"};
  DataGrid Grid1{this, "Grid1"};
  Timer Timer1{this, "Timer1"};
  MenuItem MenuFile{this, "MenuFile"};
  MenuItem MenuFileExit{this, "MenuFileExit"};
};

// A handler that fails the first time it runs, with run-time error 94.
struct FailOnce {
  // The count is shared, so every copy of this object that is captured in a lambda or connected to
  // a signal adds to the same number, which the test reads afterwards.
  std::shared_ptr<int> runs = std::make_shared<int>(0);
  void operator()() const {
    // The first run calls CDbl on Null, which raises run-time error 94; each later run does
    // nothing, so a handler that fires twice still shows a single error.
    if ((*runs)++ == 0) CDbl(Value::null());
  }
};

struct ErrorCase {
  const char* action;
  std::function<void(EveryKindForm&, const FailOnce&)> fail;  // connects the failing handler
  std::function<void(EveryKindForm&, gui::FormWindow&)> act;  // what the user does
};

QPoint cellCentre(QTableView* view, int row, int col) {
  // visualRect gives the cell in viewport coordinates, which is where the mouse clicks below are
  // sent.
  return view->visualRect(view->model()->index(row, col)).center();
}

QTableView* gridOf(EveryKindForm& f, gui::FormWindow& w) { return qobject_cast<QTableView*>(w.widgetFor(&f.Grid1)); }

const std::vector<ErrorCase>& Cases() {
  // Built once and kept, because the test walks the whole list in a loop.
  static const std::vector<ErrorCase> cases{
      {"typing into a text box", [](EveryKindForm& f, const FailOnce& fail) { f.Text1.Change.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClicks(w.widgetFor(&f.Text1), "5"); }},
      {"a key down in a text box",
       [](EveryKindForm& f, const FailOnce& fail) { f.Text1.KeyDown.connect([fail](int16_t&, int16_t) { fail(); }); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClick(w.widgetFor(&f.Text1), Qt::Key_Home); }},
      {"typing into a box of several lines",
       [](EveryKindForm& f, const FailOnce& fail) { f.Notes.Change.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClicks(w.widgetFor(&f.Notes), "5"); }},
      {"clicking a label", [](EveryKindForm& f, const FailOnce& fail) { f.Label1.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::mouseClick(w.widgetFor(&f.Label1), Qt::LeftButton); }},
      {"choosing from a combo box", [](EveryKindForm& f, const FailOnce& fail) { f.Combo1.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { emit qobject_cast<QComboBox*>(w.widgetFor(&f.Combo1))->activated(1); }},
      {"typing into a combo box", [](EveryKindForm& f, const FailOnce& fail) { f.Combo1.Change.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QTest::keyClicks(qobject_cast<QComboBox*>(w.widgetFor(&f.Combo1))->lineEdit(), "5");
       }},
      {"double-clicking a combo box", [](EveryKindForm& f, const FailOnce& fail) { f.Combo1.DblClick.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QTest::mouseDClick(qobject_cast<QComboBox*>(w.widgetFor(&f.Combo1))->lineEdit(), Qt::LeftButton);
       }},
      {"pressing a button", [](EveryKindForm& f, const FailOnce& fail) { f.Command1.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::mouseClick(w.widgetFor(&f.Command1), Qt::LeftButton); }},
      {"ticking a check box", [](EveryKindForm& f, const FailOnce& fail) { f.Check1.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClick(w.widgetFor(&f.Check1), Qt::Key_Space); }},
      {"pressing on a picture",
       [](EveryKindForm& f, const FailOnce& fail) {
         f.Plot.MouseDown.connect([fail](int16_t, int16_t, float, float) { fail(); });
       },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::mouseClick(w.widgetFor(&f.Plot), Qt::LeftButton); }},
      {"clicking a flex grid's cell", [](EveryKindForm& f, const FailOnce& fail) { f.Flex1.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         auto* view = qobject_cast<QAbstractScrollArea*>(w.widgetFor(&f.Flex1));
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(100, 30));
       }},
      {"typing into a grid's cell",
       [](EveryKindForm& f, const FailOnce& fail) {
         f.Grid1.KeyPress.connect([fail](int16_t& key) {
           // 13 is the key code of Enter; this case fails on any other key and the next case only
           // on Enter, so each of the two key paths is tested alone.
           if (key != 13) fail();
         });
       },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClick(gridOf(f, w), Qt::Key_5); }},
      {"Enter in a grid",
       [](EveryKindForm& f, const FailOnce& fail) {
         f.Grid1.KeyPress.connect([fail](int16_t& key) {
           if (key == 13) fail();
         });
       },
       [](EveryKindForm& f, gui::FormWindow& w) { QTest::keyClick(gridOf(f, w), Qt::Key_Return); }},
      {"moving to another cell of a grid",
       [](EveryKindForm& f, const FailOnce& fail) { f.Grid1.RowColChange.connect([fail](int, int) { fail(); }); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QTableView* view = gridOf(f, w);
         // The click goes to row 1, column 2 of the three rows the database holds.
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 2));
       }},
      {"double-clicking a grid's cell", [](EveryKindForm& f, const FailOnce& fail) { f.Grid1.DblClick.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QTableView* view = gridOf(f, w);
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 0, 0));
       }},
      {"clicking a grid's column head",
       [](EveryKindForm& f, const FailOnce& fail) { f.Grid1.HeadClick.connect([fail](int) { fail(); }); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QHeaderView* heads = gridOf(f, w)->horizontalHeader();
         // Five pixels into the head of column 1, at half the header's height.
         QTest::mouseClick(heads->viewport(), Qt::LeftButton, {},
                           QPoint(heads->sectionViewportPosition(1) + 5, heads->height() / 2));
       }},
      {"a timer's tick",
       [](EveryKindForm& f, const FailOnce& fail) {
         // The timer is turned off before fail(), because the error leaves the handler at fail()
         // and a line after it would not run; the wait below also watches for this change.
         f.Timer1.Tick.connect([&f, fail] {
           f.Timer1.setEnabled(false);
           fail();
         });
       },
       [](EveryKindForm& f, gui::FormWindow&) {
         f.Timer1.setInterval(1);
         f.Timer1.setEnabled(true);
         // qWaitFor keeps the event loop running until the timer has turned itself off or the wait
         // times out.
         EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Timer1.enabled(); }));
       }},
      {"opening a menu", [](EveryKindForm& f, const FailOnce& fail) { f.MenuFile.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) {
         QMenu* menu = w.menuFor(&f.MenuFile);
         // Showing the menu is what this case counts on to reach File's Click; the menu is hidden
         // at once so that no popup stays open.
         menu->popup(QPoint(0, 20));
         menu->hide();
       }},
      {"a menu command", [](EveryKindForm& f, const FailOnce& fail) { f.MenuFileExit.Click.connect(fail); },
       [](EveryKindForm& f, gui::FormWindow& w) { w.actionFor(&f.MenuFileExit)->trigger(); }},
      {"a key on the form itself",
       [](EveryKindForm& f, const FailOnce& fail) { f.KeyPress.connect([fail](int16_t&) { fail(); }); },
       [](EveryKindForm&, gui::FormWindow& w) { QTest::keyClick(&w, Qt::Key_A); }},
      {"closing the window",
       [](EveryKindForm& f, const FailOnce& fail) { f.Unload.connect([fail](int16_t&) { fail(); }); },
       [](EveryKindForm&, gui::FormWindow& w) { w.close(); }},
  };
  return cases;
}

TEST(ControlErrors, EveryKindShowsTheErrorOfItsHandlerAndTheWindowGoesOn) {
  // Each case builds its own database, dialogs, form and window, so nothing left by one case
  // carries over to the next.
  for (const ErrorCase& c : Cases()) {
    SCOPED_TRACE(c.action);
    test::TempFolder dir;
    auto db = db::Database::open(dir.file("g.tvl"), true);
    // Three rows and four columns give the grid cases the cells they click, up to row 1, column 2.
    db->executeScript(
        "CREATE TABLE [Rx Detail Temp] (RxName TEXT, Surf INTEGER, Type TEXT, Diameter REAL);"
        "INSERT INTO [Rx Detail Temp] VALUES ('A',1,'Flat',10),('A',2,'Sphere',20),('A',3,'Iris',5);");
    ScriptedDialogs dialogs;
    // The barrier reports errors through the scripted dialogs, whose messages() the checks below
    // read.
    gui::ErrorBarrier barrier{dialogs};
    EveryKindForm f;
    f.Data1.setDatabase(db.get());
    f.Data1.setRecordSource("Select * from [Rx Detail Temp] order by Surf");
    f.Grid1.setDataSource(&f.Data1);
    f.Grid1.setColumns({{"RxName", {}}, {"Surf", {}}, {"Type", {}}, {"Diameter", {}}});
    // The grid is bound and filled before the window is made from the form.
    f.Data1.refresh();
    gui::FormWindow window(f, barrier);
    f.show();
    QApplication::processEvents();
    int presses = 0;
    // This counter is connected before any failing handler, so in the button case it counts the
    // press that fails as well as the later one.
    f.Command1.Click.connect([&] { ++presses; });

    const FailOnce fail;
    c.fail(f, fail);
    c.act(f, window);
    QApplication::processEvents();
    // The user's action reached the failing handler exactly once.
    EXPECT_EQ(*fail.runs, 1);
    // The only message is the run-time error text, so the error left its handler and went through
    // the barrier.
    EXPECT_EQ(dialogs.messages().join("|").toStdString(), "Run-time error '94':\r\n\r\nInvalid use of Null");

    // The window still takes the user's actions.
    const int before = presses;
    // A press after the error still reaches Click; in the button case the failing handler runs a
    // second time here and does nothing.
    QTest::mouseClick(window.widgetFor(&f.Command1), Qt::LeftButton);
    EXPECT_EQ(presses, before + 1);
    // This holds for every case, closing the window included, where the failing handler is the one
    // on Unload.
    EXPECT_TRUE(window.isVisible());
    // Still one message: the press after the error showed no second one.
    EXPECT_EQ(dialogs.messages().size(), 1);
  }
}

}  // namespace
