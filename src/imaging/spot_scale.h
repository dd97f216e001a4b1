#pragma once
// The numbers behind the spot diagram's and the encircled-energy plot's scales: the window ends
// rounded to one significant digit, the Airy disk, the arc-second labels. Pure functions, single
// precision where the plots keep single-precision values.
#include <QString>
#include <optional>

namespace vm::imaging {

// The smallest half-width of a spot window, and the radius range of an encircled-energy plot of
// a point image.
inline constexpr float kSmallestHalfWidth = 1e-7f;

// The left end of an autoscaled window: the minimum rounded down to one significant digit
// (-0.0234 gives -0.03): for i = -10 upwards, at the first 10^i above |minimum|,
// 10^(i-1) x Int(10^(1-i) x minimum). None when |minimum| is 10^10 or more.
std::optional<float> RoundDownOneDigit(float minimum);

// The right end of a window or radius range: the maximum rounded up to one significant digit,
// an exact multiple one step further (0.0187 gives 0.02, 0.5 gives 0.6, 1 gives 1.1, and the
// single-precision 0.03, just below 0.03, gives 0.03): for k = 10 downwards, at the first 10^k
// below |maximum|, 10^k x Int(10^-k x maximum + 1). None when |maximum| is 10^-10 or less.
std::optional<float> RoundUpOneDigit(float maximum);

struct SpotWindowEnds {
  float lo = 0, hi = 0;
};

// The autoscaled window of a spot diagram from the smallest and largest meridional hit: both
// rounded to one digit, then four times as wide. A point image (both rounded ends 0, or every
// hit within 10^-10 of the centre) gets the smallest window, -1e-7 to 1e-7 before the factor.
// An end that cannot be rounded keeps the previous one.
SpotWindowEnds AutoscaleSpotWindow(float minimum, float maximum, SpotWindowEnds previous);

// The right end of the encircled-energy radius axis from the largest radius; a point image
// (largest radius 10^-10 or less) gets kSmallestHalfWidth.
float EncircledRadiusEnd(float maxRadius);

// Radius of the Airy disk, 1.22 x wavelength x f/number, in millimetres for a millimetre
// prescription and in inches for any other unit; nm the wavelength in nanometres.
double AiryDiskRadius(double nm, double fNumber, const QString& units);
// Radius of the first bright ring around it.
inline double FirstMaxRadius(double airyRadius) { return airyRadius * 1.64 / 1.22; }

// A window end seen from the image plane at focusZ (its distance, negative behind a mirror),
// in seconds of arc, written "0.##". None when focusZ is 0.
std::optional<QString> ArcsecText(float end, double focusZ);

// A Single in the program's general number form as an axis box shows it: at most seven
// significant digits, no zero before the point (".03"), no trailing point.
QString GeneralNumberText(float v);

// A read-out or axis box holding a number; none for an empty box or text such as "INF".
std::optional<double> NumberInBox(const QString& text);

}  // namespace vm::imaging
