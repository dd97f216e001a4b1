// Prescription names that differ only by blanks at their end, as another program may write them
// into the lens file ("Cooke" and "Cooke "): in the real window each is its own prescription,
// loaded from its own rows and saved into them, the other one's rows untouched.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>
#include <QTest>

#include "app/file_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

class BlankEndedNamesWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  app::FileMenuItems fileMenu() { return *form; }
  // Two copies of the triplet, told apart by the radius of their first surface.
  void SetUp() override {
    auto file = db::Database::open(folder.dataFile());
    for (const auto& [name, radius] : {std::pair{"Cooke", 11.0}, std::pair{"Cooke ", 22.0}}) {
      file->execute("INSERT INTO [Rx] SELECT ?, Description, Mfg, [Design FL], [Dia(1)], Units, [Design nm], "
                    "[Object Dist], [Object Medium], SFactor, Xo, Yo, RelF, RelD, ReadOnly, Author, [Object Angle], "
                    "[Object Height], Link, [Red nm], [Blue nm] FROM [Rx] WHERE RxName = ?",
                    {QString(name), kTriplet});
      file->execute("INSERT INTO [Rx Detail] SELECT ?, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                    "mAxis, XDist, YDist, Components FROM [Rx Detail] WHERE RxName = ?",
                    {QString(name), kTriplet});
      file->execute("UPDATE [Rx Detail] SET R_of_C = ? WHERE RxName = ? AND Surf = 1", {radius, QString(name)});
    }
  }
  QStringList rowsOf(const QString& name) {
    QStringList out;
    for (const QString& row : test::DumpTable(*state.app.ProgramDb, "Rx Detail"))
      if (row.section('|', 0, 0) == name) out << row;
    return out;
  }
  double firstRadius(const QString& table, const QString& name) {
    return state.app.ProgramDb
        ->scalar(QStringLiteral("SELECT R_of_C FROM [%1] WHERE RxName = ? AND Surf = 1").arg(table), {name})
        .number();
  }
};

TEST_F(BlankEndedNamesWindow, EachNameLoadsAndSavesItsOwnRows) {
  open();
  ASSERT_FALSE(HasFatalFailure());
  for (const auto& [name, other, radius] :
       {std::tuple{QString("Cooke "), QString("Cooke"), 22.0}, std::tuple{QString("Cooke"), QString("Cooke "), 11.0}}) {
    SCOPED_TRACE(("'" + name + "'").toStdString());
    chooseInList(name);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(firstRadius("Rx Detail Temp", name), radius);
    EXPECT_EQ(list->currentIndex().row(), listRowOf(name));
    const QStringList others = rowsOf(other);
    const QStringList records = test::DumpTable(*state.app.ProgramDb, "Rx");

    if (!state.catalogue.GridExpanded) expandSurfaceGrid();
    test::ClickCell(grid, 0, 6);  // the radius of surface 1
    keys(QString::number(radius + 1));
    key(Qt::Key_Tab);
    chooseFromMenu(fileMenu().MenuFileSave);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(state.catalogue.RxModified, 0);
    EXPECT_EQ(firstRadius("Rx Detail", name), radius + 1);
    EXPECT_EQ(rowsOf(other), others);
    QStringList otherRecord = test::DumpTable(*state.app.ProgramDb, "Rx"), otherBefore = records;
    otherRecord.removeIf([&](const QString& row) { return row.section('|', 0, 0) != other; });
    otherBefore.removeIf([&](const QString& row) { return row.section('|', 0, 0) != other; });
    EXPECT_EQ(otherRecord, otherBefore);
    EXPECT_EQ(otherRecord.size(), 1);
    dialogs.clear();
  }
  EXPECT_TRUE(state.skippedSteps.empty());
}

}  // namespace
}  // namespace vm
