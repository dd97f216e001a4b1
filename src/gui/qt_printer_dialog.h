#pragma once
// The printer dialog on Qt: QPrintDialog over a QPrinter that keeps the user's last choices
// (printer, page size, copies, orientation) from one showing to the next. Its printer list
// always holds "Print to File (PDF)", so a PDF file is always a choice, also on a machine
// without printers.
#include <QString>

class QPrinter;
class QWidget;

namespace vm {
class Printer;
}

namespace vm::gui {

// Puts the program printer's copies and orientation into the dialog's QPrinter, and the name
// of the PDF file it writes when the dialog has none yet.
void PrepareDialogPrinter(QPrinter& chosen, const Printer& printer);

// Puts what the user chose into the program's printer: copies, orientation, page size, and
// the destination, a PDF file (the file printer of the dialog) or the chosen system printer.
// Each document on a system printer is a job of one copy: the program prints every copy as a
// document of its own.
void ApplyPrinterChoice(const QPrinter& chosen, Printer& printer);

// Shows the dialog; on OK applies the choice and returns true.
bool RunPrinterDialog(QPrinter& chosen, Printer& printer, QWidget* parent);

}  // namespace vm::gui
