#pragma once
// The printed prescription report: the text printed under the lens drawing on every copy of a
// lens print. A title line at the top of the page, the prescription's header fields under the
// drawing band, the table of its surfaces with the decimal points of each column lined up, for
// the trace display an aberration block taken from the read-outs, and the date.
//
// It prints on the printer in the user scale that DrawRx set for the page (DrawingState's
// PlotSpan, PrintX0, PrintY0), one line of the printer font per line end. The table breaks
// before surface 21 in landscape and 40 in portrait, and the aberration block starts a page of
// its own where the table has filled the page; the layout is made for an 8-point font of
// Arial's metrics, and with a larger font a line that would fall below the page starts the
// next one instead. The columns of the aberration block move right, from where the layout puts
// them, as far as it takes to keep two blanks between a caption or value and the column after
// it. Widths are measured with the font's metrics at the page's scale: nothing unseen is
// printed to measure them.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "app/app_state_fwd.h"
#include "app/table_columns.h"
#include "optics/read_outs.h"
#include "platform/colors.h"

namespace vm {
class Printer;
class SkippedSteps;
}  // namespace vm

namespace vm::display {

struct DrawingState;

// One surface row of the report: its fields as text by field, each trimmed ("" for Null). The
// report prints Surf to YDist; RxName and Components stay empty.
struct ReportRow {
  std::array<QString, app::kSurfaceFieldCount> fields;
  const QString& operator[](SurfaceField f) const { return fields[static_cast<size_t>(app::Position(f))]; }
  QString& operator[](SurfaceField f) { return fields[static_cast<size_t>(app::Position(f))]; }
};

// Everything the report prints, as text.
struct ReportInput {
  // The prescription record's fields as the list shows them, in [Rx] order (the report prints
  // RxName, Description, Mfg, Design FL, Dia(1), Units, Design nm, Object Dist, Object Medium,
  // Author, Link, Red nm and Blue nm). Null prints as nothing.
  std::array<QString, app::kRxFieldCount> listing;
  const QString& field(RxField f) const { return listing[static_cast<size_t>(app::Position(f))]; }
  QString& field(RxField f) { return listing[static_cast<size_t>(app::Position(f))]; }
  // The working copy's rows in surface order.
  std::vector<ReportRow> rows;
  QString objectAngle, objectHeight;      // TextObjectAngle, TextObjectHeight
  // The read-outs, their background colours (the tolerance highlight) and their captions (none
  // over a tolerance), by read-out.
  std::array<QString, optics::kReadOutCount> readouts;
  std::array<OleColor, optics::kReadOutCount> readoutBack{};
  std::array<QString, optics::kReadOutCount> captions;
  const QString& readout(ReadOut r) const { return readouts[static_cast<size_t>(r)]; }
  OleColor back(ReadOut r) const { return readoutBack[static_cast<size_t>(r)]; }
  const QString& caption(ReadOut r) const { return captions[static_cast<size_t>(r)]; }
  int surfCount = 0;                      // SurfCount of the drawing
  bool fanMode = false;                   // Trace > Options > Draw Rays > Fan is on
  bool traceDisplay = false;              // Plot is black: the aberration block is printed
  QDate date;                             // printed at the end
};

// The report's input from the main window, the working copy and the drawing state, dated today.
// The surface rows come from the working-copy snapshot (Surf order), not from a walk of the
// surface grid, so its row change does not redraw the lens while the page is printed and the
// user's current row stays. A part that cannot be read stays empty.
ReportInput GatherReport(AppState& state, MainForm& form);

// Prints the report on the page that DrawRx has set up. Uses and resets ds.DecimalTabs. A part
// that fails is skipped (and recorded in `skipped`); the rest is printed.
void PrintReport(Printer& page, DrawingState& ds, const ReportInput& in, SkippedSteps& skipped);

// The date as the report prints it: "5-Mar-2026".
QString ReportDate(const QDate& date);

// The report's fixed texts.
extern const QString kReportCredit;  // "Velmora by Tolvane Labs", right of the title

}  // namespace vm::display
