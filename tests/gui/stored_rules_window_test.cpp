// Prescriptions that another program left in the lens file against its rules, chosen in the real
// window, offscreen: each is refused with one message and nothing of it is changed; values the
// window cannot use are told once and left in the file; a long report fits the screen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

const QString kAchromat = QStringLiteral("AC254-100-A Achromat");
const QString kSinglet = QStringLiteral("LA1509 Plano-Convex");

// A copy of a stored prescription's record under a new name, with some fields replaced.
QString CopyRecord(const QString& from, const QString& to, const QString& units = "Units",
                   const QString& designNm = "[Design nm]", const QString& redNm = "[Red nm]") {
  return QStringLiteral(
             "INSERT INTO Rx SELECT '%2', Description, Mfg, [Design FL], [Dia(1)], %3, %4, [Object Dist], "
             "[Object Medium], SFactor, Xo, Yo, RelF, RelD, ReadOnly, Author, [Object Angle], [Object Height], Link, "
             "%5, [Blue nm] FROM Rx WHERE RxName = '%1'")
      .arg(from, to, units, designNm, redNm);
}

// A copy of its surfaces, the number and type given as SQL over the stored ones.
QString CopySurfaces(const QString& from, const QString& to, const QString& surf = "Surf",
                     const QString& type = "Type") {
  return QStringLiteral(
             "INSERT INTO [Rx Detail] SELECT '%2', %3, %4, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, mAxis, "
             "XDist, YDist, Components FROM [Rx Detail] WHERE RxName = '%1'")
      .arg(from, to, surf, type);
}

// The rows as an outside editor leaves them (sqlite3 on the lens file while no program runs).
void WriteHostileRows(const QString& dataFile) {
  auto file = db::Database::open(dataFile);
  const QStringList sql = {
      CopyRecord(kSinglet, "ZZ Many"),
      "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 10000) "
      "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, XDist) "
      "SELECT 'ZZ Many', k, 'Flat', CASE k % 2 WHEN 1 THEN 'N-BK7' ELSE 'AIR' END, 25.4, k > 1 FROM n",
      CopyRecord(kAchromat, "ZZ Gapped"),
      CopySurfaces(kAchromat, "ZZ Gapped", "CASE Surf WHEN 1 THEN 0 WHEN 2 THEN 1.5 ELSE 3 END"),
      CopyRecord(kSinglet, "ZZ Empty"),
      CopyRecord(kSinglet, "ZZ Furlongs", "'furlongs'"),
      CopySurfaces(kSinglet, "ZZ Furlongs"),
      CopyRecord(kSinglet, "ZZ Toroid"),
      CopySurfaces(kSinglet, "ZZ Toroid", "Surf", "CASE Surf WHEN 1 THEN 'Toroid' ELSE Type END"),
      CopyRecord(kSinglet, "ZZ Waves", "Units", "-1e308", "'NaN'"),
      CopySurfaces(kSinglet, "ZZ Waves"),
  };
  for (const QString& s : sql) file->execute(s);
}

// Whether the drawing holds any dark point.
bool Inked(const Canvas& plot) {
  const QImage drawing = plot.image();
  for (int y = 0; y < drawing.height(); y += 2)
    for (int x = 0; x < drawing.width(); x += 2)
      if (qGray(drawing.pixel(x, y)) < 128) return true;
  return false;
}

// A lens export file made from the folder's template, holding one prescription 'Bad' whose
// `surfaces` surfaces are all refused by the import (type 'Toroid').
QString RefusedImportFile(const test::DataFolder& folder, const test::TempFolder& out, int surfaces) {
  const QString source = out.file("bad.lxf");
  EXPECT_TRUE(QFile::copy(folder.file("Velmora_structure.lxf"), source));
  QFile(source).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  auto file = db::Database::open(source);
  file->execute("INSERT INTO Rx (RxName, Units, [Design nm], [Object Dist], [Object Medium], [Dia(1)], ReadOnly) "
                "VALUES ('Bad', 'mm', 587.6, '-INF', 'AIR', 10, 0)");
  file->execute("WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < ?) "
                "INSERT INTO [Rx Detail] (RxName, Surf, Type, Medium, Diameter, XDist) "
                "SELECT 'Bad', k, 'Toroid', 'AIR', 10, k > 1 FROM n",
                {surfaces});
  return source;
}

class StoredRulesWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    WriteHostileRows(folder.dataFile());
    open();
    if (HasFatalFailure()) return;
    chooseInList(kAchromat);
    dialogs.clear();
  }
  db::Database& db() { return *state.app.ProgramDb; }
  // The lens file's prescriptions, every row, but for the fields a drawing derives (Design FL,
  // SFactor, RelF, RelD), which it may store.
  QStringList lensFile() {
    QStringList rows;
    auto rx = db().query("SELECT RxName, Description, Mfg, [Dia(1)], Units, [Design nm], [Object Dist], "
                         "[Object Medium], Xo, Yo, ReadOnly, Author, [Object Angle], [Object Height], Link, [Red nm], "
                         "[Blue nm] FROM [Rx] ORDER BY rowid");
    for (rx->moveFirst(); !rx->eof(); rx->moveNext()) {
      QStringList cells;
      for (int k = 0; k < 17; ++k) cells << (rx->value(k).isNull() ? "<null>" : rx->value(k).toString());
      rows << cells.join("|");
    }
    return rows + test::DumpTable(db(), "Rx Detail");
  }
  QStringList workingCopy() { return test::DumpTable(db(), "Rx Detail Temp"); }
  void click(const QString& name) {
    const int row = listRowOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    test::ClickCell(list, row, 1);
    QApplication::processEvents();
  }
};

TEST_F(StoredRulesWindow, APrescriptionAgainstTheLensFileRulesIsRefusedWithOneMessage) {
  const QString numbers = "Surfaces are numbered 1, 2, 3, ... up to 99, each number once and none left out.";
  const struct {
    const char* name;
    QString message;
  } cases[] = {
      {"ZZ Many", "'ZZ Many' cannot be loaded: it has 10000 surfaces. A prescription has 1 to 99 surfaces."},
      {"ZZ Gapped", "'ZZ Gapped' cannot be loaded: its surfaces are numbered 0, 1.5, 3. " + numbers},
      {"ZZ Empty", "'ZZ Empty' cannot be loaded: it has no surfaces. A prescription has 1 to 99 surfaces."},
      {"ZZ Furlongs",
       "'ZZ Furlongs' cannot be loaded: Units 'furlongs' is refused. Units must be set to either 'in' or 'mm'."},
      {"ZZ Toroid",
       "'ZZ Toroid' cannot be loaded: surface 1 has the type 'Toroid'. The types are Sphere, Flat, Iris, Ellipse, "
       "Parabola, Hyperbola and General."},
  };
  const QStringList stored = lensFile();
  const QStringList working = workingCopy();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    click(c.name);
    EXPECT_EQ(dialogs.messages(), QStringList{c.message});
    // The list stays on the refused prescription; the window shows that nothing is loaded.
    EXPECT_EQ(form->GridListing.cellValue(form->GridListing.row(), 0).toString(), c.name);
    EXPECT_EQ(form->caption(), "Velmora");
    EXPECT_FALSE(Inked(plot));
    EXPECT_FALSE(menuEnabled(form->MenuTrace));
    EXPECT_FALSE(menuEnabled(form->MenuEdit));
    EXPECT_FALSE(window->widgetFor(&form->GridDetail)->isEnabled());
    // Nothing of it was read or changed.
    EXPECT_EQ(workingCopy(), working);
    EXPECT_EQ(lensFile(), stored);
    // Another prescription loads as ever.
    dialogs.clear();
    chooseInList(kAchromat);
    EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(form->caption(), "Velmora " + kAchromat);
    EXPECT_TRUE(Inked(plot));
    EXPECT_TRUE(menuEnabled(form->MenuTrace));
    dialogs.clear();
  }
  EXPECT_EQ(lensFile(), stored);
}

TEST_F(StoredRulesWindow, StoredWavelengthsThatCannotBeUsedAreToldOnceAndKept) {
  const QStringList stored = lensFile();
  click("ZZ Waves");
  EXPECT_EQ(dialogs.messages(),
            QStringList{"Some values of 'ZZ Waves' cannot be used. The file keeps them as they are; these are used "
                        "instead:\r\n\r\nRed nm 'NaN' is none of the lines of Trace > Options: 656.3 is used.\r\n"
                        "Design nm -1E+308: Custom wavelengths must be within the range from 200 to 2,000 nm. 587.6 "
                        "is used."});
  EXPECT_EQ(form->caption(), "Velmora ZZ Waves");
  EXPECT_EQ(form->ComboDesignNM.text(), " 587.6 Helium d");
  EXPECT_TRUE(form->MenuViewOptionsHydrogenRed[7].checked());
  EXPECT_TRUE(Inked(plot));
  // Shown again, it says nothing new; nothing stored changed.
  dialogs.clear();
  chooseFromMenu(form->MenuViewRefresh);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  // An import that imports nothing shows it again as it is shown: the stored wavelength stays out
  // of the box, and nothing else is said.
  test::TempFolder out;
  dialogs.queueOpenFile(RefusedImportFile(folder, out, 1));
  chooseFromMenu(form->MenuFileImport);
  ASSERT_EQ(dialogs.messages().size(), 2) << dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(dialogs.messages()[1].startsWith("No prescription was imported."));
  EXPECT_EQ(form->ComboDesignNM.text(), " 587.6 Helium d");
  EXPECT_EQ(lensFile(), stored);
}

