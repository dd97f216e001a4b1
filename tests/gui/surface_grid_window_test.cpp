// The surface grid and the File menu in the real window, offscreen, with clicks and keys: an
// edit marks the prescription unsaved and enables Save, Save redraws it with its new focal
// length, a click on a row makes that surface current and moves the marker, and choosing another
// prescription after an edit asks to save. Pictures are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>

#include "app/app_state.h"
#include "app/frm_splash.h"
#include "app/file_menu_items.h"
#include "app/main_grids.h"
#include "app/object_boxes.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/shell_open.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "display/surface_drawing.h"
#include "catalogue/glass_catalog.h"
#include "gui/form_window.h"
#include "gui/qt_form_host.h"
#include "platform/canvas.h"
#include "platform/screen_info.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/main_window_widgets.h"
#include "support/modal_steps.h"
#include "support/qt_print.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kLens = "LA1509 Plano-Convex";  // R 51.5 N-BK7, flat behind, 3.6 thick
// Lensmaker's equation for a plano-convex lens, curved face first: f = R / (n - 1) whatever its
// thickness; N-BK7 nd = 1.51680 (Schott data sheet).
constexpr double kNdBk7 = 1.51680;

class SurfaceGridWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    // The lens, chosen in the list; then the surface grid shown with the expand button.
    openOn(kLens, true);
  }
  // What the cases reach of the window, as narrow views.
  app::FileMenuItems fileMenu() { return *form; }
  app::MainGrids grids() { return *form; }
  app::ObjectBoxes objectRow() { return *form; }
  int rowOf(const QString& name) const { return listRowOf(name); }
  void click(QTableView* view, int row, int col) { test::ClickCell(view, row, col); }
  void doubleClick(QTableView* view, int row, int col) {
    const QPoint p = view->visualRect(view->model()->index(row, col)).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
  // Keys as a keyboard sends them, each to the widget that has the focus.
  void keys(const QString& text) {
    for (QChar ch : text) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
    QApplication::processEvents();
  }
  void key(Qt::Key k) {
    QTest::keyClick(QApplication::focusWidget(), k);
    QApplication::processEvents();
  }
  double stored(const char* sql) { return state.app.ProgramDb->scalar(sql, {kLens}).number(); }
  bool saveEnabled() { return window->actionFor(&fileMenu().MenuFileSave)->isEnabled(); }
  QString textSurf() { return qobject_cast<QLineEdit*>(window->widgetFor(&objectRow().TextSurf))->text(); }
  // The grey marker lines of the current surface, by their mean x.
  double markerX() {
    double sum = 0;
    int n = 0;
    for (const DrawnItem& it : plot.drawn()) {
      if (it.kind != DrawnItem::Kind::Line || it.colour != display::kGrey || it.style != 0) continue;
      sum += it.x1 + it.x2;
      n += 2;
    }
    return n ? sum / n : std::nan("");
  }
  void save(const char* name) { EXPECT_TRUE(window->grab().toImage().save(test::outputDir() + "/" + name)); }

};

TEST_F(SurfaceGridWindow, AnEditMarksTheRxUnsavedAndSaveRedrawsItWithItsNewFocalLength) {
  EXPECT_FALSE(saveEnabled());
  EXPECT_NEAR(stored("SELECT [Design FL] FROM [Rx] WHERE RxName = ?"), 51.5 / (kNdBk7 - 1), 1e-3);
  click(grid, 0, 6);  // Rc of surface 1
  keys("60");
  key(Qt::Key_Tab);
  EXPECT_EQ(state.catalogue.RxModified, -1);
  EXPECT_TRUE(saveEnabled());
  EXPECT_EQ(grids().GridDetail.col(), 7);
  save("surface_grid_edited.png");
  const QImage before = plot.image();

  window->actionFor(&fileMenu().MenuFileSave)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_EQ(stored("SELECT R_of_C FROM [Rx Detail] WHERE RxName = ? AND Surf = 1"), 60);
  EXPECT_NEAR(stored("SELECT [Design FL] FROM [Rx] WHERE RxName = ?"), 60 / (kNdBk7 - 1), 1e-3);
  EXPECT_FALSE(saveEnabled());
  EXPECT_EQ(state.catalogue.RxModified, 0);
  EXPECT_NE(plot.image(), before);  // drawn again, with the flatter surface
  EXPECT_TRUE(plot.image().save(test::outputDir() + "/surface_grid_saved_drawing.png"));
  save("surface_grid_saved.png");
}

TEST_F(SurfaceGridWindow, AClickOnARowMakesItTheCurrentSurfaceWithTheMarker) {
  click(grid, 0, 4);
  EXPECT_EQ(textSurf(), "1");
  click(grid, 1, 4);
  EXPECT_EQ(textSurf(), "2");
  EXPECT_EQ(objectRow().TextSurf.text(), "2");
  EXPECT_NEAR(markerX(), state.drawing.VertexX[2], 0.5);
  EXPECT_EQ(state.catalogue.RxModified, 0);
  EXPECT_FALSE(saveEnabled());
  save("surface_grid_row2.png");
}

