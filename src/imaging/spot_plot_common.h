#pragma once
// What the spot diagram, the encircled-energy plot and the XY plot share: the surfaces they draw
// on, the frame on the screen, the black plot, the f/number hint and the lines of their printed
// captions.
#include <QDate>
#include <QString>

#include "app/app_state_fwd.h"
#include "imaging/spot_plot_view.h"
#include "platform/plot_frame.h"

namespace vm::imaging {

// "Parax", "DLC" or "Midpoint": an image plane the program places itself, not a typed distance.
bool IsNamedPlane(const QString& plane);

// The main window's Plot, and the program's printer while Printing is -1 (else nullptr).
PlotSurfaces SurfacesOf(AppState& state, const SpotPlotView& form);

// Every plot on the black Plot: 0.1 of the window's width beside it, 0.05 of its height above
// and 0.15 below (where the axis boxes stand); the framed plots in a yellow box with nine ticks
// up from the bottom (2 % of the height, the middle one 4 %) and nine along the left side (1 %
// of the width, the middle one 2 %).
inline constexpr PlotMargins kScreenMargins{0.1, 0.05, 0.1, 0.15};
inline constexpr FrameLook kScreenFrame{kYellow, 1, 1, 9, 0.02, 0.04, 0.01, 0.02, 0};

// Plot with a black background and nothing drawn: the black trace display
// (DrawingState::Screen), which the picture box's colour shows.
void ClearPlotToBlack(const SpotPlotView& form);

// The six axis boxes on black.
void AxisBoxesOnBlack(const SpotPlotView& form);

// Hint 9, before an Airy disk that cannot be drawn for want of an f/number: shown each time,
// unless hints are suppressed or a copy is being printed.
void ShowFNumberHint(AppState& state);

// Caption lines of the printed copies. The current prescription's name (column 0 of the list's
// row); "Wavelength " and the design-wavelength box's text, with the red and blue wavelengths
// of the list's row when asked; the object's distance; the object's angle or height.
QString RxNameLine(const SpotPlotView& form);
QString WavelengthLine(const SpotPlotView& form, bool withRedAndBlue);
QString ObjectDistanceLine(const SpotPlotView& form);
QString ObjectLine(const SpotPlotView& form);
// "Velmora " and the date, as the printed plots are signed (Dec-13-2026).
QString PlotCredit(const QDate& date);

}  // namespace vm::imaging