// Edit > Undo reads the stored rows again: rows another program made unloadable meanwhile are
// refused, and the working copy stays as it is.
TEST_F(StoredRulesWindow, UndoRefusesStoredRowsMadeUnloadableMeanwhile) {
  {
    auto file = db::Database::open(folder.dataFile());
    file->execute("UPDATE [Rx Detail] SET Surf = Surf + 10 WHERE RxName = ?", {kAchromat});
  }
  const QStringList working = workingCopy();
  form->MenuEditUndo_Click();
  EXPECT_EQ(dialogs.messages(),
            QStringList{"'" + kAchromat +
                        "' cannot be loaded: its surfaces are numbered 11, 12, 13. Surfaces are numbered 1, 2, 3, "
                        "... up to 99, each number once and none left out."});
  EXPECT_EQ(workingCopy(), working);
}

// File > Link to a file that does not hold the working copy's prescription: its first
// prescription that can be loaded is shown, never one against the rules.
TEST_F(StoredRulesWindow, LinkShowsTheFirstPrescriptionThatCanBeLoaded) {
  test::TempFolder other;
  const QString linked = other.file("other.lgf");
  ASSERT_TRUE(QFile::copy(folder.dataFile(), linked));
  QString first;
  {
    auto file = db::Database::open(linked);
    file->execute("DELETE FROM Rx WHERE RxName = ?", {kAchromat});
    first = file->scalar("SELECT RxName FROM [Rx Detail] ORDER BY rowid LIMIT 1").toString();
    file->execute("UPDATE [Rx Detail] SET Surf = Surf + 10 WHERE RxName = ?", {first});
  }
  const QStringList before = [&] {
    auto file = db::Database::open(linked);
    return test::DumpTable(*file, "Rx Detail");
  }();
  dialogs.queueMsgBox(vbOK);
  dialogs.queueOpenFile(linked);
  chooseFromMenu(form->MenuFileLink);
  EXPECT_NE(state.catalogue.CurRxName, first);
  EXPECT_EQ(db().scalar("SELECT group_concat(Surf) FROM (SELECT Surf FROM [Rx Detail Temp] ORDER BY Surf)").toString(),
            db().scalar("SELECT group_concat(Surf) FROM (SELECT Surf FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf)",
                        {state.catalogue.CurRxName})
                .toString());
  EXPECT_EQ(db().scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE Surf > 10").number(), 0);
  auto file = db::Database::open(linked);
  EXPECT_EQ(test::DumpTable(*file, "Rx Detail"), before);
}

// A report longer than the screen is high: the box stays on the screen with every button, its
// head shown and the whole text in its details, which scroll.
TEST_F(StoredRulesWindow, AnImportReportOf400RefusedSurfacesFitsTheScreen) {
  test::TempFolder out;
  const QString source = RefusedImportFile(folder, out, 400);
  const QStringList stored = lensFile();
  QRect screen;
  struct Seen {
    int height = 0;
    bool onScreen = false, buttonsShown = false, detailsOnScreen = false;
    QString text;
  };
  std::vector<Seen> seen;
  const auto fits = [&](QMessageBox* box) {
    if (!screen.contains(box->frameGeometry())) return false;
    for (QAbstractButton* b : box->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      if (!screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) return false;
    }
    return true;
  };
  dialogs.whileShown = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    screen = box->screen()->availableGeometry();
    Seen s;
    s.height = box->frameGeometry().height();
    s.onScreen = fits(box);
    s.text = box->detailedText().isEmpty() ? box->text() : box->detailedText();
    s.buttonsShown = !box->buttons().isEmpty();
    // The details opened: still on the screen.
    s.detailsOnScreen = true;
    for (QPushButton* b : box->findChildren<QPushButton*>()) {
      if (!b->isVisible() || !b->text().contains("Details")) continue;
      b->click();
      QApplication::processEvents();
      s.detailsOnScreen = fits(box);
    }
    seen.push_back(s);
  };
  dialogs.showBoxes(true);
  dialogs.queueOpenFile(source);
  chooseFromMenu(form->MenuFileImport);
  dialogs.showBoxes(false);
  dialogs.whileShown = nullptr;
  const QStringList m = dialogs.messages();
  ASSERT_FALSE(m.isEmpty());
  // A line for each surface and each of its values refused, and one for the record.
  EXPECT_GT(m.last().count("'Bad' was not imported: surface "), 400);
  ASSERT_EQ(seen.size(), static_cast<size_t>(m.size()));
  EXPECT_EQ(seen.back().text, QString(m.last()).replace("\r\n", "\n"));
  for (const Seen& s : seen) {
    EXPECT_TRUE(s.onScreen) << s.height << " on " << screen.height();
    EXPECT_TRUE(s.detailsOnScreen);
    EXPECT_TRUE(s.buttonsShown);
  }
  EXPECT_EQ(lensFile(), stored);
}

}  // namespace
}  // namespace vm
