/*
 * Works out what the extended-object image needs before any ray is traced: the field the map
 * covers, the angular size of the Airy disk, the reduction factor k from their ratio, the reduced
 * map itself, the status-bar text for the reduction, the rounded image size for Autoscale, the
 * image plane's distance and the pupil grid. The functions share no state, but their results feed
 * one another: F gives the pixel angle P = F / R0, and P with the Airy angle gives k for ReduceMap
 * and ReductionText.
 */
#include "imaging/xspot_reduction.h"

#include <cmath>

#include "platform/vb.h"

namespace vm::imaging {

namespace {

// Degrees in a radian, written as the program writes it.
const double kDegPerRad = 90 / std::atan(1.0);

}  // namespace

float FieldOfViewDeg(bool atInfinity, double angleDeg, double height, double distance) {
  if (atInfinity) return static_cast<float>(std::fabs(2 * angleDeg));
  if (distance == 0) return 0;
  // The absolute value makes a negative distance (an object in front of surface 1) give a positive
  // field.
  return static_cast<float>(std::fabs(kDegPerRad * std::atan(height / distance)));
}

double AiryAngleDeg(double designNm, double diameter, bool unitsMm) {
  // The wavelength in the lens's own unit.
  const double lambda = unitsMm ? designNm * 0.000001 : designNm * 0.000001 / 25.4;
  return kDegPerRad * std::atan(1.22 * lambda / diameter);
}

double ReductionFactor(double airyDeg, float pixelDeg) {
  // nearbyint rounds halves to even in the default rounding mode.
  const double k = std::nearbyint(airyDeg / pixelDeg + 0.5);
  return k >= 1 ? k : 1;
}

ObjectMap ReduceMap(const ObjectMap& source, int k) {
  if (k < 1) k = 1;
  // Integer division drops a last partial band: 41 rows with k = 3 give 13 rows, and source rows
  // 39 and 40 are never read.
  ObjectMap reduced(source.rows / k, source.columns / k);
  const int area = k * k;
  for (int rr = 0; rr < reduced.rows; ++rr)
    for (int cc = 0; cc < reduced.columns; ++cc) {
      int sum = 0;
      for (int r = rr * k; r < (rr + 1) * k; ++r)
        for (int c = cc * k; c < (cc + 1) * k; ++c) sum += source.at(r, c);
      reduced.at(rr, cc) = static_cast<std::uint8_t>(sum / area);
    }
  return reduced;
}

QString ReductionText(int sourceRows, int k) {
  if (k <= 1) return QString("No reduction in %1 object lines from diffraction.").arg(sourceRows);
  return QString("Diffraction reduces %1 object lines to %2.").arg(sourceRows).arg(sourceRows / k);
}

std::optional<QString> RoundedImageSize(double imageHeight) {
  for (int m = 5; m >= -5; --m) {
    const double power = std::pow(10.0, m);
    if (std::fabs(imageHeight) > power)
      return CStr(2 * Int(imageHeight * std::pow(10.0, -m) + 1) * power);
  }
  return std::nullopt;
}

std::optional<double> FocusZOf(ImagePlane plane, double paraxImageZ, std::optional<double> marginalZ,
                               double otherFocus) {
  switch (plane) {
    case ImagePlane::Parax: return paraxImageZ;
    case ImagePlane::Other: return otherFocus;
    case ImagePlane::DLC:
      if (!marginalZ) return std::nullopt;
      // DLC lies a quarter of the way from the marginal to the paraxial image and Midpoint 0.625
      // of the way: marginal 100 and paraxial 102 give 100.5 and 101.25.
      return *marginalZ + 0.25 * (paraxImageZ - *marginalZ);
    case ImagePlane::Midpoint:
      if (!marginalZ) return std::nullopt;
      return *marginalZ + 0.625 * (paraxImageZ - *marginalZ);
  }
  return paraxImageZ;
}

int PupilHalfGrid(int raysPerPoint) {
  switch (raysPerPoint) {
    case 80: return 5;
    case 30: return 3;
    case 15: return 2;
    default: return 1;
  }
}

}  // namespace vm::imaging
