#include "gui/qt_printer_dialog.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <memory>

#include "platform/canvas.h"

namespace vm::gui {

namespace {

// The file first proposed, in a folder that exists (the dialog refuses a file in one that does
// not): the documents folder, else the home folder, else the temporary folder.
QString DefaultPdfFile() {
  const QString folders[] = {QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                             QDir::homePath(), QDir::tempPath()};
  QString chosen = QDir::tempPath();
  for (const QString& folder : folders) {
    const QFileInfo info(folder);
    if (!folder.isEmpty() && info.isDir() && info.isWritable()) {
      chosen = folder;
      break;
    }
  }
  return QDir(chosen).filePath(QStringLiteral("Velmora print.pdf"));
}

}  // namespace

void PrepareDialogPrinter(QPrinter& chosen, const Printer& printer) {
  chosen.setDocName(QStringLiteral("Velmora"));
  chosen.setCopyCount(printer.Copies());
  chosen.setPageOrientation(printer.Orientation() == vbPRORLandscape ? QPageLayout::Landscape
                                                                     : QPageLayout::Portrait);
  if (chosen.outputFileName().isEmpty() && chosen.printerName().isEmpty()) {
    // No printer chosen yet and none on the machine: the dialog offers the PDF file.
    chosen.setOutputFileName(printer.pdfFile().isEmpty() ? DefaultPdfFile() : printer.pdfFile());
  }
}

void ApplyPrinterChoice(const QPrinter& chosen, Printer& printer) {
  const int copies = chosen.copyCount();
  printer.setCopies(static_cast<int16_t>(copies < 1 ? 1 : copies > 9999 ? 9999 : copies));
  printer.setOrientation(chosen.pageLayout().orientation() == QPageLayout::Landscape
                             ? int16_t(vbPRORLandscape)
                             : int16_t(vbPRORPortrait));
  printer.setPageSize(chosen.pageLayout().pageSize());
  if (chosen.outputFormat() == QPrinter::PdfFormat || !chosen.outputFileName().isEmpty()) {
    printer.setSystemPrinter({}, {});
    printer.setPdfFile(chosen.outputFileName());
    return;
  }
  // The settings a system printer's job takes over from the dialog; the rest is the page.
  const QString name = chosen.printerName();
  const QPrinter::ColorMode colour = chosen.colorMode();
  const QPrinter::DuplexMode duplex = chosen.duplex();
  printer.setSystemPrinter(name, [name, colour, duplex](int resolution) {
    auto device = std::make_unique<QPrinter>(QPrinter::HighResolution);
    device->setOutputFormat(QPrinter::NativeFormat);
    device->setPrinterName(name);
    device->setResolution(resolution);
    device->setColorMode(colour);
    device->setDuplex(duplex);
    device->setCopyCount(1);
    device->setDocName(QStringLiteral("Velmora"));
    return std::unique_ptr<QPagedPaintDevice>(std::move(device));
  });
}

bool RunPrinterDialog(QPrinter& chosen, Printer& printer, QWidget* parent) {
  PrepareDialogPrinter(chosen, printer);
  QPrintDialog dialog(&chosen, parent);
  dialog.setWindowTitle(QStringLiteral("Print"));
  // Every copy is printed whole: no page range, no selection.
  dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return false;
  ApplyPrinterChoice(chosen, printer);
  return true;
}

}  // namespace vm::gui
