// Choosing a prescription in the real window, offscreen: a click on a row of the list loads it
// and draws it; pictures of the drawing and of the window are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "app/app_state.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

TEST(RxListingWindow, ClickingARowLoadsAndDrawsThePrescription) {
  test::DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  folder.open(state);
  MainForm form(state, app::LayoutSize::Large);
  state.app.mainForm = &form;
  Canvas plot;
  form.Plot.setCanvas(&plot);
  plot.setBackColor(form.Plot.backColor());
  form.DataListing.setDatabase(state.app.ProgramDb.get());
  form.DataDetail.setDatabase(state.app.ProgramDb.get());
  form.DataListing.setRecordSource("SELECT * FROM Rx ORDER BY RxName");
  form.DataListing.refresh();

  gui::ErrorBarrier barrier(dialogs);
  gui::FormWindow window(form, barrier);
  const QSize extent = window.controlsExtent();
  window.resize(extent.width() + 4, extent.height() + window.menuBar()->sizeHint().height() + 4);
  window.show();
  QApplication::processEvents();

  auto* table = qobject_cast<QTableView*>(window.widgetFor(&form.GridListing));
  ASSERT_NE(table, nullptr);
  const QString name = "Cooke Triplet f/4 50mm";
  int row = -1;
  for (int r = 0; r < form.GridListing.rowCount(); ++r)
    if (form.GridListing.cellValue(r, 0).toString() == name) row = r;
  ASSERT_GE(row, 0);
  table->scrollTo(table->model()->index(row, 0));
  const QRect cell = table->visualRect(table->model()->index(row, 0));
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
  QApplication::processEvents();

  EXPECT_EQ(state.catalogue.CurRxName, name);
  EXPECT_EQ(form.caption(), "Velmora " + name);
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp]"),
            state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}));
  EXPECT_EQ(form.ComboDesignNM.listIndex(), 7);
  // The design-wavelength box's Click has redrawn the loaded working copy.
  EXPECT_GT(state.drawing.SurfCount.number(), 0);
  // The lens is drawn: the white drawing carries some dark lines.
  const QImage drawing = plot.image();
  int inked = 0;
  for (int y = 0; y < drawing.height(); y += 2)
    for (int x = 0; x < drawing.width(); x += 2)
      if (qGray(drawing.pixel(x, y)) < 128) ++inked;
  EXPECT_GT(inked, 100);
  EXPECT_TRUE(drawing.save(test::outputDir() + "/rx_listing_drawing.png"));
  EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/rx_listing_window.png"));
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  state.app.mainForm = nullptr;
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The main window after its load, as the user meets it: the working copy holds a prescription
// and the list stands on it.
class ListingWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    open();
    if (HasFatalFailure()) return;
    table = list;
    ASSERT_NE(table, nullptr);
    original = state.catalogue.CurRxName;
    surfaces = storedRows(original);
    ASSERT_GT(surfaces, 0);
  }
  double storedRows(const QString& name) {
    return state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {name}).number();
  }
  double workingRows(const QString& name) {
    return state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = ?", {name}).number();
  }
  int rowOf(const QString& name) const { return listRowOf(name); }
  void clickCell(int row, int col) { test::ClickCell(table, row, col); }
  // Clicks the current prescription's name, opens the cell with F2, replaces its text by keys
  // and ends with the given key.
  void typeName(const QString& keys, Qt::Key finish = Qt::Key_Return) {
    clickCell(rowOf(original), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Selected with End and Shift+Home: Ctrl+A is a menu command's key, in the cell too.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClicks(QApplication::focusWidget(), keys);
    QTest::keyClick(QApplication::focusWidget(), finish);
    QApplication::processEvents();
  }

  QTableView* table = nullptr;
  QString original;
  double surfaces = 0;
};

