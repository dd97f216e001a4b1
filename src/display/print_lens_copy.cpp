#include "display/print_lens_copy.h"

#include <exception>

#include "app/main_form.h"
#include "display/draw_rx.h"
#include "display/print_report.h"
#include "platform/canvas.h"

namespace vm::display {

namespace {

template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// The lens as the screen shows it: the trace display with its rays, or the plain drawing.
void DrawLensForPrint(AppState& state, MainForm& form) {
  const Canvas* plot = form.Plot.canvas();
  const bool black = plot && resolveColor(plot->BackColor()) == vbBlack;
  if (black || state.trace.MultipleUoMode == -1) {
    form.MenuTraceAxialOblique_Click();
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
  state.trace.Printing = -1;
  Step([&] {
    if (drawLens) {
      drawLens();
    } else {
      DrawLensForPrint(state, form);
    }
  });
  Step([&] { BlankOutsideBand(*page, state.drawing.PlotSpan); });
  Step([&] {
    page->setForeColor(QBColor(0));
    PrintReport(*page, state.drawing, GatherReport(state, form));
  });
  Step([&] { page->EndDoc(); });
  state.trace.Printing = 0;
}

}  // namespace vm::display