TEST_F(SurfaceGridWindow, ChoosingAnotherRxAfterAnEditAsksToSave) {
  click(grid, 1, 5);  // Distance of surface 2
  keys("4.5");
  key(Qt::Key_Return);
  ASSERT_TRUE(saveEnabled());
  dialogs.queueMsgBox(vbNo);
  const int other = rowOf("Cooke Triplet f/4 50mm");
  click(list, other, 1);
  EXPECT_EQ(dialogs.messages(), QStringList{"Save changes to currently displayed Rx?"});
  EXPECT_EQ(dialogs.calls()[0].flags, vbYesNoCancel);
  EXPECT_EQ(state.catalogue.CurRxName, "Cooke Triplet f/4 50mm");
  EXPECT_EQ(stored("SELECT XDist FROM [Rx Detail] WHERE RxName = ? AND Surf = 2"), 3.6);  // No: not saved
}

TEST_F(SurfaceGridWindow, ALetterEntersTheTypeAndDoubleClicksCycleIt) {
  click(grid, 0, 2);
  keys("e");
  EXPECT_EQ(grids().GridDetail.cellValue(0, 2).toString(), "Ellipse");
  EXPECT_EQ(grid->currentIndex().column(), 3);
  EXPECT_EQ(stored("SELECT Ecc FROM [Rx Detail Temp] WHERE RxName = ? AND Surf = 1"), 1);  // Ecc 0 is no ellipse
  EXPECT_EQ(grid->indexWidget(grid->model()->index(0, 2)), nullptr);
  // The typing goes on in the next cell.
  keys("sf5");
  key(Qt::Key_Tab);
  EXPECT_EQ(state.app.ProgramDb->scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 1").toString(), "SF5");
  // A key that names no type moves on all the same, and leaves no editor behind.
  click(grid, 1, 2);
  keys("x");
  EXPECT_EQ(grids().GridDetail.cellValue(1, 2).toString(), "Flat");
  EXPECT_EQ(grid->currentIndex().column(), 3);
  EXPECT_EQ(grid->indexWidget(grid->model()->index(1, 2)), nullptr);
  EXPECT_FALSE(grids().GridDetail.editing());
  click(grid, 0, 2);
  QStringList seen;
  for (int k = 0; k < 7; ++k) {
    doubleClick(grid, 0, 2);
    seen << grid->model()->index(0, 2).data().toString();
  }
  EXPECT_EQ(seen, (QStringList{"Parabola", "Hyperbola", "General", "Sphere", "Flat", "Iris", "Ellipse"}));
  EXPECT_EQ(grid->indexWidget(grid->model()->index(0, 2)), nullptr);  // no editor over the cycled cell
  EXPECT_EQ(stored("SELECT R_of_C FROM [Rx Detail Temp] WHERE RxName = ? AND Surf = 1"), 0);
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

TEST_F(SurfaceGridWindow, ANewRxIsTypedIntoTheGrid) {
  state.settings.SuppressHints = -1;
  dialogs.queueInputBox("Typed lens");
  window->actionFor(&fileMenu().MenuFileNewRx)->trigger();
  QApplication::processEvents();
  // The command's two Tabs pass the Type cell of the "New" row unchecked: nobody typed there.
  ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
  click(grid, 0, 2);
  keys("s");
  keys("n-bk7");
  key(Qt::Key_Tab);
  keys("25");
  key(Qt::Key_Tab);
  auto rs = state.app.ProgramDb->query("SELECT Type, Medium, Diameter FROM [Rx Detail Temp]");
  rs->moveFirst();
  EXPECT_EQ(rs->value(0).toString(), "Sphere");
  EXPECT_EQ(rs->value(1).toString(), "N-BK7");
  EXPECT_EQ(rs->value(2).number(), 25);
  save("surface_grid_new_rx.png");
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// The Medium cell's double-click opens the glass catalogue as a picker, a modal window over the
// main one, as the program shows it.
class SurfaceGridPickerWindow : public SurfaceGridWindow {
 protected:
  void SetUp() override {
    SurfaceGridWindow::SetUp();
    state.shell.formHost = &host;
  }
  gui::QtFormHost host{barrier};
};

// Closed without handing a glass back, or handing back the glass the cell holds, the picker
// leaves the cell as it was: no editor open on it (whose selected text the next key would
// replace), the grid with the keys, the cell's value unchanged.
TEST_F(SurfaceGridPickerWindow, APickerClosedWithoutANewGlassLeavesTheCellClosed) {
  const struct {
    const char* how;
    std::function<void(gui::FormWindow&, catalogue::FrmGlassCatalog&)> close;
  } cases[] = {
      {"its close box", [](gui::FormWindow& w, catalogue::FrmGlassCatalog&) { w.close(); }},
      {"Close on the glass the cell holds",
       [](gui::FormWindow& w, catalogue::FrmGlassCatalog& g) {
         QTest::mouseClick(w.widgetFor(&g.cmdClose), Qt::LeftButton);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    click(grid, 0, 3);
    bool shown = false;
    test::ModalSteps steps({[&](QWidget* modal) {
      auto* catalogue = qobject_cast<gui::FormWindow*>(modal);
      if (!catalogue || !catalogue->isVisible() || catalogue->windowTitle() != "Glass Catalog") return false;
      shown = true;
      c.close(*catalogue, static_cast<catalogue::FrmGlassCatalog&>(catalogue->form()));
      return true;
    }});
    doubleClick(grid, 0, 3);
    QApplication::processEvents();
    EXPECT_TRUE(shown) << dialogs.messages().join("|").toStdString();
    EXPECT_EQ(grids().GridDetail.col(), 3);
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(0, 3));
    EXPECT_EQ(grid->indexWidget(grid->currentIndex()), nullptr);
    EXPECT_FALSE(grids().GridDetail.editing());
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "N-BK7");
    EXPECT_EQ(QApplication::focusWidget(), grid);
  }
}

}  // namespace
}  // namespace vm
