#include "display/print_rx.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_state.h"
#include "app/plot_boxes.h"
#include "app/program_control.h"
#include "display/drawing_state.h"
#include "display/print_lens_copy.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/runtime_error.h"

namespace vm::display {

namespace {

// The pens a copy starts with, whatever the last copy left: a plot sets only the pens it changes
// from these (the encircled energy ends on its marks' colour and wide pen).
void FreshPens(Printer& page) {
  page.setForeColor(kBlack);
  page.setDrawWidth(1);
  page.setDrawStyle(vbSolid);
  page.setDrawMode(vbCopyPen);
  page.setFillStyle(vbFSTransparent);
  page.setFillColor(kBlack);
}

void RedrawPlot(const ScreenState& screen, const PlotRedraws& redraws) {
  auto run = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (screen.shows()) {
    case ScreenShows::SpotDiagram:
      if (redraws.spotDiagram) redraws.spotDiagram(screen.spotPlane);
      break;
    case ScreenShows::EncircledEnergy: run(redraws.encircledEnergy); break;
    case ScreenShows::PlotHTanU: run(redraws.hTanU); break;
    case ScreenShows::PlotHL: run(redraws.hL); break;
    case ScreenShows::XYPlot: run(redraws.xyPlot); break;
    case ScreenShows::Lens: break;
  }
}

}  // namespace

void PrintCopy(AppState& state, MainForm& form, const PlotRedraws& redraws) {
  Printer* page = state.app.printer.get();
  if (!page) return;
  const ScreenState screen = state.drawing.Screen;
  FreshPens(*page);
  if (screen.shows() == ScreenShows::Lens) {
    PrintLensCopy(state, form);
    return;
  }
  // Every copy of a plot is a document of its own, however its routine ends.
  struct EndOfCopy {
    int16_t& printing;
    Printer& page;
    ~EndOfCopy() {
      if (printing == -1) page.EndDoc();
      printing = 0;
    }
  } end{state.trace.Printing, *page};
  state.trace.Printing = -1;
  SkipFailedStep(state.skippedSteps, [&] {
    page->setCurrentX(state.drawing.PrintX0);
    page->setCurrentY(state.drawing.PrintY0);
  });
  SkipFailedStep(state.skippedSteps, [&] { RedrawPlot(screen, redraws); });
}

QString CopyFileName(const QString& pdfFile, int copy) {
  if (copy <= 1) return pdfFile;
  const QFileInfo info(pdfFile);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString name = info.completeBaseName() + QLatin1Char('-') + QString::number(copy) + suffix;
  return pdfFile.contains(QLatin1Char('/')) ? QDir(info.path()).filePath(name) : name;
}

void PrintRx(AppState& state, MainForm& form) { PrintRx(state, form, MainWindowRedraws(state, form)); }

void PrintRx(AppState& state, MainForm& form, const PlotRedraws& redraws) {
  Printer* printer = state.app.printer.get();
  if (!printer) return;
  forms::CommonDialog& dialog = app::PlotBoxes(form).CommonDialog1;
  int copies = 1;
  try {
    dialog.setCancelError(true);
    dialog.ShowPrinter(*state.dialogs, *printer);
    app::DoEvents(state);
    copies = dialog.copies();
    printer->setOrientation(dialog.orientation());
  } catch (const RuntimeError&) {
    // Cancel, or a failure before the first copy: nothing has been drawn, nothing is shown.
    printer->EndDoc();
    return;
  }
  // However the copies end, the pointer comes back and printing stops.
  struct EndOfPrint {
    AppState& state;
    Printer& printer;
    ~EndOfPrint() {
      app::SetMousePointer(state, app::vbArrow);
      state.trace.Printing = 0;
      printer.EndDoc();
    }
  } end{state, *printer};
  const QString pdfFile = printer->systemPrinter().isEmpty() ? printer->pdfFile() : QString();
  for (int copy = 1; copy <= copies; ++copy) {
    if (!pdfFile.isEmpty()) printer->setOutputFile(CopyFileName(pdfFile, copy));
    app::SetMousePointer(state, app::vbHourglass);
    state.trace.Printing = -1;
    PrintCopy(state, form, redraws);
  }
}

}  // namespace vm::display
