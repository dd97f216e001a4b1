#pragma once
// TraceSpot: the ray-grid analysis behind Trace > Spot Diagram. It fills the entrance pupil
// with a square grid of skew rays from the object point (two points for the double-point
// resolution test), traces them as one batch per wavelength (imaging/spot_grid.h), lands them
// on the image plane, centres the hits and has the spot diagram or the encircled-energy plot
// drawn. With Polychromatic it does so for the blue, the red and the design wavelength.
//
// mode (the image plane):
//   "Parax", "DLC", "Midpoint"   a spot diagram at that plane
//   "EE"                         encircled energy: the paraxial (or typed) plane, and with
//                                fields 5 also the DLC and midpoint planes
//   "S"                          the resolution test at the plane of SpotFocus (object at
//                                infinity); it asks for the separation
//   ""                           a spot diagram at the plane of SpotFocus
//   a number as text             a spot diagram at that distance from the last vertex
//   "@ 123.4 mm"                 the image-plane label of such a diagram (the print command):
//                                read as "123.4"
// fields: the last column of the hits, 3 (one plane) or 5 (three planes, "EE" only); taken as 3
// when the marginal read-out is empty. It first runs the full trace with its read-outs and
// rays, then the skew rays. While Printing is -1 it draws on the printer too and, when its
// passes are done, ends the printer document and clears Printing.
#include <QString>
#include <cstdint>

#include "app/app_state_fwd.h"
#include "imaging/spot_plot_view.h"

namespace vm::imaging {

void TraceSpot(AppState& state, const SpotPlotView& form, const QString& mode, int16_t fields);

// The grid's half-size N from the Number of Rays checks (700: 15, 1250: 20, 2000: 25, tested
// in that order); with none of those three checked, 300 is checked and N is 10.
int SpotGridHalfSize(const SpotPlotView& form);

// The diffraction limit offered by the resolution test, wavelength / pupil diameter in seconds
// of arc (divided by 25.4 in an inch prescription), written "0.##"; empty when the pupil is
// not positive.
QString ResolutionLimitText(double nm, double pupilDia, const QString& units);

// The plane's number in an image-plane text: "123.4" for "@ 123.4 mm" and for "123.4".
QString PlaneNumberText(const QString& plane);

inline const QString kNoIncidentRays = QStringLiteral("No incident rays could reach the image plane.");
inline const QString kComputationalError = QStringLiteral("An unspecified computational error has occurred!");

}  // namespace vm::imaging
