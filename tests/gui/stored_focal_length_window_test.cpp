// The focal length and pupil in a prescription's [Rx] row describe its stored surfaces, whatever
// becomes of an edit: the list shows the edit's focal length while it lasts, but an edit dropped
// (No on the save question, Cancel and then No, New Rx, Undo, a load refused), stored under
// another name (Save As) or left unsaved when the program ends leaves the row with what its
// stored surfaces give. File > Exit after a save that failed (a full disk) keeps the program
// open with the edit; edits a run left unsaved are shown as unsaved at the next start. The cases
// drive the real window, offscreen, and read the lens file as the next start finds it; the focal
// lengths are computed here from the stored rows by a paraxial y-nu trace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "app/frm_splash.h"
#include "app/main_form.h"
#include "app/no_prescription.h"
#include "app/program_control.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kAchromat = QStringLiteral("AC254-100-A Achromat");  // N-BK7 / SF5, f = 100.07
const QString kCooke = QStringLiteral("Cooke Triplet f/4 50mm");   // N-LAK9 / N-SF5 / N-LAK9
const QString kCassegrain = QStringLiteral("Cassegrain 200mm f/15");
const QString kSave = QStringLiteral("Save changes to currently displayed Rx?");
constexpr int kMedium = 3, kDiameter = 4;  // the surface grid's columns

// nd at 587.6 nm, the design wavelength of these prescriptions (Schott optical glass data sheets).
const std::map<QString, double> kNd = {
    {"AIR", 1.0},         {"N-BK7", 1.51680}, {"SF5", 1.67270},
    {"F2", 1.62004},      {"N-LAK9", 1.69100}, {"N-SF5", 1.67271},
};

// nC at 656.3 nm (the same data sheets).
const std::map<QString, double> kNC = {{"AIR", 1.0}, {"N-BK7", 1.514322}, {"SF5", 1.666610}};

struct StoredSurface {
  double r = 0, t = 0, diameter = 0;
  QString medium;
};

std::vector<StoredSurface> StoredSurfaces(db::Database& file, const QString& rx) {
  auto rs = file.query("SELECT R_of_C, XDist, Diameter, Medium FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf", {rx});
  std::vector<StoredSurface> out;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    out.push_back({rs->value("R_of_C").number(), rs->value("XDist").number(), rs->value("Diameter").number(),
                   rs->value("Medium").toString()});
  return out;
}

// The paraxial focal length of the surfaces in air, with the indices of one wavelength: a ray at
// height 1 parallel to the axis, traced with n'u' = nu - y (n' - n) / R and y' = y + u' t;
// f = -1 / u' behind the last surface.
double ParaxialFocalLength(const std::vector<StoredSurface>& surfaces,
                           const std::map<QString, double>& indices = kNd) {
  double y = 1, nu = 0, n = 1;
  for (size_t k = 0; k < surfaces.size(); ++k) {
    const StoredSurface& s = surfaces[k];
    if (k > 0) y += nu / n * s.t;
    const auto nd = indices.find(s.medium);
    if (nd == indices.end()) {
      ADD_FAILURE() << "no index for " << s.medium.toStdString();
      return std::nan("");
    }
    if (s.r != 0) nu -= y * (nd->second - n) / s.r;
    n = nd->second;
  }
  return -n / nu;
}

// The prescription's [Rx] row holds what its stored surfaces give: the focal length (Design FL,
// and RelF for millimetres), surface 1's diameter (Dia(1), RelD).
void ExpectRowOfStoredSurfaces(db::Database& file, const QString& rx) {
  SCOPED_TRACE(rx.toStdString());
  const std::vector<StoredSurface> surfaces = StoredSurfaces(file, rx);
  ASSERT_FALSE(surfaces.empty());
  const double f = ParaxialFocalLength(surfaces);
  auto row = file.query("SELECT [Design FL], RelF, [Dia(1)], RelD FROM [Rx] WHERE RxName = ?", {rx});
  ASSERT_EQ(row->recordCount(), 1);
  row->moveFirst();
  EXPECT_NEAR(row->value("Design FL").number(), f, 0.005);
  EXPECT_NEAR(row->value("RelF").number(), f, 0.005);
  EXPECT_DOUBLE_EQ(row->value("Dia(1)").number(), surfaces.front().diameter);
  EXPECT_DOUBLE_EQ(row->value("RelD").number(), surfaces.front().diameter);
}

