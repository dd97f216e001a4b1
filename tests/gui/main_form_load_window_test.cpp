// What the main window's load leaves the user with, in the real window offscreen: the caption
// names the prescription shown, and the working copy holds the prescription the list stands on
// whatever the data folder held before (an author who sees only his own prescriptions, a data
// file that is gone), so that an edit and a save never reach a prescription the list does not
// show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/settings_state.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kFirst = QStringLiteral("AC254-100-A Achromat");  // the first [Rx Detail] prescription
const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

class LoadWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  // One statement on a database file of the folder, before the program opens it.
  static void Run(const QString& file, const QString& sql, const db::Params& params = {}) {
    db::Database::open(file)->execute(sql, params);
  }
  // The working copy's prescription names and its surfaces' radii, in surface order.
  QStringList workingCopy() {
    QStringList out;
    auto rs = state.app.ProgramDb->query("SELECT RxName, Surf, R_of_C FROM [Rx Detail Temp] ORDER BY Surf");
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      out << rs->value(0).toString() + "|" + rs->value(1).toString() + "|" + rs->value(2).toString();
    return out;
  }
  QStringList storedRows(const QString& name) {
    QStringList out;
    auto rs = state.app.ProgramDb->query("SELECT RxName, Surf, R_of_C FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf",
                                         {name});
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
      out << rs->value(0).toString() + "|" + rs->value(1).toString() + "|" + rs->value(2).toString();
    return out;
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() const { return *form; }
  app::EditMenuItems editMenu() const { return *form; }
  app::ViewMenuItems viewMenu() const { return *form; }
  app::TraceMenuItems traceMenu() const { return *form; }
  app::PlotMenuItems plotMenu() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  app::MainGrids grids() const { return *form; }
  QString shownName() const { return grids().GridListing.column(0).text().trimmed(); }
  // The prescription's [Rx] row as text.
  QString rxRow(const QString& name) {
    QStringList out;
    for (const QString& row : test::DumpTable(*state.app.ProgramDb, "Rx"))
      if (row.startsWith(name + "|")) out << row;
    return out.join("\n");
  }
};

TEST_F(LoadWindow, CaptionNamesTheCurrentPrescriptionFromTheStart) {
  open();
  if (HasFatalFailure()) return;
  ASSERT_FALSE(state.catalogue.CurRxName.isEmpty());
  EXPECT_EQ(window->windowTitle(), "Velmora " + state.catalogue.CurRxName);
  EXPECT_EQ(shownName(), state.catalogue.CurRxName);
  // Nothing is edited yet: Save is off, so opening File leaves the Trace menu usable.
  EXPECT_FALSE(fileMenu().MenuFileSave.enabled());
  for (const QString& name : {QStringLiteral("Double Gauss f/3 100mm"), kTriplet}) {
    SCOPED_TRACE(name.toStdString());
    chooseInList(name);
    EXPECT_FALSE(fileMenu().MenuFileSave.enabled());
    menuKeys(fileMenu().MenuFile);
    EXPECT_TRUE(menuEnabled(traceMenu().MenuTrace));
  }
}

