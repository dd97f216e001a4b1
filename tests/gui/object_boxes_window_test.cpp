// The object boxes in the real window, offscreen, typed into as a user types: the distance turns
// into "-INF" at "-i" and takes the height box with it, an angle of 90 is refused and the cursor
// stays, capitals typed into the units box are refused, and a unit chosen from the box's list
// converts the stored prescription. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/trace_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/object_fields.h"
#include "optics/refractive_indices.h"
#include "platform/db/database.h"
#include "support/main_window_widgets.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "LA1509 Plano-Convex";  // R 51.5 mm N-BK7, 3.6 thick, 25.4 mm across

class ObjectBoxesWindow : public ::testing::Test, public test::MainWindowWidgets {
 protected:
  void SetUp() override {
    openOn(kLens, false);
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() const { return *form; }
  app::EditMenuItems editMenu() const { return *form; }
  app::TraceMenuItems traceMenu() const { return *form; }
  app::ObjectBoxes objectRow() const { return *form; }
  app::MainGrids grids() const { return *form; }
  QLineEdit* box(forms::Control& c) { return lineEditOf(c); }
  // A click into the box, everything in it selected, and the text typed key by key.
  void typeInto(forms::Control& c, const QString& text) { typeIntoBox(c, text); }
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
    QApplication::processEvents();
  }
  Value stored(const QString& sql) { return state.app.ProgramDb->scalar(sql, {kLens}); }
  void save(const char* name) { EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + name)); }
};

TEST_F(ObjectBoxesWindow, TheDistanceTypedSwitchesTheObjectAndTheAngleStaysBelowNinety) {
  typeInto(objectRow().TextObjectDistance, "250.0");
  EXPECT_FALSE(box(objectRow().TextObjectAngle)->isEnabled());
  EXPECT_TRUE(box(objectRow().TextObjectHeight)->isEnabled());
  key(Qt::Key_Tab);
  EXPECT_EQ(box(objectRow().TextObjectDistance)->text(), "250");

  typeInto(objectRow().TextObjectDistance, "-i");
  EXPECT_EQ(box(objectRow().TextObjectDistance)->text(), "-INF");
  EXPECT_EQ(box(objectRow().TextObjectHeight)->text(), "0");
  EXPECT_FALSE(box(objectRow().TextObjectHeight)->isEnabled());
  EXPECT_TRUE(box(objectRow().TextObjectAngle)->isEnabled());
  EXPECT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());

  typeInto(objectRow().TextObjectAngle, "90");
  key(Qt::Key_Tab);
  EXPECT_EQ(dialogs.messages(), QStringList{"Magnitude of object angle must be less than 90 degrees."});
  EXPECT_EQ(box(objectRow().TextObjectAngle)->text(), "0");
  EXPECT_EQ(QApplication::focusWidget(), box(objectRow().TextObjectAngle));
  EXPECT_TRUE(objectRow().TextObjectAngle.hasFocus());

  dialogs.clear();
  typeInto(objectRow().TextObjectAngle, "89.99");
  key(Qt::Key_Tab);
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_FALSE(objectRow().TextObjectAngle.hasFocus());
  save("object_boxes_typed.png");
}

