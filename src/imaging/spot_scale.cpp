#include "imaging/spot_scale.h"

#include <cmath>

#include "optics/units_text.h"
#include "platform/format.h"
#include "platform/value.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kSecondsPerRadian = 180.0 / kPi * 3600.0;

double TenTo(int i) { return std::pow(10.0, i); }

}  // namespace

std::optional<float> RoundDownOneDigit(float minimum) {
  for (int i = -10; i <= 10; ++i)
    if (static_cast<float>(TenTo(i)) > std::fabs(minimum))
      return static_cast<float>(TenTo(i - 1) * Int(TenTo(1 - i) * minimum));
  return std::nullopt;
}

std::optional<float> RoundUpOneDigit(float maximum) {
  for (int k = 10; k >= -10; --k)
    if (static_cast<float>(TenTo(k)) < std::fabs(maximum))
      return static_cast<float>(TenTo(k) * Int(TenTo(-k) * maximum + 1));
  return std::nullopt;
}

SpotWindowEnds AutoscaleSpotWindow(float minimum, float maximum, SpotWindowEnds previous) {
  SpotWindowEnds w = previous;
  if (auto lo = RoundDownOneDigit(minimum)) w.lo = *lo;
  // Every hit within 10^-10 of the centre leaves no power of ten below the maximum: the right
  // end of such a point image is 0, and the window the smallest one around the point.
  const std::optional<float> hi = RoundUpOneDigit(maximum);
  w.hi = hi ? *hi : 0.0f;
  const bool pointImage = !hi && std::fabs(w.lo) < kSmallestHalfWidth;
  if (pointImage || (std::fabs(w.hi) < kSmallestHalfWidth && std::fabs(w.lo) == std::fabs(w.hi))) {
    w.hi = kSmallestHalfWidth;
    w.lo = -kSmallestHalfWidth;
  }
  w.lo *= 4;
  w.hi *= 4;
  return w;
}

float EncircledRadiusEnd(float maxRadius) {
  return RoundUpOneDigit(maxRadius).value_or(kSmallestHalfWidth);
}

double AiryDiskRadius(double nm, double fNumber, const QString& units) {
  const double mm = std::fabs(fNumber * (1.22 * nm * 1e-6));
  return optics::InInches(units) ? mm / 25.4 : mm;
}

std::optional<QString> ArcsecText(float end, double focusZ) {
  if (focusZ == 0) return std::nullopt;
  // Behind a mirror the plane's distance is negative; the angle keeps the side of the end.
  return Format(end / std::abs(focusZ) * kSecondsPerRadian, QStringLiteral("0.##"));
}

QString GeneralNumberText(float v) {
  QString t = Str(v).trimmed();
  if (t.endsWith(QLatin1Char('.'))) t.chop(1);
  return t;
}

std::optional<double> NumberInBox(const QString& text) {
  if (text.trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  const double d = Value(text).toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

}  // namespace vm::imaging
