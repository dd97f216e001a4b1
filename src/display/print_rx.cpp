#include "display/print_rx.h"

#include <QDir>
#include <QFileInfo>

#include "app/main_form.h"
#include "app/program_control.h"
#include "display/drawing_state.h"
#include "display/print_lens_copy.h"
#include "imaging/imaging_state.h"
#include "imaging/trace_spot.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "platform/runtime_error.h"

namespace vm::display {

PlotRedraws MainWindowRedraws(AppState& state, MainForm& form) {
  PlotRedraws r;
  // A resolution test on the screen is traced again as the test, not as one star at the field
  // angle; its plane is the one the test was traced at.
  r.spotDiagram = [&state, &form](const QString& plane) {
    imaging::TraceSpot(state, form, state.imaging.ResolutionTest ? QStringLiteral("S") : plane, 3);
  };
  r.encircledEnergy = [&form] { form.MenuTraceSpotEncircled_Click(); };
  r.hTanU = [&form] { form.MenuPlotHTanU_Click(); };
  r.hL = [&form] { form.MenuPlotHL_Click(); };
  r.xyPlot = [&form] { form.MenuPlotNextY_Click(); };
  return r;
}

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
  int copies = 1;
  try {
    form.CommonDialog1.setCancelError(true);
    form.CommonDialog1.ShowPrinter(*state.dialogs, *printer);
    app::DoEvents(state);
    copies = form.CommonDialog1.copies();
    printer->setOrientation(form.CommonDialog1.orientation());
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

namespace vm {

// File > Print.
void MainForm::MenuFilePrint_Click() { display::PrintRx(state, *this); }

}  // namespace vm
