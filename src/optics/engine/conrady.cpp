/*
 * CustomIndex tries the main pass first. That pass takes the three lines ConradyBracket picks, at
 * their catalogue wavelengths. If it fails, the second pass takes the three valued lines nearest
 * one end of the spectrum, at the wavelengths of kColumnNm. Both passes hand three points to
 * ConradyFit, which solves the curve's three constants and evaluates it at nm.
 */
#include "optics/engine/conrady.h"

#include <cmath>

#include "optics/engine/spectral_lines.h"

namespace vm::engine {

namespace {
// The wavelengths the second pass uses: the numbers of the column names.
constexpr std::array<float, kLineCount> kColumnNm{334,  365,  404,  435,  480,  486,  546, 587,
                                                  643,  656,  706,  852,  1014, 1529, 1970};

// VB's Round(x, 6): to nearest, ties to even.
double Round6(double x) { return std::nearbyint(x * 1e6) / 1e6; }
}  // namespace

int ConradyBracket(float nm) {
  // Upper bounds of the brackets, compared as Singles: the lines 404.7, 480.0, 546.1,
  // 643.8, 706.5 and 1014.0 (every second line from line 2).
  for (int first = 0; first < 12; first += 2)
    if (nm <= kSpectralLines[first + 2].nm) return first;
  // Above 1014.0 nm, up to the 2000 nm limit, the last three lines extrapolate.
  return 12;
}

double ConradyFit(float lambda0, float lambda1, float lambda2, float n0, float n1, float n2,
                  float nm) {
  const float x0 = static_cast<float>(1.0 / lambda0);
  const float x1 = static_cast<float>(1.0 / lambda1);
  const float x2 = static_cast<float>(1.0 / lambda2);
  const float y0 = static_cast<float>(std::pow(static_cast<double>(lambda0), -3.5));
  const float y1 = static_cast<float>(std::pow(static_cast<double>(lambda1), -3.5));
  const float y2 = static_cast<float>(std::pow(static_cast<double>(lambda2), -3.5));
  const double d0 = static_cast<double>(n0), d1 = n1, d2 = n2;
  // Subtracting neighbouring points leaves two equations in a and b; scaling the first by r
  // cancels a, so b follows from their difference.
  const double r = (static_cast<double>(x1) - x2) / (static_cast<double>(x0) - x1);
  const float b = static_cast<float>(((d1 - d2) - (d0 - d1) * r) /
                                     ((static_cast<double>(y1) - y2) - (static_cast<double>(y0) - y1) * r));
  const float a = static_cast<float>(((d0 - d1) - (static_cast<double>(y0) - y1) * b) /
                                     (static_cast<double>(x0) - x1));
  // c is what remains of the first index once a and b are known.
  const float c = static_cast<float>(d0 - static_cast<double>(a) * x0 - static_cast<double>(b) * y0);
  const double w = nm;
  return Round6(b / std::pow(w, 3.5) + (a / w + c));
}

std::optional<double> ConradyMainPass(const LineIndices& n, float nm) {
  const int first = ConradyBracket(nm);
  for (int i = first; i < first + 3; ++i)
    if (!n[i] || *n[i] == 0) return std::nullopt;
  return ConradyFit(kSpectralLines[first].nm, kSpectralLines[first + 1].nm,
                    kSpectralLines[first + 2].nm, static_cast<float>(*n[first]),
                    static_cast<float>(*n[first + 1]), static_cast<float>(*n[first + 2]), nm);
}

std::optional<double> ConradySecondPass(const LineIndices& n, float nm) {
  std::array<int, 3> picked{};
  int count = 0;
  const bool fromLongEnd = nm >= 600.0f;
  for (int k = 0; k < kLineCount && count < 3; ++k) {
    const int i = fromLongEnd ? kLineCount - 1 - k : k;
    if (n[i] && *n[i] != 0) picked[count++] = i;
  }
  if (count < 3) return std::nullopt;
  if (fromLongEnd) std::swap(picked[0], picked[2]);  // ascending wavelength
  return ConradyFit(kColumnNm[picked[0]], kColumnNm[picked[1]], kColumnNm[picked[2]],
                    static_cast<float>(*n[picked[0]]), static_cast<float>(*n[picked[1]]),
                    static_cast<float>(*n[picked[2]]), nm);
}

std::optional<double> CustomIndex(const LineIndices& n, float nm) {
  if (auto main = ConradyMainPass(n, nm)) return main;
  return ConradySecondPass(n, nm);
}

}  // namespace vm::engine
