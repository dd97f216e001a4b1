#pragma once
// What the spot diagram and the encircled-energy plot share: the surfaces they draw on, the
// black plot, the f/number hint and the lines of their printed captions.
#include <QDate>
#include <QString>

#include "app/app_state_fwd.h"

namespace vm {
class Canvas;
class Printer;
}  // namespace vm

namespace vm::imaging {

// "Parax", "DLC" or "Midpoint": an image plane the program places itself, not a typed distance.
bool IsNamedPlane(const QString& plane);

// The main window's Plot, and the program's printer while Printing is -1 (else nullptr).
struct PlotSurfaces {
  Canvas* plot = nullptr;
  Printer* page = nullptr;
};
PlotSurfaces SurfacesOf(AppState& state, MainForm& form);

// Plot with a black background and nothing drawn; the picture box itself says black too, as the
// other subsystems tell a plot from the lens view by it.
void ClearPlotToBlack(MainForm& form);

// The six axis boxes on black.
void AxisBoxesOnBlack(MainForm& form);

// Hint 9, before an Airy disk that cannot be drawn for want of an f/number: shown each time,
// unless hints are suppressed or a copy is being printed.
void ShowFNumberHint(AppState& state);

// Caption lines of the printed copies. The current prescription's name (column 0 of the list's
// row); "Wavelength " and the design-wavelength box's text, with the red and blue wavelengths
// of the list's row when asked; the object's angle or height.
QString RxNameLine(MainForm& form);
QString WavelengthLine(MainForm& form, bool withRedAndBlue);
QString ObjectLine(MainForm& form);
// "Velmora " and the date, as the printed plots are signed (Dec-13-2026).
QString PlotCredit(const QDate& date);

}  // namespace vm::imaging