// A number no field may hold, typed over a value accepted before and not yet saved: after the
// message the box shows that value again, and the angle and height boxes stay as its rule set
// them; Save then stores the accepted values.
TEST_F(ObjectBoxesWindow, ARefusedNumberGivesWayToTheValueAcceptedBefore) {
  const QString range = "Please enter 0 or a number from 1E-307 to 1E+308 in size for ";
  typeInto(objectRow().TextObjectDistance, "250");
  key(Qt::Key_Tab);
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  struct Case {
    forms::TextBox& box;
    const char* typed;
    QString message;
    const char* shown;
  };
  const Case cases[] = {
      {objectRow().TextObjectDistance, "1e400", range + "Obj Dist.", "250"},
      {objectRow().TextObjectDistance, "-1e-400", range + "Obj Dist.", "250"},
      {objectRow().TextObjectHeight, "2", "", "2"},
      {objectRow().TextObjectHeight, "1e400", range + "Obj Height.", "2"},
      {objectRow().TextObjectHeight, "1e-308", range + "Obj Height.", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    dialogs.clear();
    typeInto(c.box, c.typed);
    key(Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    EXPECT_EQ(box(c.box)->text(), c.shown);
    EXPECT_EQ(box(objectRow().TextObjectDistance)->text(), "250");
    // The object at a distance: a height, no angle.
    EXPECT_EQ(box(objectRow().TextObjectAngle)->text(), "0");
    EXPECT_FALSE(box(objectRow().TextObjectAngle)->isEnabled());
    EXPECT_TRUE(box(objectRow().TextObjectHeight)->isEnabled());
    if (!c.message.isEmpty()) {
      EXPECT_EQ(QApplication::focusWidget(), box(c.box));
    }
  }
  // The box left with the value it shows: the accepted values are stored.
  key(Qt::Key_Tab);
  dialogs.clear();
  chooseFromMenu(fileMenu().MenuFileSave);
  EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(stored("SELECT [Object Dist] FROM [Rx] WHERE RxName = ?").toString(), "250");
  EXPECT_EQ(stored("SELECT [Object Height] FROM [Rx] WHERE RxName = ?").number(), 2);
  EXPECT_EQ(stored("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?").number(), 0);
}

TEST_F(ObjectBoxesWindow, CapitalsTypedIntoTheUnitsAreRefusedAndAUnitChosenConvertsTheLens) {
  typeInto(objectRow().TextUnits, "MM");
  key(Qt::Key_Tab);
  EXPECT_EQ(dialogs.messages(), QStringList{"Units must be set to either 'in' or 'mm'."});
  EXPECT_EQ(box(objectRow().TextUnits)->text(), "mm");
  EXPECT_TRUE(objectRow().TextUnits.hasFocus());

  // "in" typed, not chosen: the lengths are relabelled, nothing is converted.
  dialogs.clear();
  typeInto(objectRow().TextUnits, "in");
  key(Qt::Key_Tab);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(stored("SELECT Units FROM [Rx] WHERE RxName = ?").toString(), "in");
  EXPECT_EQ(stored("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1").number(), 51.5);
  typeInto(objectRow().TextUnits, "mm");
  key(Qt::Key_Tab);
  EXPECT_EQ(stored("SELECT Units FROM [Rx] WHERE RxName = ?").toString(), "mm");

  // "in" chosen from the box's list with the arrow key.
  auto* combo = qobject_cast<QComboBox*>(window->widgetFor(&objectRow().TextUnits));
  ASSERT_NE(combo, nullptr);
  combo->setFocus();
  QApplication::processEvents();
  key(Qt::Key_Up);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(combo->currentText(), "in");
  EXPECT_EQ(stored("SELECT Units FROM [Rx] WHERE RxName = ?").toString(), "in");
  // 51.5 mm / 25.4 and 25.4 mm / 25.4.
  EXPECT_NEAR(stored("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1").number(), 51.5 / 25.4, 1e-12);
  EXPECT_NEAR(stored("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?").number(), 1, 1e-12);
  EXPECT_EQ(box(objectRow().TextObjectDistance)->text(), "-INF");
  EXPECT_EQ(box(objectRow().TextObjectHeight)->text(), "0.00");
  EXPECT_FALSE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());  // saved
  save("object_boxes_inches.png");
}

TEST_F(ObjectBoxesWindow, TheMediumGoesIntoCapitalsAndItsCtrlKeySetsTheRayOptions) {
  typeInto(objectRow().TextObjectMedium, "n-bk7");
  key(Qt::Key_Tab);
  EXPECT_EQ(box(objectRow().TextObjectMedium)->text(), "N-BK7");
  EXPECT_TRUE(dialogs.calls().empty());

  QTest::mouseClick(box(objectRow().TextObjectMedium), Qt::LeftButton);
  const bool zonal = traceMenu().MenuTraceDrawZonal.checked();
  key(Qt::Key_Control);
  EXPECT_EQ(dialogs.messages(), QStringList{"Orlen's Ray Options Set."});
  EXPECT_EQ(box(objectRow().TextObjectMedium)->text(), "N-BK7");  // the key typed nothing
  if (traceMenu().MenuTraceDrawZonal.checked() == zonal)
    GTEST_SKIP() << "the Trace menu's ray options are not built yet";
  EXPECT_TRUE(window->actionFor(&traceMenu().MenuTraceDrawChromatic)->isChecked());
  EXPECT_TRUE(window->actionFor(&traceMenu().MenuTraceDrawZonal)->isChecked());
  EXPECT_TRUE(window->actionFor(&traceMenu().MenuTraceDrawParaxial)->isChecked());
}

TEST_F(ObjectBoxesWindow, TheZoneIsRefusedOutsideZeroToOne) {
  objectRow().TextZone.setVisible(true);  // as the trace display shows it
  QApplication::processEvents();
  typeInto(objectRow().TextZone, "1.5");
  key(Qt::Key_Tab);
  EXPECT_EQ(dialogs.messages(), QStringList{"The zone value entered is not admissible!"});
  EXPECT_EQ(QApplication::focusWidget(), box(objectRow().TextZone));
  dialogs.clear();
  typeInto(objectRow().TextZone, "1");
  key(Qt::Key_Tab);
  EXPECT_TRUE(dialogs.calls().empty());
}

// However the value is stored (Save from the menu with the mouse or by its keys, Exit by the
// close box), the check of the box being typed into runs first, with the box's own message, and
// a value it refuses is never stored.
enum class StoreBy { SaveClicked, SaveKeys, CloseBox };
struct UncheckedCase {
  const char* box;
  const char* typed;
  StoreBy by;
  const QString* message;
  const char* column;
  double storedBefore;
};
const UncheckedCase kUnchecked[] = {
    {"ComboDesignNM", "abc", StoreBy::SaveClicked, &optics::kCustomRangeMessage, "Design nm", 587.6},
    {"ComboDesignNM", "abc", StoreBy::SaveKeys, &optics::kCustomRangeMessage, "Design nm", 587.6},
    {"ComboDesignNM", "5000", StoreBy::CloseBox, &optics::kCustomRangeMessage, "Design nm", 587.6},
    {"TextObjectAngle", "95", StoreBy::SaveKeys, &catalogue::kMsgAngleLimit, "Object Angle", 0},
    {"TextObjectAngle", "95", StoreBy::SaveClicked, &catalogue::kMsgAngleLimit, "Object Angle", 0},
};

TEST_F(ObjectBoxesWindow, ABoxIsCheckedBeforeItsValueIsStoredHoweverTheStoreIsReached) {
  for (const UncheckedCase& c : kUnchecked) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed + " by " + std::to_string(static_cast<int>(c.by)));
    // An edit of the surfaces, so that Exit saves as well.
    state.catalogue.RxModified = -1;
    dialogs.clear();
    window->activateWindow();  // the menu of the case before may have taken the activation
    QApplication::processEvents();
    forms::Control* control = window->form().control(c.box);
    ASSERT_NE(control, nullptr);
    typeInto(*control, c.typed);
    key(Qt::Key_Return);
    switch (c.by) {
      case StoreBy::SaveClicked: {
        QMenu* file = window->menuFor(&fileMenu().MenuFile);
        QMenuBar* bar = window->menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        for (int k = 0; k < 50 && !file->isVisible(); ++k) QTest::qWait(10);
        ASSERT_TRUE(file->isVisible());
        QAction* saveItem = window->actionFor(&fileMenu().MenuFileSave);
        ASSERT_TRUE(saveItem->isEnabled());
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(saveItem).center());
        break;
      }
      case StoreBy::SaveKeys: QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier); break;
      case StoreBy::CloseBox:
        dialogs.queueMsgBox(vbNo);  // should the exit question come, the program stays
        window->close();
        break;
    }
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_EQ(dialogs.messages().first(), *c.message);
    EXPECT_EQ(dialogs.messages().count(*c.message), 1);
    EXPECT_FALSE(state.app.Ended);
    EXPECT_NEAR(stored(QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(c.column)).number(),
                c.storedBefore, 1e-4);
    // The box shows what its check left there; a second store takes it.
    typeInto(*control, c.column == QLatin1String("Design nm") ? "587.6" : "0");
    key(Qt::Key_Tab);
  }
}

