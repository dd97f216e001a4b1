// The colours of the wavelengths, band by band.
#include <gtest/gtest.h>

#include <limits>

#include "optics/wavelength_color.h"

namespace vm::test {
namespace {

using optics::WavelengthRGB;

TEST(WavelengthRGB, ColourOfEachBand) {
  struct Case {
    float nm;
    OleColor colour;
  };
  const OleColor grey = RGB(100, 100, 100);
  const Case cases[] = {
      {399.9f, grey},
      {400.0f, RGB(58, 0, 125)},
      {444.9f, RGB(58, 0, 125)},
      {445.0f, RGB(69, 0, 169)},   // a boundary takes the band above it
      {486.1f, RGB(2, 251, 255)},  // F line
      {546.1f, RGB(57, 255, 1)},   // e line
      {587.6f, RGB(255, 127, 2)},  // d line
      {656.3f, RGB(127, 2, 36)},   // C line
      {700.0f, RGB(127, 2, 36)},   // the last band includes 700
      {700.01f, grey},
      {1970.1f, grey},
      {-5.0f, grey},
      {std::numeric_limits<float>::quiet_NaN(), grey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nm);
    EXPECT_EQ(WavelengthRGB(c.nm), c.colour);
  }
}

}  // namespace
}  // namespace vm::test
