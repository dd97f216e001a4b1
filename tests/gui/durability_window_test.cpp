// exploratory
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <cstdio>

#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

class Durability : public ::testing::Test {
 protected:
  db::SyncCounter syncs;
  test::MainWindowWidgets w;
  void SetUp() override { w.open(); }
  void show(const char* what) {
    std::printf("%-40s total %d:", what, syncs.total());
    for (const auto& [f, n] : syncs.byFile()) std::printf(" %s=%d", qPrintable(f.section('/', -1)), n);
    std::printf("\n");
    syncs.reset();
  }
  void act(forms::MenuItem& m) {
    w.window->actionFor(&m)->trigger();
    QApplication::processEvents();
  }
};

TEST_F(Durability, Explore) {
  show("open");
  w.chooseInList("Cooke Triplet f/4 50mm");
  show("choose triplet");
  w.chooseInList("Double Gauss f/3 100mm");
  show("choose gauss");
  w.chooseInList("Cooke Triplet f/4 50mm");
  show("choose triplet again");
  act(w.form->MenuViewRefresh);
  show("refresh");
  act(w.form->MenuViewZoomIn);
  show("zoom in");
  act(w.form->MenuViewZoomOut);
  show("zoom out");
  emit w.window->menuFor(&w.form->MenuTrace)->aboutToShow();
  act(w.form->MenuTraceAxialOblique);
  show("axial oblique");
  act(w.form->MenuTraceAxialOblique);
  show("axial oblique again");
  w.form->TextSurf.setText("1");
  w.dialogs.queueMsgBox(vbNo);
  emit w.window->menuFor(&w.form->MenuPlot)->aboutToShow();
  act(w.form->MenuPlotPlot);
  show("xy plot");
  act(w.form->MenuTraceSpot);
  show("spot");
  act(w.form->MenuTraceSpotEncircled);
  show("encircled");
  w.expandSurfaceGrid();
  show("expand");
  test::ClickCell(w.grid, 0, 6);
  for (QChar ch : QString("60")) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QApplication::processEvents();
  show("edit R1");
  act(w.form->MenuFileSave);
  show("save");
  w.dialogs.queueInputBox("Copy of triplet");
  act(w.form->MenuFileCopy);
  show("save as");
  std::printf("%s\n", qPrintable(w.dialogs.messages().join("|")));
}

}  // namespace
}  // namespace vm