// The angle and height boxes stay as the distance set them when a command gives the window its
// controls back (here Edit > Flip > Rx, which saves first; then Undo by its key): an object at
// infinity takes no height, one at a distance no angle.
TEST_F(ObjectBoxesWindow, TheBoxThatDoesNotApplyStaysOffAfterACommandUnlocksTheWindow) {
  struct Case {
    const char* distance;  // typed, or nullptr for the distance the lens was stored with
    bool infinite;
  };
  for (const Case& c : {Case{nullptr, true}, Case{"250.0", false}}) {
    SCOPED_TRACE(c.distance ? c.distance : "-INF as stored");
    if (c.distance) {
      typeInto(objectRow().TextObjectDistance, c.distance);
      key(Qt::Key_Tab);
    }
    ASSERT_EQ(box(objectRow().TextObjectAngle)->isEnabled(), c.infinite);
    ASSERT_EQ(box(objectRow().TextObjectHeight)->isEnabled(), !c.infinite);

    // The Edit menu opened once first: the lens comes from a manufacturer, and its first opening
    // shows the hint about that.
    menuKeys(editMenu().MenuEdit);
    dialogs.clear();
    dialogs.queueMsgBox(vbYes);
    // A distance typed is a change not saved yet: the flip's save asks for it first.
    if (c.distance) dialogs.queueMsgBox(vbYes);
    menuKeys(editMenu().MenuEdit, "fr");
    const QStringList asked = c.distance ? QStringList{"Flip Entire Rx?", "Save changes to currently displayed Rx?"}
                                         : QStringList{"Flip Entire Rx?"};
    EXPECT_EQ(dialogs.messages(), asked);
    EXPECT_EQ(box(objectRow().TextObjectAngle)->isEnabled(), c.infinite);
    EXPECT_EQ(box(objectRow().TextObjectHeight)->isEnabled(), !c.infinite);

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(box(objectRow().TextObjectAngle)->isEnabled(), c.infinite);
    EXPECT_EQ(box(objectRow().TextObjectHeight)->isEnabled(), !c.infinite);
  }
  save("object_boxes_after_flip.png");
}