QStringList Media(db::Database& file, const QString& rx) {
  QStringList out;
  for (const StoredSurface& s : StoredSurfaces(file, rx)) out << s.medium;
  return out;
}

class StoredFocalLengthWindow : public ::testing::Test {
 public:  // the cases' steps reach the window through the fixture
  std::unique_ptr<test::MainWindowWidgets> w;

  // A fresh data folder and the window as the start leaves it (the first prescription shown).
  void start() {
    w = std::make_unique<test::MainWindowWidgets>();
    w->open();
  }
  MainForm& form() { return *w->form; }
  // The list's Design FL cell of a prescription, as shown.
  double listedFocalLength(const QString& rx) {
    return form().GridListing.cellValue(w->listRowOf(rx), 3).number();
  }
  // Surface `row + 1`'s medium typed into its cell, Tab, then surface `row + 1`'s diameter
  // typed over, Tab and Down (the row change redraws: the list shows the edit's focal length).
  void edit(int row, const QString& medium, const QString& diameter) {
    if (form().CommandExpand.caption() == "+") w->expandSurfaceGrid();
    test::ClickCell(w->grid, row, kMedium);
    w->keys(medium);
    w->key(Qt::Key_Tab);
    test::ClickCell(w->grid, 0, kDiameter);
    w->keys(diameter);
    w->key(Qt::Key_Tab);
    w->key(Qt::Key_Down);
    ASSERT_EQ(form().state.catalogue.RxModified, -1);
  }
  // Chooses a prescription with a click on its row, as the user does, whatever it loads.
  void click(const QString& rx) {
    const int row = w->listRowOf(rx);
    ASSERT_GE(row, 0) << rx.toStdString();
    test::ClickCell(w->list, row, 1);
    QApplication::processEvents();
  }
  // The entry of the design-wavelength box whose caption starts with `nm`, picked from its list
  // with the mouse.
  void pickDesignNm(const QString& nm) {
    auto* combo = qobject_cast<QComboBox*>(w->window->widgetFor(&form().ComboDesignNM));
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(test::PickFromList(combo, nm)) << nm.toStdString();
    ASSERT_TRUE(form().ComboDesignNM.text().trimmed().startsWith(nm)) << form().ComboDesignNM.text().toStdString();
  }
  // A click into the design-wavelength box, its text replaced key by key and, unless Key_unknown,
  // the key that ends the typing.
  void typeDesignNm(const QString& nm, Qt::Key end) {
    auto* combo = qobject_cast<QComboBox*>(w->window->widgetFor(&form().ComboDesignNM));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    w->key(Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    w->keys(nm);
    if (end != Qt::Key_unknown) w->key(end);
    ASSERT_EQ(form().ComboDesignNM.text(), nm);
  }
  // File > Exit, Yes: the program ends and the lens file is read as the next start reads it.
  std::unique_ptr<db::Database> exitAndReadFile() {
    w->dialogs.queueMsgBox(vbYes);
    w->chooseFromMenu(form().MenuFileExit);
    EXPECT_TRUE(w->state.app.Ended);
    return db::Database::open(w->folder.dataFile());
  }
};

TEST_F(StoredFocalLengthWindow, AnEditNotStoredUnderItsNameLeavesTheRowWithItsStoredSurfaces) {
  struct Case {
    const char* what;
    QString rx;         // the prescription edited
    int row;            // the row whose medium is typed
    const char* medium;
    std::function<void(StoredFocalLengthWindow&)> end;  // how the edit ends
    QStringList messages;                                // what the program says on the way
  };
  const Case cases[] = {
      {"No on the save question", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.click(kCassegrain);
       },
       {kSave}},
      {"Cancel, then No", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbCancel);
         t.click(kCassegrain);
         EXPECT_EQ(t.form().state.catalogue.CurRxName, kAchromat);
         t.w->dialogs.queueMsgBox(vbNo);
         t.click(kCassegrain);
       },
       {kSave, kSave}},
      {"New Rx, No", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->dialogs.queueInputBox("Fresh");
         t.w->chooseFromMenu(t.form().MenuFileNewRx);
         EXPECT_EQ(t.form().state.catalogue.CurRxName, "Fresh");
       },
       {kSave, "After setting values for Surface #1 in the Rx Detail Grid, click in the plot area\r\nto set the "
               "position of the vertex of Surface # 1.\r\n\r\nFor subsequent surfaces, click anywhere in the plot area "
               "to refresh the Rx Drawing.\r\n\r\nWhen the Rx is saved, the last surface with Surface Type = 'New' "
               "will be deleted."}},
      // No drops the edits at once: the command that asked may still end on the prescription.
      {"New Rx, No, the name cancelled", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->dialogs.queueInputBox("");
         t.w->chooseFromMenu(t.form().MenuFileNewRx);
       },
       {kSave}},
      {"New Rx, No, the name cancelled, then Save and a move of the list", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->dialogs.queueInputBox("");
         t.w->chooseFromMenu(t.form().MenuFileNewRx);
         t.w->chooseFromMenu(t.form().MenuFileSave);
         t.click(kCassegrain);
         t.click(kAchromat);
       },
       {kSave}},
      {"Import, No, a file that cannot be read", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         const QString bad = t.w->folder.file("nosurf.zmx");
         QFile out(bad);
         ASSERT_TRUE(out.open(QIODevice::WriteOnly));
         out.write("NAME N\nUNIT MM\nSURF 0\n DISZ INFINITY\nSURF 1\n");
         out.close();
         t.w->dialogs.queueOpenFile(bad);
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->chooseFromMenu(t.form().MenuFileImport);
       },
       {kSave,
        "Velmora was unable to parse the surface information in the selected .zmx file\r\n\r\nImport operation "
        "cancelled."}},
      {"Link, No, Cancel", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.w->dialogs.queueMsgBox(vbCancel);
         t.w->chooseFromMenu(t.form().MenuFileLink);
         ASSERT_EQ(t.w->dialogs.messages().size(), 2);
         EXPECT_TRUE(t.w->dialogs.messages()[1].startsWith("This Application is currently linked to"));
         t.w->dialogs.clear();
       },
       {}},
      {"Undo", kAchromat, 1, "f2", [](StoredFocalLengthWindow& t) { t.w->chooseFromMenu(t.form().MenuEditUndo); },
       {"In order to maintain integrity of manufacturer's data, editing an Rx from a specified 'Mfg' is not "
        "recommended.\r\n\r\nYou should select 'SaveAs' from the 'File' Menu to make a copy of this Rx for editing "
        "purposes."}},
      {"a load refused, No", kAchromat, 1, "f2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueMsgBox(vbNo);
         t.click("ZZ Furlongs");
       },
       {kSave, "'ZZ Furlongs' cannot be loaded: Units 'furlongs' is refused. Units must be set to either 'in' or 'mm'."}},
      {"Save As", kCooke, 3, "F2",
       [](StoredFocalLengthWindow& t) {
         t.w->dialogs.queueInputBox("Cooke F2");
         t.w->chooseFromMenu(t.form().MenuFileCopy);
         EXPECT_EQ(t.form().state.catalogue.CurRxName, "Cooke F2");
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    w = std::make_unique<test::MainWindowWidgets>();
    {
      // A prescription another program stored in units the window refuses to load.
      auto file = db::Database::open(w->folder.dataFile());
      file->execute("INSERT INTO Rx (RxName, Units, [Design nm], [Object Dist], ReadOnly) "
                    "VALUES ('ZZ Furlongs', 'furlongs', 587.6, '-INF', 0)");
      file->execute("INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, XDist) "
                    "VALUES ('ZZ Furlongs', 1, 'Flat', 'AIR', 10, 0, 0)");
    }
    w->open();
    if (HasFatalFailure()) return;
    if (c.rx != form().state.catalogue.CurRxName) w->chooseInList(c.rx);
    if (HasFatalFailure()) return;
    w->dialogs.clear();

    // Surface 1 narrowed and a medium typed behind the surface: the list shows the edit's focal
    // length, computed here as the stored surfaces with those changes would give it.
    const QString medium = QString::fromLatin1(c.medium).toUpper();
    edit(c.row, c.medium, "20");
    if (HasFatalFailure()) return;
    {
      auto file = db::Database::open(w->folder.dataFile());
      std::vector<StoredSurface> edited = StoredSurfaces(*file, c.rx);
      edited[static_cast<size_t>(c.row)].medium = medium;
      EXPECT_NEAR(listedFocalLength(c.rx), ParaxialFocalLength(edited), 0.005);
    }
    c.end(*this);
    EXPECT_EQ(w->dialogs.messages(), c.messages);
    if (form().state.catalogue.CurRxName == c.rx && !app::ShowsNoPrescription(form())) {
      // Still on the prescription: the window shows it as stored, with nothing offered for saving.
      auto file = db::Database::open(w->folder.dataFile());
      const std::vector<StoredSurface> stored = StoredSurfaces(*file, c.rx);
      EXPECT_EQ(form().GridDetail.cellValue(c.row, kMedium).toString(), stored[static_cast<size_t>(c.row)].medium);
      EXPECT_DOUBLE_EQ(form().GridDetail.cellValue(0, kDiameter).number(), stored.front().diameter);
      EXPECT_NEAR(listedFocalLength(c.rx), ParaxialFocalLength(stored), 0.005);
      EXPECT_FALSE(w->window->actionFor(&form().MenuFileSave)->isEnabled());
    }

    auto file = exitAndReadFile();
    // The stored surfaces are as delivered, and the row describes them.
    EXPECT_FALSE(Media(*file, c.rx).contains(medium));
    ExpectRowOfStoredSurfaces(*file, c.rx);
    if (QString(c.what) == "Save As") {
      // The copy holds the edit, and its row describes it.
      EXPECT_EQ(Media(*file, "Cooke F2").value(c.row), medium);
      ExpectRowOfStoredSurfaces(*file, "Cooke F2");
    }
    // The focal lengths as delivered agree with the trace here.
    ExpectRowOfStoredSurfaces(*file, kCooke);
    ExpectRowOfStoredSurfaces(*file, kAchromat);
  }
}