TEST_F(LoadWindow, AnAuthorsListShowsTheWorkingCopyAndASaveStaysInIt) {
  // Bob sees his own two prescriptions; the working copy is empty, so the load seeds it with the
  // first [Rx Detail] prescription, which is not his.
  Run(folder.programDb(), "UPDATE [Program Defaults] SET Author = 'Bob'");
  Run(folder.programDb(), "DELETE FROM [Rx Detail Temp]");
  for (const auto& [from, to] : {std::pair{kTriplet, QStringLiteral("Bob Triplet")},
                                 std::pair{QStringLiteral("LA1509 Plano-Convex"), QStringLiteral("Bob Singlet")}}) {
    Run(folder.dataFile(),
        "INSERT INTO Rx SELECT ?, Description, Mfg, [Design FL], [Dia(1)], Units, [Design nm], [Object Dist], "
        "[Object Medium], SFactor, Xo, Yo, RelF, RelD, ReadOnly, 'Bob', [Object Angle], [Object Height], Link, "
        "[Red nm], [Blue nm] FROM Rx WHERE RxName = ?",
        {to, from});
    Run(folder.dataFile(),
        "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, "
        "YDist, Components) SELECT ?, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, XDist, "
        "YDist, Components FROM [Rx Detail] WHERE RxName = ?",
        {to, from});
  }
  open();
  if (HasFatalFailure()) return;
  ASSERT_EQ(grids().GridListing.rowCount(), 2);
  const QString shown = shownName();
  EXPECT_EQ(state.catalogue.CurRxName, shown);
  EXPECT_EQ(workingCopy(), storedRows(shown));
  EXPECT_EQ(window->windowTitle(), "Velmora " + shown);

  // Obj Angle 0.7 and Ctrl+S: the prescription shown takes it, the hidden one is untouched.
  const QString hiddenBefore = rxRow(kFirst);
  const QStringList hiddenSurfaces = storedRows(kFirst);
  auto* angle = qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextObjectAngle));
  ASSERT_NE(angle, nullptr);
  QTest::mouseClick(angle, Qt::LeftButton);
  angle->selectAll();
  QTest::keyClicks(angle, "0.7");
  QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_EQ(rxRow(kFirst), hiddenBefore);
  EXPECT_EQ(storedRows(kFirst), hiddenSurfaces);
  EXPECT_DOUBLE_EQ(
      state.app.ProgramDb->scalar("SELECT [Object Angle] FROM Rx WHERE RxName = ?", {shown}).number(), 0.7);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

TEST_F(LoadWindow, AWorkingCopyOfAFileThatIsGoneGivesWayToTheLinkedFilesOwn) {
  // The program database linked another folder's data file by its full path, and its working
  // copy holds that file's Cooke Triplet, whose radii differ from the own file's.
  test::TempFolder other;
  const QString otherFile = other.file("other.lgf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), otherFile));
  Run(otherFile, "UPDATE [Rx Detail] SET R_of_C = 2 * R_of_C WHERE RxName = ?", {kTriplet});
  Run(folder.programDb(), "UPDATE [Program Defaults] SET LinkFilePath = ?", {otherFile});
  Run(folder.programDb(), "DELETE FROM [Rx Detail Temp]");
  {
    auto pdb = db::Database::open(folder.programDb());
    pdb->execute("ATTACH DATABASE ? AS other", {otherFile});
    pdb->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                 "mAxis, XDist, YDist, Components) SELECT RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, "
                 "CVal, DVal, mAxis, XDist, YDist, Components FROM other.[Rx Detail] WHERE RxName = ? ORDER BY Surf",
                 {kTriplet});
  }
  ASSERT_TRUE(QFile::remove(otherFile));

  open();
  if (HasFatalFailure()) return;
  // The folder's own file is linked; the working copy is the prescription the list shows, as
  // that file holds it.
  EXPECT_EQ(state.catalogue.CurRxName, shownName());
  EXPECT_EQ(workingCopy(), storedRows(shownName()));

  // Its trace writes the focal length its own surfaces give (Design FL as delivered).
  const double designFL =
      state.app.ProgramDb->scalar("SELECT [Design FL] FROM Rx WHERE RxName = ?", {shownName()}).number();
  menuKeys(traceMenu().MenuTrace, "a");
  EXPECT_NEAR(state.app.ProgramDb->scalar("SELECT [Design FL] FROM Rx WHERE RxName = ?", {shownName()}).number(),
              designFL, 1e-3);
}

