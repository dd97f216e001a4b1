#pragma once
// Refractive index at a custom wavelength from the catalogue's fifteen lines, by the
// Conrady dispersion formula n(lambda) = c + A / lambda + B / lambda^3.5 (A. E. Conrady,
// "Applied Optics and Optical Design", 1929) fitted exactly through three lines.
//
// The fit keeps the program's single-precision arithmetic: the wavelengths, 1/lambda,
// lambda^-3.5, the three indices and A, B, c are Singles rounded when assigned; only the
// final evaluation is done in double precision, then rounded to 6 decimals.
#include <array>
#include <optional>

namespace vm::engine {

// A medium's indices at the fifteen lines, in line order; nullopt where the catalogue has
// no usable value. A stored 0 is a missing value too: no medium has an index of 0.
using LineIndices = std::array<std::optional<double>, 15>;

// Custom wavelengths accepted, in nm, both ends included.
inline constexpr float kCustomMinNm = 200.0f;
inline constexpr float kCustomMaxNm = 2000.0f;

// The first of the three lines that bracket nm (lines first, first + 1, first + 2); a
// wavelength exactly at a bound belongs to the lower bracket. Beyond the catalogue the end
// brackets extrapolate.
int ConradyBracket(float nm);

// The Conrady curve through (lambda_i, n_i), lambda0 < lambda1 < lambda2, evaluated at nm
// and rounded to 6 decimals.
double ConradyFit(float lambda0, float lambda1, float lambda2, float n0, float n1, float n2,
                  float nm);

// Main pass: the fit through the bracket lines at their exact wavelengths, or nullopt when
// the medium lacks one of them.
std::optional<double> ConradyMainPass(const LineIndices& n, float nm);

// Second pass for a medium that lacks a bracket line: the three lines holding a value
// nearest to one end of the spectrum (the long end from 600 nm on, else the short end),
// taken at the wavelength their column names (334 for the 334.1 line). nullopt when the
// medium has fewer than three values.
std::optional<double> ConradySecondPass(const LineIndices& n, float nm);

// The index stored as Calc: the main pass, else the second pass, else nullopt.
std::optional<double> CustomIndex(const LineIndices& n, float nm);

}  // namespace vm::engine
