// An edit the user does not save never comes back: every way of leaving it with No to the save
// question (File > Exit, the window's close box, a load refused and then Exit, a move of the list,
// New Rx) leaves the working copy in Velmora.tvl with the stored rows of the prescription, so that
// the next start of the program on the same data folder shows the stored prescription and offers
// nothing for saving. A command that stores a field of the prescription by itself (a red or blue
// line, a design wavelength, a unit conversion) stores no edit the user has not saved, and a flip,
// which saves first, asks. The cases drive the real window, offscreen, and read the lens file and
// the program database as the next start finds them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "app/frm_splash.h"
#include "app/main_form.h"
#include "app/no_prescription.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kAchromat = QStringLiteral("AC254-100-A Achromat");
const QString kCassegrain = QStringLiteral("Cassegrain 200mm f/15");
const QString kFurlongs = QStringLiteral("ZZ Furlongs");  // stored in units the window refuses
const QString kSure = QStringLiteral("Are you sure you want to exit this application?");
const QString kSave = QStringLiteral("Save changes to currently displayed Rx?");
const QString kRefused =
    QStringLiteral("'ZZ Furlongs' cannot be loaded: Units 'furlongs' is refused. Units must be set to either 'in' or 'mm'.");
constexpr int kMedium = 3, kDiameter = 4;  // the surface grid's columns

// The surface fields the optics reads, row by row in surface order, as text.
QStringList SurfaceRows(db::Database& db, const QString& table, const QString& rx) {
  auto rs = db.query(QStringLiteral("SELECT Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, "
                                    "YDist FROM [%1] WHERE RxName = ? ORDER BY Surf")
                         .arg(table),
                     {rx});
  QStringList out;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList row;
    for (const QString& field : rs->fieldNames()) row << rs->value(field).toString();
    out << row.join(QLatin1Char('|'));
  }
  return out;
}

QStringList WorkingRows(db::Database& program) {
  auto rs = program.query(QStringLiteral("SELECT DISTINCT RxName FROM [Rx Detail Temp]"));
  EXPECT_EQ(rs->recordCount(), 1) << "the working copy holds the rows of one prescription";
  rs->moveFirst();
  return rs->eof() ? QStringList() : SurfaceRows(program, QStringLiteral("Rx Detail Temp"), rs->value("RxName").toString());
}

Value RecordField(db::Database& file, const QString& rx, const QString& field) {
  return file.scalar(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(field), {rx});
}

// The program started again on the data folder the first run left: the window as the start
// shows it.
struct NextStart {
  test::ShownDialogs dialogs;
  AppState state{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form;
  std::unique_ptr<gui::FormWindow> window;

  void start() {
    form = test::LoadMainForm(state, plot);
    ASSERT_FALSE(state.app.Ended) << dialogs.messages().join("|").toStdString();
    app::ShowCurrentPrescription(state, *form);
    window = std::make_unique<gui::FormWindow>(*form, barrier);
    window->show();
    QApplication::processEvents();
  }
  ~NextStart() {
    if (form && !state.app.Ended) {
      dialogs.queueMsgBox(vbYes);
      form->MenuFileExit_Click();
    }
  }
};

class DiscardedEditsWindow : public ::testing::Test {
 public:  // the cases' steps reach the window through the fixture
  std::unique_ptr<test::MainWindowWidgets> w;
  QStringList storedAchromat;  // its [Rx Detail] rows as delivered