TEST_F(ListingWindow, ANameTypedIntoTheListRenamesThePrescriptionWithItsSurfaces) {
  typeName("  My triplet  ");
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  const QString renamed = "My triplet";
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT count(*) FROM [Rx] WHERE RxName = ?", {renamed}).number(), 1);
  EXPECT_EQ(storedRows(renamed), surfaces);
  EXPECT_EQ(storedRows(original), 0);
  EXPECT_EQ(workingRows(renamed), surfaces);
  EXPECT_EQ(state.catalogue.CurRxName, renamed);
  EXPECT_EQ(form->caption(), "Velmora " + renamed);
  EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/rx_listing_renamed.png"));

  // Away and back: the renamed prescription loads with its surfaces.
  const int other = rowOf(renamed) == 0 ? 1 : 0;
  clickCell(other, 1);
  ASSERT_NE(state.catalogue.CurRxName, renamed);
  clickCell(rowOf(renamed), 1);
  EXPECT_EQ(state.catalogue.CurRxName, renamed);
  EXPECT_EQ(workingRows(renamed), surfaces);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

struct RefusedName {
  const char* name;
  const char* typed;  // "%other" stands for another prescription's name in lower case
  const char* message;
  const char* title;
};

class ListingRefusal : public ListingWindow, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(ListingRefusal, KeepsTheOldNameAndItsSurfaces) {
  const RefusedName& c = GetParam();
  QString typed = c.typed;
  QString other;
  for (int r = 0; r < form->GridListing.rowCount() && other.isEmpty(); ++r)
    if (form->GridListing.cellValue(r, 0).toString() != original) other = form->GridListing.cellValue(r, 0).toString();
  typed.replace("%other", other.toLower());
  typeName(typed);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  QString expected = c.message;
  expected.replace("%other", other.toLower());
  EXPECT_EQ(dialogs.lastPrompt(), expected);
  EXPECT_EQ(dialogs.lastTitle(), c.title);
  EXPECT_EQ(storedRows(original), surfaces);
  EXPECT_EQ(workingRows(original), surfaces);
  EXPECT_EQ(state.catalogue.CurRxName, original);
  EXPECT_EQ(form->GridListing.cellValue(rowOf(original), 0).toString(), original);
  EXPECT_EQ(table->model()->index(rowOf(original), 0).data().toString(), original);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ListingRefusal,
    ::testing::Values(RefusedName{"Blank", "   ", "You must make an entry in the blank field.", "Velmora"},
                      RefusedName{"TakenInOtherCase", "%other",
                                  "An Rx with name '%other' already exists in this database.\r\n\r\n"
                                  "Enter a different name.",
                                  "Name Already in Use"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListingWindow, AValueTheDataFileRefusesIsReportedAndTheOldOneStays) {
  const int row = rowOf(original);
  constexpr int kAuthor = 15;  // at most 15 characters in the data file
  const Value before = form->GridListing.cellValue(row, kAuthor);
  clickCell(row, kAuthor);
  for (const char* k = "sixteen letters!"; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);  // as a keyboard does
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.lastPrompt(),
            "The change could not be stored in the lens and glass data file: the value does not suit this field.");
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT Author FROM [Rx] WHERE RxName = ?", {original}), before);
  EXPECT_EQ(form->GridListing.cellValue(row, kAuthor), before);
}

// Text in a number column is refused before it reaches the data file, with the program's own
// message, as the surface grid refuses it; the old value stays.
TEST_F(ListingWindow, TextInANumberColumnIsRefusedAndTheOldValueStays) {
  const int row = rowOf(original);
  const Value before = form->GridListing.cellValue(row, 9);  // SFactor, a number column
  clickCell(row, 9);
  for (const char* k = "wide"; *k; ++k) QTest::keyClick(QApplication::focusWidget(), *k);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), QStringList{"Please enter a number for SFactor."});
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT SFactor FROM [Rx] WHERE RxName = ?", {original}), before);
  EXPECT_EQ(form->GridListing.cellValue(row, 9), before);
}

TEST_F(ListingWindow, EscInTheListKeepsTheName) {
  typeName("Gone", Qt::Key_Escape);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(storedRows(original), surfaces);
  EXPECT_EQ(state.catalogue.CurRxName, original);
  EXPECT_FALSE(form->GridListing.editing());
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// "Filter Excluding Selection" on a maker: every prescription whose maker is not that one stays,
// those without a maker (Null, or an empty text) with them. The expected rows are read from the
// data file and filtered here.
TEST_F(ListingWindow, ExcludingAMakerKeepsThePrescriptionsWithoutOne) {
  const QString thorlabs = "AC254-100-A Achromat";
  db::Database& db = *state.app.ProgramDb;
  // One design without a maker as Null, one as an empty text.
  ASSERT_EQ(db.execute("UPDATE [Rx] SET Mfg = NULL WHERE RxName = ?", {"Cooke Triplet f/4 50mm"}), 1);
  ASSERT_EQ(db.execute("UPDATE [Rx] SET Mfg = '' WHERE RxName = ?", {"HST Ritchey-Chretien"}), 1);
  form->DataListing.refresh();
  QApplication::processEvents();
  QStringList expected;
  const auto rs = db.query("SELECT RxName, Mfg FROM [Rx] ORDER BY RxName");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (!rs->value("Mfg").toString().contains("thorlabs", Qt::CaseInsensitive)) expected << rs->value("RxName").toString();
  ASSERT_TRUE(expected.contains("Cooke Triplet f/4 50mm") && expected.contains("HST Ritchey-Chretien"));
  const auto makers = [&db] {
    QStringList out;
    const auto all = db.query("SELECT RxName, Mfg FROM [Rx] ORDER BY RxName");
    for (all->moveFirst(); !all->eof(); all->moveNext())
      out << all->value("RxName").toString() + "|" + (all->value("Mfg").isNull() ? "<null>" : all->value("Mfg").toString());
    return out;
  };
  const QStringList before = makers(), detail = test::DumpTable(db, "Rx Detail");

  const int mfg = app::Position(RxField::Mfg);
  clickCell(rowOf(thorlabs), mfg);
  ASSERT_EQ(form->GridListing.column(mfg).text(), "Thorlabs");
  QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->visualRect(table->currentIndex()).center());
  QApplication::processEvents();
  QMenu* popup = window->menuFor(&form->MenuPopupFilter);
  ASSERT_NE(popup, nullptr);
  QAction* exclude = window->actionFor(&form->MenuPopupFilterExclude);
  EXPECT_EQ(exclude->text(), "Filter &Excluding Selection 'Thorlabs'");
  exclude->trigger();
  popup->hide();
  QApplication::processEvents();

  QStringList shown;
  for (int r = 0; r < table->model()->rowCount(); ++r) shown << table->model()->index(r, 0).data().toString();
  shown.sort();
  EXPECT_EQ(shown, expected);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(makers(), before);
  EXPECT_EQ(test::DumpTable(db, "Rx Detail"), detail);
}

}  // namespace
}  // namespace vm
