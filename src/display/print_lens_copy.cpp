#include "display/print_lens_copy.h"

#include "app/app_state.h"
#include "display/axial_oblique.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "display/print_report.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/runtime_error.h"

namespace vm::display {

namespace {

// The lens as the screen shows it: the trace display with its rays, or the plain drawing.
void DrawLensForPrint(AppState& state, MainForm& form) {
  if (state.drawing.Screen.blackTraceDisplay() || state.trace.MultipleUoMode == -1) {
    AxialObliqueTrace(state, form);
  } else {
    int16_t surf = 0;
    DrawRx(state, form, surf);
  }
}

// Whatever the drawing or its rays put above or below the drawing band is covered in white.
void BlankOutsideBand(Printer& page, double span) {
  page.setDrawStyle(vbInvisible);
  page.Line(-1.7 * span, -0.505 * span, 1.7 * span, -span, vbWhite, LineKind::FilledBox);
  page.Line(-1.7 * span, 0.505 * span, 1.7 * span, 3.6 * span, vbWhite, LineKind::FilledBox);
}

}  // namespace

void PrintLensCopy(AppState& state, MainForm& form, const std::function<void()>& drawLens) {
  Printer* page = state.app.printer.get();
  if (!page) return;
  // However the copy ends, its document is ended and Printing cleared, so that no later drawing
  // goes on printing.
  struct CopyInProgress {
    int16_t& printing;
    Printer& page;
    ~CopyInProgress() {
      page.EndDoc();
      printing = 0;
    }
  } copy{state.trace.Printing, *page};
  state.trace.Printing = -1;
  SkipFailedStep(state.skippedSteps, [&] {
    if (drawLens) {
      drawLens();
    } else {
      DrawLensForPrint(state, form);
    }
  });
  SkipFailedStep(state.skippedSteps, [&] { BlankOutsideBand(*page, state.drawing.PlotSpan); });
  SkipFailedStep(state.skippedSteps, [&] {
    page->setForeColor(kBlack);
    PrintReport(*page, state.drawing, GatherReport(state, form), state.skippedSteps);
  });
}

}  // namespace vm::display
