// How often each command makes the database files durable, counted at the file system: a shim
// file system counts every flush SQLite asks for (db::SyncCounter). The commands are given in
// the real window, offscreen, as in the other window tests. A command that changes no stored
// user data flushes nothing: the ray columns, read-outs and the list's derived fields it writes
// are held back by the connection. A command that changes user data commits once for each file
// it changes: a commit flushes its database file once (and its journal, or the super-journal of
// a commit over both files, around it), so the database file's own flushes count its commits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <functional>

#include "app/edit_menu_items.h"
#include "app/file_menu_items.h"
#include "app/object_boxes.h"
#include "app/plot_menu_items.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "gui/form_window.h"
#include "imaging/imaging_state.h"
#include "platform/db/sync_counter.h"
#include "support/main_window_widgets.h"
#include "support/table_dump.h"

namespace vm {
namespace {

const QString kTriplet = QStringLiteral("Cooke Triplet f/4 50mm");
const QString kGauss = QStringLiteral("Double Gauss f/3 100mm");

class DurabilityWindow : public ::testing::Test {
 protected:
  db::SyncCounter syncs;  // made first: the program's connection is opened through it
  test::MainWindowWidgets w;

  void SetUp() override { w.open(); }

  // What of the window the commands are given through, as narrow views.
  app::FileMenuItems fileMenu() const { return *w.form; }
  app::EditMenuItems editMenu() const { return *w.form; }
  app::ViewMenuItems viewMenu() const { return *w.form; }
  app::TraceMenuItems traceMenu() const { return *w.form; }
  app::PlotMenuItems plotMenu() const { return *w.form; }
  app::ObjectBoxes objectRow() const { return *w.form; }

  void trigger(forms::MenuItem& item) { w.chooseFromMenu(item); }
  QString counted() const {
    QStringList out;
    for (const auto& [file, n] : syncs.byFile()) out << QStringLiteral("%1 %2").arg(file.section('/', -1)).arg(n);
    return out.join(", ");
  }
  // Commits of the program database and of the lens & glass data file.
  int programCommits() const { return syncs.of("/Velmora.tvl"); }
  int dataCommits() const { return syncs.of("/Velmora_data.lgf"); }

  struct Step {
    const char* command;
    std::function<void()> run;
    int program;  // commits of Velmora.tvl: exactly this many (-1: at most one)
    int data;     // commits of Velmora_data.lgf, the same way
  };
  void walk(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      SCOPED_TRACE(s.command);
      syncs.reset();
      s.run();
      std::printf("  %-42s %s\n", s.command, qPrintable(counted()));
      if (s.program == 0 && s.data == 0) {
        EXPECT_EQ(syncs.total(), 0) << counted().toStdString();
      }
      if (s.program >= 0) EXPECT_EQ(programCommits(), s.program) << counted().toStdString();
      else EXPECT_LE(programCommits(), 1) << counted().toStdString();
      if (s.data >= 0) EXPECT_EQ(dataCommits(), s.data) << counted().toStdString();
      else EXPECT_LE(dataCommits(), 1) << counted().toStdString();
      EXPECT_TRUE(w.state.skippedSteps.empty()) << w.state.skippedSteps.entries().back().message.toStdString();
    }
  }
};

TEST_F(DurabilityWindow, ViewsFlushNothingAndEachChangeCommitsOncePerFile) {
  walk({
      {"choosing another prescription", [&] { w.chooseInList(kTriplet); }, 1, 0},
      {"choosing the same one again: a redraw", [&] { w.chooseInList(kTriplet); }, 0, 0},
      {"choosing a third one", [&] { w.chooseInList(kGauss); }, 1, 0},
      {"choosing the first one again", [&] { w.chooseInList(kTriplet); }, 1, 0},
      {"View > Refresh", [&] { trigger(viewMenu().MenuViewRefresh); }, 0, 0},
      {"View > Zoom In", [&] { trigger(viewMenu().MenuViewZoomIn); }, 0, 0},
      {"View > Zoom Out", [&] { trigger(viewMenu().MenuViewZoomOut); }, 0, 0},
      {"a radius typed into the surface grid",
       [&] {
         w.expandSurfaceGrid();
         test::ClickCell(w.grid, 0, 6);
         for (char c : {'6', '0'}) QTest::keyClick(QApplication::focusWidget(), c);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         QApplication::processEvents();
       },
       1, 0},
      {"File > Save", [&] { trigger(fileMenu().MenuFileSave); }, -1, 1},
      {"File > Save As",
       [&] {
         w.dialogs.queueInputBox("Triplet copy");
         trigger(fileMenu().MenuFileCopy);
       },
       -1, 1},
      {"Edit > Flip > Rx",
       [&] {
         w.dialogs.queueMsgBox(vbYes);
         trigger(editMenu().MenuEditFlipRx);
       },
       1, -1},
      {"the units chosen: inches", [&] { objectRow().TextUnits.userSelect(0); }, -1, 1},
      // The conversion stored no edit: the flip is saved by the user.
      {"File > Save of the flip", [&] { trigger(fileMenu().MenuFileSave); }, -1, 1},
      {"File > Import of a .zmx file",
       [&] {
         w.dialogs.queueOpenFile(QString(VELMORA_TESTS_DIR) + "/exchange/zmx/ac254_100_a_utf8.zmx");
         trigger(fileMenu().MenuFileImport);
       },
       -1, 1},
      {"choosing the triplet again", [&] { w.chooseInList(kTriplet); }, 1, 0},
      {"Trace > Axial & Oblique", [&] { trigger(traceMenu().MenuTraceAxialOblique); }, 0, 0},
      {"Trace > Axial & Oblique again", [&] { trigger(traceMenu().MenuTraceAxialOblique); }, 0, 0},
      {"XY Plot > Plot",
       [&] {
         catalogue::SetCurrentSurface(*w.form, 1);
         w.dialogs.queueMsgBox(vbNo);  // no constant element curvature
         trigger(plotMenu().MenuPlotPlot);
       },
       0, 0},
      {"Trace > Spot Diagram", [&] { trigger(traceMenu().MenuTraceSpot); }, 0, 0},
      {"Trace > Spot Diagram > Encircled Energy", [&] { trigger(traceMenu().MenuTraceSpotEncircled); }, 0, 0},
  });
  EXPECT_EQ(syncs.of("temp.lxf"), 0);  // the import's scratch file is not flushed
  EXPECT_TRUE(w.dialogs.messages().contains("Import Operation Complete!"))
      << w.dialogs.messages().join("|").toStdString();
  EXPECT_EQ(w.state.imaging.spotHits.planes(), 3);  // the encircled energy was computed
  EXPECT_EQ(w.dialogs.pendingAnswers(), 0);
}

}  // namespace
}  // namespace vm