// A save made on the trace display stores the focal length of what it stores, though the
// drawing there shows no lens: the row never keeps the focal length of an earlier save.
TEST_F(StoredFocalLengthWindow, ASaveOnTheTraceDisplayStoresTheFocalLengthOfWhatItStores) {
  constexpr int kRadius = 6;
  start();
  w->chooseInList(kCooke);
  if (HasFatalFailure()) return;
  w->expandSurfaceGrid();
  if (HasFatalFailure()) return;
  const auto typeRadius = [&](const QString& r) {
    test::ClickCell(w->grid, 0, kRadius);
    w->keys(r);
    w->key(Qt::Key_Tab);
  };
  typeRadius("30");
  w->chooseFromMenu(form().MenuFileSave);
  ASSERT_EQ(form().state.catalogue.RxModified, 0);
  w->chooseFromMenu(form().MenuTraceAxialOblique);
  ASSERT_TRUE(form().state.drawing.Screen.blackTraceDisplay());
  typeRadius("23.713");
  w->chooseFromMenu(form().MenuFileSave);
  ASSERT_EQ(form().state.catalogue.RxModified, 0);

  auto file = exitAndReadFile();
  EXPECT_DOUBLE_EQ(StoredSurfaces(*file, kCooke).front().r, 23.713);
  ExpectRowOfStoredSurfaces(*file, kCooke);
}

