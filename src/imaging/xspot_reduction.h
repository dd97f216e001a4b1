#pragma once
// The steps of the extended-object image that come before any ray: the field of the map, the
// reduction by diffraction, the scale of the picture and the image plane.
#include <QString>
#include <optional>

#include "imaging/object_map.h"
#include "imaging/xspot.h"

namespace vm::imaging {

// F, in degrees: |2A| for an object at infinity, else the full angle 2 atan(H / d) that the
// object subtends; 0 when d is 0.
float FieldOfViewDeg(bool atInfinity, double angleDeg, double height, double distance);

// 2 atan(1.22 lambda / D) in degrees, the angular diameter of the Airy disk: lambda in nm, D in
// millimetres (unitsMm) or inches.
double AiryAngleDeg(double designNm, double diameter, bool unitsMm);

// k: the whole number nearest to airy / pixel + 0.5, halves to the even one, at least 1 (a
// ratio that is not whole is rounded up; a whole ratio x gives the even one of x and x + 1).
// Returned as a double, as it may be far too large for a map.
double ReductionFactor(double airyDeg, float pixelDeg);

// Block means of k x k source pixels, truncated, band of rows after band of rows; a last band
// of fewer than k rows or columns is dropped.
ObjectMap ReduceMap(const ObjectMap& source, int k);

// "No reduction in 41 object lines from diffraction." or "Diffraction reduces 41 object
// lines to 13."
QString ReductionText(int sourceRows, int k);

// The rounded size of the image, 2 Int(h 10^-m + 1) 10^m for the first m from 5 down to -5
// with |h| > 10^m (h keeps its sign), as its text; nullopt when |h| <= 0.00001.
std::optional<QString> RoundedImageSize(double imageHeight);

// FocusZ: the image plane's distance from the last vertex; nullopt for DLC and Midpoint
// without a marginal image distance.
std::optional<double> FocusZOf(ImagePlane plane, double paraxImageZ, std::optional<double> marginalZ,
                               double otherFocus);

// The pupil half-grid a for the window's ray count: 80 gives 5, 30 gives 3, 15 gives 2,
// anything else 1.
int PupilHalfGrid(int raysPerPoint);

}  // namespace vm::imaging
