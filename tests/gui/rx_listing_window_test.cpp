// Choosing a prescription in the real window, offscreen: a click on a row of the list loads it
// and draws it; pictures of the drawing and of the window are left for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include "app/app_state.h"
#include "app/main_form.h"
#include "gui/form_window.h"
#include "platform/canvas.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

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