// The row's focal length is that of its stored surfaces at its stored Design nm, whatever
// wavelength the window traced meanwhile: one picked on the trace display or typed and not
// applied is traced but not stored, and leaves the row as it was; one stored (picked on the
// drawing of the stored surfaces, or saved with an edit) stores its own focal length with it.
TEST_F(StoredFocalLengthWindow, TheRowsFocalLengthIsThatOfItsStoredDesignWavelength) {
  using T = StoredFocalLengthWindow;
  const auto pick = [](T& t) { t.pickDesignNm("656.3"); };
  const auto trace = [](T& t) { t.w->chooseFromMenu(t.form().MenuTraceAxialOblique); };
  // Surface 1 narrowed, its glass typed again: an edit that keeps the media.
  const auto edit = [](T& t) { t.edit(0, "n-bk7", "20"); };
  const auto leaveWithNo = [](T& t) {
    t.w->dialogs.queueMsgBox(vbNo);
    t.click(kCassegrain);
    EXPECT_EQ(t.form().state.catalogue.CurRxName, kCassegrain);
  };
  struct Case {
    const char* what;
    std::vector<std::function<void(T&)>> steps;
    double storedNm;  // the Design nm the file then holds
  };
  const Case cases[] = {
      {"656.3 picked on the trace display", {trace, pick}, 587.6},
      {"656.3 picked on the trace display, then on the drawing", {trace, pick, [](T& t) {
         t.w->chooseFromMenu(t.form().MenuViewRefresh);
       }}, 587.6},
      // The trace display applies a typed wavelength as the drawing's refresh does: it is stored.
      {"656.3 typed, Tab, Trace > Axial & Oblique",
       {[](T& t) { t.typeDesignNm("656.3", Qt::Key_Tab); }, trace}, 656.3},
      {"656.3 typed, Enter, an edit undone",
       {[](T& t) { t.typeDesignNm("656.3", Qt::Key_Return); }, edit,
        [](T& t) { t.w->chooseFromMenu(t.form().MenuEditUndo); }}, 587.6},
      {"656.3 typed, an edit, No", {[](T& t) { t.typeDesignNm("656.3", Qt::Key_unknown); }, edit, leaveWithNo}, 587.6},
      {"an edit, 656.3 picked, No", {edit, pick, leaveWithNo}, 587.6},
      {"656.3 picked, an edit, No", {pick, edit, leaveWithNo}, 656.3},
      {"656.3 picked on the drawing", {pick}, 656.3},
      {"656.3 typed, Tab, an edit saved",
       {[](T& t) { t.typeDesignNm("656.3", Qt::Key_Tab); }, edit,
        [](T& t) { t.w->chooseFromMenu(t.form().MenuFileSave); }}, 656.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.reset();
    start();
    if (HasFatalFailure()) return;
    // The achromat chosen in the list, as the user loads it.
    if (form().state.catalogue.CurRxName == kAchromat) w->chooseInList(kCassegrain);
    w->chooseInList(kAchromat);
    if (HasFatalFailure()) return;
    for (const auto& step : c.steps) {
      step(*this);
      if (HasFatalFailure()) return;
    }
    auto file = exitAndReadFile();
    auto row = file->query("SELECT [Design nm], [Design FL], RelF FROM [Rx] WHERE RxName = ?", {kAchromat});
    ASSERT_EQ(row->recordCount(), 1);
    row->moveFirst();
    const double nm = row->value("Design nm").number();
    EXPECT_DOUBLE_EQ(nm, c.storedNm);
    const double f = ParaxialFocalLength(StoredSurfaces(*file, kAchromat), nm == 656.3 ? kNC : kNd);
    EXPECT_NEAR(row->value("Design FL").number(), f, 0.005);
    EXPECT_NEAR(row->value("RelF").number(), f, 0.005);
  }
}

// File > Exit after a save the full disk refused, then the next start.
TEST(FailedSaveWindow, ExitKeepsTheEditOpenAndTheNextStartShowsItUnsaved) {
  db::SyncCounter disk;  // first: the program's connections write through it
  test::MainWindowWidgets w;
  w.open();
  if (::testing::Test::HasFatalFailure()) return;
  if (w.state.catalogue.CurRxName != kAchromat) w.chooseInList(kAchromat);
  w.expandSurfaceGrid();
  if (::testing::Test::HasFatalFailure()) return;
  // Edit > Delete > Surface on surface 3: two surfaces are left.
  test::ClickCell(w.grid, 2, kDiameter);
  w.dialogs.queueMsgBox(vbYes);
  w.chooseFromMenu(w.form->MenuEditDeleteSurface);
  ASSERT_EQ(w.dialogs.pendingAnswers(), 0);
  ASSERT_EQ(w.form->DataDetail.recordCount(), 2);
  w.dialogs.clear();

  const QString notSaved =
      "The save operation may not have been successfully completed.\r\nNo space is left on the disk.";
  disk.diskFull(true);
  w.chooseFromMenu(w.form->MenuFileSave);
  EXPECT_EQ(w.dialogs.messages(), QStringList{notSaved});
  w.dialogs.clear();
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueMsgBox(vbYes);  // Save changes?
  w.chooseFromMenu(w.form->MenuFileExit);
  EXPECT_EQ(w.dialogs.messages(), (QStringList{"Are you sure you want to exit this application?",
                                               "Save changes to currently displayed Rx?", notSaved}));
  // The program stays, with the edit on the screen and Save offered.
  EXPECT_FALSE(w.state.app.Ended);
  EXPECT_EQ(w.form->DataDetail.recordCount(), 2);
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  EXPECT_TRUE(w.window->actionFor(&w.form->MenuFileSave)->isEnabled());
  disk.diskFull(false);

  // The run ends without storing the edit (killed): the working copy keeps it.
  w.window.reset();
  w.form->DataDetail.setDatabase(nullptr);
  w.form->DataListing.setDatabase(nullptr);
  w.state.app.ProgramDb.reset();
  app::EndProgram(w.state);
  {
    auto file = db::Database::open(w.folder.dataFile());
    EXPECT_EQ(StoredSurfaces(*file, kAchromat).size(), 3u);
    ExpectRowOfStoredSurfaces(*file, kAchromat);
  }

  // The next start shows the edit as not saved: Save offered, and the question asked when
  // another prescription is chosen; No leaves the stored prescription as it was.
  test::ShownDialogs dialogs;
  AppState next{dialogs};
  gui::ErrorBarrier barrier{dialogs};
  Canvas plot;
  std::unique_ptr<MainForm> form = test::LoadMainForm(next, plot);
  ASSERT_FALSE(next.app.Ended) << dialogs.messages().join("|").toStdString();
  app::ShowCurrentPrescription(next, *form);
  gui::FormWindow window(*form, barrier);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(next.catalogue.CurRxName, kAchromat);
  EXPECT_EQ(form->DataDetail.recordCount(), 2);
  EXPECT_EQ(next.catalogue.RxModified, -1);
  EXPECT_TRUE(window.actionFor(&form->MenuFileSave)->isEnabled());
  auto* list = qobject_cast<QTableView*>(window.widgetFor(&form->GridListing));
  ASSERT_NE(list, nullptr);
  int row = -1;
  for (int r = 0; r < form->GridListing.rowCount(); ++r)
    if (form->GridListing.cellValue(r, 0).toString() == kCassegrain) row = r;
  ASSERT_GE(row, 0);
  dialogs.queueMsgBox(vbNo);
  test::ClickCell(list, row, 1);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{kSave});
  EXPECT_EQ(next.catalogue.CurRxName, kCassegrain);
  dialogs.queueMsgBox(vbYes);
  form->MenuFileExit_Click();
  ASSERT_TRUE(next.app.Ended);
  auto file = db::Database::open(w.folder.dataFile());
  EXPECT_EQ(StoredSurfaces(*file, kAchromat).size(), 3u);
  ExpectRowOfStoredSurfaces(*file, kAchromat);
}

}  // namespace
}  // namespace vm
