// What the trace tells the user in the real window about a stored prescription it cannot trace
// as it stands: a tilt beyond the limit once per prescription, not at every view switch; rays
// lost on a surface whose arithmetic gives no number, with the read-outs they would give left
// empty instead of showing a value no ray gave.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "app/trace_menu_items.h"
#include "app/view_menu_items.h"
#include "optics/read_outs.h"
#include "optics/trace_state.h"
#include "support/main_window_widgets.h"

namespace vm {
namespace {

const QString kTriplet = "Cooke Triplet f/4 50mm";
const QString kAchromat = "AC254-100-A Achromat";
const QString kTiltLimit = "Tilt Angle Cannot Exceed +/-89 Degrees.";

class TraceMessagesWindow : public ::testing::Test, protected test::MainWindowWidgets {
 protected:
  void SetUp() override {
    open();
    if (HasFatalFailure()) return;
    dialogs.clear();
  }
  // A stored value changed in the lens file, as another program may leave it.
  void storeInLensFile(const QString& rx, int surf, const QString& assignments) {
    app::RunSQL(state, QStringLiteral("UPDATE [Rx Detail] SET %1 WHERE RxName = ? AND Surf = ?").arg(assignments),
                {Value(rx), Value(surf)});
  }
  // What the cases reach of the window, as narrow views.
  app::ReadOutBoxes readOuts() { return *form; }
  app::TraceMenuItems traceMenu() { return *form; }
  app::ViewMenuItems viewMenu() { return *form; }
  QString box(optics::ReadOut r) {
    return qobject_cast<QLineEdit*>(window->widgetFor(&readOuts().readOutBox(r)))->text();
  }
  int count(const QString& message) { return static_cast<int>(dialogs.messages().count(message)); }
};

TEST_F(TraceMessagesWindow, AStoredTiltBeyondTheLimitIsToldOncePerPrescription) {
  storeInLensFile(kTriplet, 4, "[mAxis] = 89.999");
  chooseInList(kTriplet);
  EXPECT_EQ(count(kTiltLimit), 1);
  for (int k = 0; k < 2; ++k) {
    chooseFromMenu(traceMenu().MenuTraceAxialOblique);
    chooseFromMenu(viewMenu().MenuViewvlView);
    chooseFromMenu(viewMenu().MenuViewRefresh);
  }
  EXPECT_EQ(count(kTiltLimit), 1) << dialogs.messages().join("|").toStdString();
  // Another prescription and this one again: loaded anew, it is told again, once.
  chooseInList(kAchromat);
  chooseInList(kTriplet);
  chooseFromMenu(viewMenu().MenuViewRefresh);
  EXPECT_EQ(count(kTiltLimit), 2) << dialogs.messages().join("|").toStdString();
}

// Surface 5 of the triplet made a General asphere with B = 1e300: no real ray gets through it.
// Trace > Axial & Oblique says so, and the boxes of the marginal image and LA' stay empty
// instead of showing 0.000000 and minus the paraxial image distance.
TEST_F(TraceMessagesWindow, RaysLostOnAnAsphereLeaveTheirReadOutsEmpty) {
  storeInLensFile(kTriplet, 5, "[Type] = 'General', [Ecc] = 1, [BVal] = 1e300");
  chooseInList(kTriplet);
  dialogs.clear();
  chooseFromMenu(traceMenu().MenuTraceAxialOblique);
  EXPECT_GE(count("One or more rays cannot pass through the Rx due to TIR at Surface 5."), 1)
      << dialogs.messages().join("|").toStdString();
  EXPECT_FALSE(box(optics::ReadOut::ParaxialL).isEmpty());
  for (optics::ReadOut r : {optics::ReadOut::MarginalL, optics::ReadOut::MarginalSpherical, optics::ReadOut::ZonalL,
                            optics::ReadOut::ZonalSpherical, optics::ReadOut::EffectiveDiameter}) {
    SCOPED_TRACE(static_cast<int>(r));
    EXPECT_EQ(box(r), "");
    EXPECT_EQ(state.trace.readOuts.text(r), "");
  }
}

}  // namespace
}  // namespace vm