// An author who owns no prescription sees an empty list, and no prescription anywhere else: the
// caption names none, the object, units and wavelength boxes are empty and take nothing, the
// drawing is blank, the surface grid cannot be opened, and the commands that would act on the
// hidden working copy stay off, also once File and View were opened (which set their items
// afresh). File's commands that make or bring a prescription, Exit and View > Defaults (where the
// author is set) stay on.
TEST_F(LoadWindow, AnAuthorWhoOwnsNoPrescriptionSeesNoneAnywhere) {
  Run(folder.programDb(), "UPDATE [Program Defaults] SET Author = 'Zed'");
  ASSERT_EQ(db::Database::open(folder.dataFile())
                ->scalar("SELECT count(*) FROM Rx WHERE Author IS NULL OR Author = '' OR Author = 'Zed'")
                .number(),
            0);
  open();
  if (HasFatalFailure()) return;
  ASSERT_EQ(grids().GridListing.rowCount(), 0);
  EXPECT_EQ(window->windowTitle(), "Velmora");
  for (forms::Control* box : std::initializer_list<forms::Control*>{
           &objectRow().TextObjectMedium, &objectRow().TextObjectDistance, &objectRow().TextObjectAngle,
           &objectRow().TextObjectHeight, &objectRow().TextUnits, &objectRow().ComboDesignNM, &grids().CommandExpand,
           &grids().GridDetail}) {
    SCOPED_TRACE(box->displayName().toStdString());
    QWidget* widget = window->widgetFor(box);
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->isEnabled());
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(edit->text(), "");
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      EXPECT_EQ(combo->currentText(), "");
    }
  }
  const QImage drawing = plot.image();
  int inked = 0;
  for (int y = 0; y < drawing.height(); ++y)
    for (int x = 0; x < drawing.width(); ++x) inked += drawing.pixel(x, y) != drawing.pixel(0, 0);
  EXPECT_EQ(inked, 0);

  const auto enabled = [this](forms::MenuItem& item) { return window->actionFor(&item)->isEnabled(); };
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "as loaded" : "after File and View were opened");
    if (pass == 1) {
      menuKeys(fileMenu().MenuFile);
      menuKeys(viewMenu().MenuView);
    }
    EXPECT_FALSE(menuEnabled(editMenu().MenuEdit));
    EXPECT_FALSE(menuEnabled(traceMenu().MenuTrace));
    EXPECT_FALSE(menuEnabled(plotMenu().MenuPlot));
    EXPECT_TRUE(menuEnabled(fileMenu().MenuFile));
    EXPECT_TRUE(menuEnabled(viewMenu().MenuView));
    for (forms::MenuItem* off :
         {&fileMenu().MenuFileSave, &fileMenu().MenuFileCopy, &fileMenu().MenuFileDelete, &fileMenu().MenuFilePrint,
          &fileMenu().MenuFileExport, &viewMenu().MenuViewvlView, &viewMenu().MenuViewRefresh, &viewMenu().MenuViewMove,
          &viewMenu().MenuViewZoomIn, &viewMenu().MenuViewZoomOut}) {
      SCOPED_TRACE(off->name().toStdString());
      EXPECT_FALSE(enabled(*off));
    }
    for (forms::MenuItem* on : {&fileMenu().MenuFileNewRx, &fileMenu().MenuFileImport, &fileMenu().MenuFileLink,
                                &fileMenu().MenuFileExit, &viewMenu().MenuViewOptionsReset}) {
      SCOPED_TRACE(on->name().toStdString());
      EXPECT_TRUE(enabled(*on));
    }
  }
  // The shortcuts of the commands that are off do nothing either.
  for (const QKeySequence& keys : {QKeySequence("Ctrl+S"), QKeySequence("Ctrl+B"), QKeySequence("Ctrl+P"),
                                   QKeySequence("Ctrl+D"), QKeySequence("F11")}) {
    SCOPED_TRACE(keys.toString().toStdString());
    QTest::keySequence(window.get(), keys);
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), "Velmora");
  }
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT count(*) FROM Rx").number(), 8);
  const QImage after = plot.image();
  EXPECT_EQ(after, drawing);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();

  // File > New Rx brings the author's own prescription into the list: the window shows it and
  // takes its surfaces again.
  state.settings.SuppressHints = -1;
  dialogs.queueInputBox("Zed Lens");
  menuKeys(fileMenu().MenuFile, "N");
  ASSERT_EQ(grids().GridListing.rowCount(), 1);
  EXPECT_EQ(state.catalogue.CurRxName, "Zed Lens");
  EXPECT_EQ(window->windowTitle(), "Velmora Zed Lens");
  for (forms::Control* box : std::initializer_list<forms::Control*>{
           &objectRow().TextObjectMedium, &objectRow().TextObjectDistance, &objectRow().TextUnits,
           &objectRow().ComboDesignNM, &grids().CommandExpand, &grids().GridDetail}) {
    SCOPED_TRACE(box->displayName().toStdString());
    EXPECT_TRUE(window->widgetFor(box)->isEnabled());
  }
  EXPECT_TRUE(enabled(fileMenu().MenuFilePrint));
  EXPECT_TRUE(enabled(fileMenu().MenuFileExport));
}

}  // namespace
}  // namespace vm
