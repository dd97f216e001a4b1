#include "optics/wavelength_color.h"

namespace vm::optics {

OleColor WavelengthRGB(float nm) {
  struct Band {
    float from;
    int r, g, b;
  };
  // Each band runs from its own lower bound to the next one's; 645 to 700 includes 700.
  static constexpr Band kBands[] = {
      {400, 58, 0, 125},  {445, 69, 0, 169},   {455, 56, 0, 231},   {465, 0, 108, 255},
      {475, 0, 178, 255}, {485, 2, 251, 255},  {495, 0, 255, 215},  {505, 0, 255, 187},
      {515, 0, 255, 169}, {525, 0, 255, 148},  {535, 0, 255, 117},  {545, 57, 255, 1},
      {557, 165, 255, 0}, {567, 255, 252, 3},  {574, 255, 186, 2},  {585, 255, 127, 2},
      {595, 255, 83, 4},  {605, 254, 5, 3},    {615, 231, 0, 47},   {625, 191, 0, 51},
      {635, 160, 0, 43},  {645, 127, 2, 36}};
  if (!(nm >= 400.0f && nm <= 700.0f)) return RGB(100, 100, 100);  // also NaN
  OleColor c = 0;
  for (const Band& b : kBands)
    if (nm >= b.from) c = RGB(b.r, b.g, b.b);
  return c;
}

}  // namespace vm::optics
