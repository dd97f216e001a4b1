// A stored text that holds control characters (written by another tool) quoted in a message of
// the real window: the box shows it whole, each control character by its name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "support/main_window_widgets.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");

TEST(StoredControlCharactersWindow, AMediumWithANulIsQuotedWholeAndVisibly) {
  struct Case {
    const char* what;
    const char* sql;     // the medium as SQL
    QString shown;       // as the box quotes it
  } cases[] = {
      {"a NUL first", "CAST(X'00414952' AS TEXT)", QStringLiteral("<NUL>AIR")},
      {"an escape and a bell inside", "CAST(X'4E2D1B424B0737' AS TEXT)", QStringLiteral("N-<ESC>BK<BEL>7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::MainWindowWidgets w;
    {
      auto file = db::Database::open(w.folder.dataFile());
      file->execute(QStringLiteral("UPDATE [Rx Detail] SET Medium = %1 WHERE RxName = ? AND Surf = 1").arg(c.sql),
                    {kTriplet});
    }
    w.open();
    QStringList shown;
    w.dialogs.whileShown = [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        shown << (box->detailedText().isEmpty() ? box->text() : box->detailedText());
    };
    w.dialogs.showBoxes(true);
    w.dialogs.clear();
    w.chooseInList(kTriplet);
    w.dialogs.showBoxes(false);
    w.dialogs.whileShown = nullptr;
    const QString expected = "Glass Catalog index data for '" + c.shown +
                             "' is not available or could not be calculated for the design wavelength.\n\n"
                             "Select or Enter a different design wavelength.";
    EXPECT_TRUE(shown.contains(expected)) << shown.join("|").toStdString();
  }
}

}  // namespace
}  // namespace vm