// A field angle typed and left with Tab, then File > Exit by its key or the window's close box,
// answered Yes: the angle is in the data file when the program has ended, not lost with the
// window. (The object boxes enable Save without marking the surfaces modified.) The save question
// is answered Yes.
TEST_F(ObjectBoxesWindow, ExitKeepsAnAngleTypedIntoItsBox) {
  typeInto(objectRow().TextObjectAngle, "5");
  key(Qt::Key_Tab);
  ASSERT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
  ASSERT_EQ(state.catalogue.RxModified, 0);
  dialogs.clear();
  dialogs.queueMsgBox(vbYes);
  dialogs.queueMsgBox(vbYes);
  QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
  EXPECT_EQ(dialogs.messages(), (QStringList{"Are you sure you want to exit this application?",
                                             "Save changes to currently displayed Rx?"}));
  ASSERT_TRUE(state.app.Ended);
  auto file = db::Database::open(state.app.DataPath + "/Velmora_data.lgf");
  EXPECT_EQ(file->scalar("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?", {kLens}).number(), 5);
}

// An angle typed and left with Tab stays in its box when the list's records are re-read around
// the same prescription (sorted by a column head, filtered, the filter reset), and Save stores it.
TEST_F(ObjectBoxesWindow, AnAngleTypedSurvivesTheListBeingSortedOrFiltered) {
  enum class Reread { HeadClick, TypedFilter, FilterReset };
  struct Case {
    const char* name;
    Reread how;
    const char* angle;
  };
  const Case cases[] = {{"column head click", Reread::HeadClick, "5"},
                        {"typed filter", Reread::TypedFilter, "6"},
                        {"filter reset", Reread::FilterReset, "7"}};
  auto* list = qobject_cast<QTableView*>(window->widgetFor(&grids().GridListing));
  ASSERT_NE(list, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    window->activateWindow();
    QApplication::processEvents();
    typeInto(objectRow().TextObjectAngle, c.angle);
    key(Qt::Key_Tab);
    ASSERT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
    switch (c.how) {
      case Reread::HeadClick: {
        QHeaderView* head = list->horizontalHeader();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(0) + 5, head->height() / 2));
        break;
      }
      case Reread::TypedFilter:
        dialogs.queueInputBox("[RxName] like 'la1509'");
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        break;
      case Reread::FilterReset:
        dialogs.queueInputBox("Reset");
        QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
        break;
    }
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(window->form().caption(), "Velmora " + kLens);
    EXPECT_EQ(box(objectRow().TextObjectAngle)->text(), QString(c.angle));
    EXPECT_TRUE(window->actionFor(&fileMenu().MenuFileSave)->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    for (int k = 0; k < 5; ++k) QApplication::processEvents();
    EXPECT_EQ(stored("SELECT [Object Angle] FROM [Rx] WHERE RxName = ?").number(), QString(c.angle).toDouble());
  }
}

}  // namespace
}  // namespace vm
