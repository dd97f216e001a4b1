// The pointer read-outs under the drawing and the right-click tools: the centring armed by
// Edit > Move > Rx from Cursor Position to Center, and the two-point measurement.
#include <cmath>
#include <optional>

#include "app/made_from.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/drawing_edit.h"
#include "editing/editing_state.h"
#include "editing/move_math.h"
#include "platform/dialogs.h"
#include "platform/format.h"

namespace vm {

namespace {

const QString kReadOutFormat = QStringLiteral("####0.000");

// On the lens drawing the read-outs are taken from the vertex of the current surface; while a
// new prescription is built, and on a plot whose top Y box is shown and written, they are the
// plot's own.
bool RelativeReadOuts(AppState& s) {
  const display::ScreenState& screen = s.drawing.Screen;
  return s.catalogue.NewRxMode == 0 && (!screen.topYShown || screen.topY == display::ScreenShows::Lens);
}

}  // namespace

void MainForm::Plot_MouseMove(int16_t, int16_t, float X, float Y) {
  AppState& s = state;
  // The picture box shows the cross-hair itself (the gui gives it that pointer); the screen's
  // pointer is left alone.
  if (RelativeReadOuts(s)) {
    const std::optional<int> surf = s.catalogue.CurSurf;
    if (!surf || *surf < 0 || *surf > engine::kMaxSurf) return;
    const auto at = static_cast<size_t>(*surf);
    TextThisX.setText(Format(X - s.drawing.VertexX[at], kReadOutFormat));
    TextThisY.setText(Format(Y - s.drawing.VertexY[at], kReadOutFormat));
  } else {
    TextThisX.setText(Format(X, kReadOutFormat));
    TextThisY.setText(Format(Y, kReadOutFormat));
  }
  s.drawing.pointerMadeFrom = app::MadeFromNow(s, app::kPointerInputs);
}

void MainForm::Form_MouseMove(int16_t, int16_t, float, float) {
  app::SetMousePointer(state, app::vbArrow);
  TextThisX.setText(QString());
  TextThisY.setText(QString());
  state.drawing.pointerMadeFrom = {};
}

void MainForm::Plot_LostFocus() { state.editing.MeasurePending = 0; }

namespace editing {

void PlotRightClick(AppState& s, MainForm& f, float X, float Y) {
  EditingState& e = s.editing;
  if (e.CenterOnCursorArmed == -1) {
    SkipFailedStep(s.skippedSteps, [&] {
      SetListingField(f, RxField::Xo, app::NzNum(ListingField(f, RxField::Xo)) - X);
    });
    SkipFailedStep(s.skippedSteps, [&] {
      SetListingField(f, RxField::Yo, app::NzNum(ListingField(f, RxField::Yo)) - Y);
    });
    SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
    SkipFailedStep(s.skippedSteps, [&] { f.MenuViewRefresh_Click(); });
    e.CenterOnCursorArmed = 0;
    return;
  }
  if (e.MeasurePending == 0) {
    e.MeasureX = X;
    e.MeasureY = Y;
    e.MeasurePending = -1;
    e.measureMadeFrom = app::MadeFromNow(s, app::kPlaceInputs);
    return;
  }
  const double dx = static_cast<double>(X) - e.MeasureX;
  const double dy = static_cast<double>(Y) - e.MeasureY;
  s.dialogs->msgBox(MeasureText(std::sqrt(dx * dx + dy * dy), f.TextUnits.text()));
  e.MeasurePending = 0;
}

}  // namespace editing

}  // namespace vm