  // A fresh data folder with a prescription the window refuses to load, the window on the
  // achromat.
  void start() {
    w = std::make_unique<test::MainWindowWidgets>();
    {
      auto file = db::Database::open(w->folder.dataFile());
      file->execute("INSERT INTO Rx (RxName, Units, [Design nm], [Object Dist], ReadOnly) "
                    "VALUES ('ZZ Furlongs', 'furlongs', 587.6, '-INF', 0)");
      file->execute("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, XDist) "
                    "VALUES ('ZZ Furlongs', 1, 'Flat', 'AIR', 10, 0, 0)");
      storedAchromat = SurfaceRows(*file, "Rx Detail", kAchromat);
    }
    ASSERT_EQ(storedAchromat.size(), 3);
    w->openOn(kAchromat, true);
  }
  MainForm& form() { return *w->form; }
  // Surface 2's medium and surface 1's diameter typed into their cells, as the audit's edit: the
  // prescription is marked modified.
  void edit() {
    if (form().CommandExpand.caption() == "+") w->expandSurfaceGrid();
    test::ClickCell(w->grid, 1, kMedium);
    w->keys("f2");
    w->key(Qt::Key_Tab);
    test::ClickCell(w->grid, 0, kDiameter);
    w->keys("20");
    w->key(Qt::Key_Tab);
    w->key(Qt::Key_Down);
    ASSERT_EQ(form().state.catalogue.RxModified, -1);
    ASSERT_TRUE(w->window->actionFor(&form().MenuFileSave)->isEnabled());
    ASSERT_TRUE(w->dialogs.messages().isEmpty()) << w->dialogs.messages().join("|").toStdString();
  }
  void click(const QString& rx) {
    const int row = w->listRowOf(rx);
    ASSERT_GE(row, 0) << rx.toStdString();
    test::ClickCell(w->list, row, 1);
    QApplication::processEvents();
  }
  // File > Exit, Yes, and whatever else `answers` scripts.
  void exitBy(std::initializer_list<int> answers) {
    w->dialogs.queueMsgBox(vbYes);
    for (int a : answers) w->dialogs.queueMsgBox(a);
    w->chooseFromMenu(form().MenuFileExit);
  }
};

// Each way out with No: the files as the next start finds them, then the next start itself.
TEST_F(DiscardedEditsWindow, EveryWayOutWithNoLeavesTheStoredRowsForTheNextStart) {
  using T = DiscardedEditsWindow;
  struct Case {
    const char* what;
    std::function<void(T&)> leave;  // from the edit to the end of the program
    QString current;                 // the prescription the next start shows
    QStringList messages;            // what the first run says on the way out
  };
  const Case cases[] = {
      {"File > Exit, No", [](T& t) { t.exitBy({vbNo}); }, kAchromat, {kSure, kSave}},
      {"the close box, No",
       [](T& t) {
         t.w->dialogs.queueMsgBox(vbYes);
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->window->close();
         QApplication::processEvents();
       },
       kAchromat, {kSure, kSave}},
      {"a load refused, No, then File > Exit",
       [](T& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.click(kFurlongs);
         EXPECT_TRUE(app::ShowsNoPrescription(t.form()));
         // The list's row of the achromat shows the focal length of its stored surfaces again.
         auto file = db::Database::open(t.w->folder.dataFile());
         EXPECT_NEAR(t.form().GridListing.cellValue(t.w->listRowOf(kAchromat), 3).number(),
                     RecordField(*file, kAchromat, "Design FL").number(), 0.0005);
         t.exitBy({});
       },
       kAchromat, {kSave, kRefused, kSure}},
      {"a move of the list, No, then File > Exit",
       [](T& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.click(kCassegrain);
         EXPECT_EQ(t.form().state.catalogue.CurRxName, kCassegrain);
         t.exitBy({});
       },
       kCassegrain, {kSave, kSure}},
      {"New Rx, No, its name cancelled, then File > Exit",
       [](T& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->dialogs.queueInputBox("");
         t.w->chooseFromMenu(t.form().MenuFileNewRx);
         t.exitBy({});
       },
       kAchromat, {kSave, kSure}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (HasFatalFailure()) return;
    edit();
    if (HasFatalFailure()) return;
    c.leave(*this);
    EXPECT_EQ(w->dialogs.messages(), c.messages);
    ASSERT_TRUE(w->state.app.Ended);
    {
      // The lens file keeps the delivered surfaces; the working copy holds the stored rows of the
      // prescription it names.
      auto file = db::Database::open(w->folder.dataFile());
      EXPECT_EQ(SurfaceRows(*file, "Rx Detail", kAchromat), storedAchromat);
      auto program = db::Database::open(w->folder.file("Velmora.tvl"));
      EXPECT_EQ(WorkingRows(*program), SurfaceRows(*file, "Rx Detail", c.current));
    }

    NextStart next;
    next.start();
    if (HasFatalFailure()) return;
    EXPECT_EQ(next.state.catalogue.CurRxName, c.current);
    EXPECT_EQ(next.state.catalogue.RxModified, 0);
    EXPECT_FALSE(next.window->actionFor(&next.form->MenuFileSave)->isEnabled());
    {
      // The grid shows the stored surfaces, and the list the stored focal length.
      auto file = db::Database::open(w->folder.dataFile());
      const QStringList stored = SurfaceRows(*file, "Rx Detail", c.current);
      ASSERT_EQ(next.form->GridDetail.rowCount(), stored.size());
      for (int r = 0; r < stored.size(); ++r)
        EXPECT_EQ(next.form->GridDetail.cellValue(r, kMedium).toString(), stored[r].section('|', 2, 2));
      int listed = -1;
      for (int r = 0; r < next.form->GridListing.rowCount(); ++r)
        if (next.form->GridListing.cellValue(r, 0).toString() == c.current) listed = r;
      ASSERT_GE(listed, 0);
      EXPECT_NEAR(next.form->GridListing.cellValue(listed, 3).number(),
                  RecordField(*file, c.current, "Design FL").number(), 0.0005);
    }
    // A red line chosen now stores itself alone: nothing of the edit comes with it.
    next.window->actionFor(&next.form->MenuViewOptionsHydrogenRed[8])->trigger();
    QApplication::processEvents();
    // Exit asks nothing but whether to exit.
    next.dialogs.queueMsgBox(vbYes);
    next.form->MenuFileExit_Click();
    EXPECT_EQ(next.dialogs.messages(), QStringList{kSure});
    ASSERT_TRUE(next.state.app.Ended);
    auto file = db::Database::open(w->folder.dataFile());
    EXPECT_EQ(SurfaceRows(*file, "Rx Detail", kAchromat), storedAchromat);
    EXPECT_EQ(RecordField(*file, c.current, "Red nm").toString(), "706.5");
    w.reset();
  }
}

// A command that stores a field by itself, run over an edit not saved: the lens file gets the
// field and none of the edit, which stays on the screen unsaved; a flip asks first.
TEST_F(DiscardedEditsWindow, ACommandThatStoresByItselfStoresNoUnsavedEdit) {
  using T = DiscardedEditsWindow;
  struct Case {
    const char* what;
    std::function<void(T&)> command;
    std::function<void(T&, db::Database&)> stored;  // what the lens file then holds of the command
    QStringList messages;
  };
  const auto pickFrom = [](T& t, forms::Control& box, const QString& item) {
    auto* combo = qobject_cast<QComboBox*>(t.w->window->widgetFor(&box));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(test::PickFromList(combo, item)) << item.toStdString();
    QApplication::processEvents();
  };
  const Case cases[] = {
      {"a red line",
       [](T& t) { t.w->chooseFromMenu(t.form().MenuViewOptionsHydrogenRed[8]); },
       [](T&, db::Database& file) { EXPECT_EQ(RecordField(file, kAchromat, "Red nm").toString(), "706.5"); },
       {}},
      {"a blue line",
       [](T& t) { t.w->chooseFromMenu(t.form().MenuViewOptionsCadmiumBlue[4]); },
       [](T&, db::Database& file) { EXPECT_EQ(RecordField(file, kAchromat, "Blue nm").toString(), "480"); },
       {}},
      {"a design wavelength picked",
       [&](T& t) { pickFrom(t, t.form().ComboDesignNM, "656.3"); },
       // It waits for the edit's save: the record keeps its own.
       [](T&, db::Database& file) { EXPECT_EQ(RecordField(file, kAchromat, "Design nm").number(), 587.6); },
       {}},
      {"inches chosen",
       [&](T& t) { pickFrom(t, t.form().TextUnits, "in"); },
       [](T& t, db::Database& file) {
         EXPECT_EQ(RecordField(file, kAchromat, "Units").toString(), "in");
         // The stored surfaces converted, without the edit: the delivered radii / 25.4.
         auto rs = file.query("SELECT R_of_C, Diameter, Medium FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf",
                              {kAchromat});
         QStringList media;
         int k = 0;
         for (rs->moveFirst(); !rs->eof(); rs->moveNext(), ++k) {
           const QStringList delivered = t.storedAchromat[k].split('|');
           EXPECT_NEAR(rs->value("R_of_C").number(), delivered[4].toDouble() / 25.4, 1e-9);
           EXPECT_NEAR(rs->value("Diameter").number(), delivered[3].toDouble() / 25.4, 1e-9);
           media << rs->value("Medium").toString();
         }
         EXPECT_EQ(media, (QStringList{"N-BK7", "SF5", "AIR"}));
       },
       {}},
      {"Edit > Flip > Surface, No to saving",
       [](T& t) {
         t.w->dialogs.queueMsgBox(vbNo);   // save changes?
         t.w->dialogs.queueMsgBox(vbYes);  // flip?
         t.w->chooseFromMenu(t.form().MenuEditFlipSurface);
       },
       [](T&, db::Database&) {},
       {kSave, "Flip Surface # 2 ?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (HasFatalFailure()) return;
    edit();
    if (HasFatalFailure()) return;
    c.command(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(w->dialogs.messages(), c.messages);
    {
      auto file = db::Database::open(w->folder.dataFile());
      c.stored(*this, *file);
      if (QString(c.what) != "inches chosen") {
        EXPECT_EQ(SurfaceRows(*file, "Rx Detail", kAchromat), storedAchromat);
      }
    }
    const bool flipped = QString(c.what).startsWith("Edit > Flip");
    if (!flipped) {
      // The edit stays on the screen, still offered for saving.
      EXPECT_EQ(form().state.catalogue.RxModified, -1);
      EXPECT_TRUE(w->window->actionFor(&form().MenuFileSave)->isEnabled());
      EXPECT_EQ(form().GridDetail.cellValue(1, kMedium).toString(), "F2");
    } else {
      // No dropped the edit: the flip turned the stored surface 2, the current one.
      EXPECT_EQ(form().GridDetail.cellValue(1, kMedium).toString(), "SF5");
      EXPECT_DOUBLE_EQ(form().GridDetail.cellValue(0, kDiameter).number(), storedAchromat[0].section('|', 3, 3).toDouble());
      EXPECT_DOUBLE_EQ(form().GridDetail.cellValue(1, 6).number(), -storedAchromat[1].section('|', 4, 4).toDouble());
    }
    w->dialogs.clear();
    exitBy({vbNo});
    ASSERT_TRUE(w->state.app.Ended);
    w.reset();
  }
}

// A command that stored fields of the record by itself over an edit, then No on the way out: the
// file keeps what the command stored (the edit's drop puts back the record as stored since, not
// as loaded), and the next start shows it.
TEST_F(DiscardedEditsWindow, NoKeepsWhatACommandStoredByItself) {
  using T = DiscardedEditsWindow;
  struct Case {
    const char* what;
    std::function<void(T&)> command;
    double flFactor;      // the stored focal length and Dia(1) as delivered, times this
    QString units, redNm;
  };
  const Case cases[] = {
      {"inches chosen",
       [](T& t) {
         auto* combo = qobject_cast<QComboBox*>(t.w->window->widgetFor(&t.form().TextUnits));
         ASSERT_NE(combo, nullptr);
         ASSERT_TRUE(test::PickFromList(combo, "in"));
         QApplication::processEvents();
       },
       1 / 25.4, "in", "656.3"},
      {"a red line", [](T& t) { t.w->chooseFromMenu(t.form().MenuViewOptionsHydrogenRed[8]); }, 1, "mm", "706.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (HasFatalFailure()) return;
    double deliveredFL = 0, deliveredDia = 0;
    {
      auto file = db::Database::open(w->folder.dataFile());
      deliveredFL = RecordField(*file, kAchromat, "Design FL").number();
      deliveredDia = RecordField(*file, kAchromat, "Dia(1)").number();
      ASSERT_EQ(RecordField(*file, kAchromat, "Red nm").toString(), "656.3");
    }
    // The achromat's published focal length, 100 mm.
    ASSERT_NEAR(deliveredFL, 100.0, 0.5);
    ASSERT_GT(deliveredDia, 0);
    edit();
    if (HasFatalFailure()) return;
    c.command(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(w->dialogs.messages().isEmpty()) << w->dialogs.messages().join("|").toStdString();
    exitBy({vbNo});
    ASSERT_TRUE(w->state.app.Ended);
    {
      auto file = db::Database::open(w->folder.dataFile());
      EXPECT_EQ(RecordField(*file, kAchromat, "Units").toString(), c.units);
      EXPECT_EQ(RecordField(*file, kAchromat, "Red nm").toString(), c.redNm);
      EXPECT_NEAR(RecordField(*file, kAchromat, "Design FL").number(), deliveredFL * c.flFactor, 1e-3);
      EXPECT_NEAR(RecordField(*file, kAchromat, "Dia(1)").number(), deliveredDia * c.flFactor, 1e-3);
    }
    NextStart next;
    next.start();
    if (HasFatalFailure()) return;
    EXPECT_EQ(next.state.catalogue.RxModified, 0);
    EXPECT_EQ(next.form->TextUnits.text(), c.units);
    int listed = -1;
    for (int r = 0; r < next.form->GridListing.rowCount(); ++r)
      if (next.form->GridListing.cellValue(r, 0).toString() == kAchromat) listed = r;
    ASSERT_GE(listed, 0);
    EXPECT_NEAR(next.form->GridListing.cellValue(listed, 3).number(), deliveredFL * c.flFactor, 1e-3);
    {
      auto file = db::Database::open(w->folder.dataFile());
      EXPECT_NEAR(RecordField(*file, kAchromat, "Design FL").number(), deliveredFL * c.flFactor, 1e-3);
    }
    next.dialogs.queueMsgBox(vbYes);
    next.form->MenuFileExit_Click();
    w.reset();
  }
}

}  // namespace
}  // namespace vm
