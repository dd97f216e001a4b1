#pragma once
// Prescriptions, maps and picture readers for the extended-object image tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "imaging/xspot.h"
#include "optics/engine_fixtures.h"

namespace vm::test {

inline constexpr double kRadPerDeg = 3.14159265358979323846 / 180;

// A surface with its own index at the design, red and blue lines.
inline SurfaceRow Glass(SurfaceRow row, double nd, double nc, double nf) {
  row.n = nd, row.nred = nc, row.nblue = nf;
  row.medium = "GLASS";
  return row;
}

// The paraboloid R -200 (f 100), its focus at z = R / 2 of the line after the mirror.
inline std::vector<SurfaceRow> Paraboloid() {
  SurfaceRow m = Mirror(1, SurfaceType::Parabola, -200, 60, 0);
  m.ecc = 1;
  return {m};
}

// The sphere R -200: an object at its centre of curvature is imaged back onto it, inverted.
inline std::vector<SurfaceRow> SphereMirror() { return {Mirror(1, SurfaceType::Sphere, -200, 60, 0)}; }

// A biconvex N-SF57 singlet (R 50, R -200, 6 thick) 40 behind the stop: the stop away from the
// lens gives it lateral colour. Indices from data/glass_catalog.csv (Schott N-SF57 at 587.6,
// 656.3 and 486.1 nm).
inline constexpr double kSf57[3] = {1.846660, 1.836496, 1.872100};
inline std::vector<SurfaceRow> SingletBehindStop() {
  return {Row(1, SurfaceType::Iris, 0, 30, 0, 1.0),
          Glass(Row(2, SurfaceType::Sphere, 50, 40, 40, 1), kSf57[0], kSf57[1], kSf57[2]),
          Row(3, SurfaceType::Sphere, -200, 40, 6, 1.0)};
}

// The library's "Cooke Triplet f/4 50mm" (data/library/rx_detail.csv, after J. Sasian,
// Introduction to Lens Design, 2019), N-LAK9 / N-SF5 / N-LAK9 at the d, C and F lines of
// data/glass_catalog.csv; its image lies 41.2365 mm behind the last surface.
inline std::vector<SurfaceRow> CookeTriplet() {
  const double lak9[3] = {1.691002, 1.687159, 1.699789}, sf5[3] = {1.672707, 1.666638, 1.687496};
  return {Glass(Row(1, SurfaceType::Sphere, 23.713, 12.5, 0, 1), lak9[0], lak9[1], lak9[2]),
          Row(2, SurfaceType::Sphere, 7331.288, 19, 4.831, 1.0),
          Row(3, SurfaceType::Iris, 0, 9.52, 5.86, 1.0),
          Glass(Row(4, SurfaceType::Sphere, -24.456, 10, 0, 1), sf5[0], sf5[1], sf5[2]),
          Row(5, SurfaceType::Sphere, 21.896, 11, 0.975, 1.0),
          Glass(Row(6, SurfaceType::Sphere, 86.759, 17, 4.822, 1), lak9[0], lak9[1], lak9[2]),
          Row(7, SurfaceType::Sphere, -20.4942, 19, 3.127, 1.0)};
}
inline constexpr double kTripletImageZ = 41.2365;

inline imaging::ObjectMap Uniform(int rows, int columns, int grey) {
  imaging::ObjectMap map(rows, columns);
  for (auto& v : map.levels) v = static_cast<std::uint8_t>(grey);
  return map;
}

// A map of greys that vary from pixel to pixel (a fixed pseudo-random pattern).
inline imaging::ObjectMap Speckled(int side) {
  imaging::ObjectMap map(side, side);
  std::uint32_t s = 12345;
  for (auto& v : map.levels) {
    s = s * 1103515245u + 12345u;
    v = static_cast<std::uint8_t>((s >> 16) & 0xff);
  }
  return map;
}

// Inputs for an object at infinity of half field angleDeg, a typed scale and no reduction (the
// effective diameter is large enough for any of these maps), on one thread.
inline imaging::XSpotInputs AtInfinity(std::vector<SurfaceRow> rows, imaging::ObjectMap map, double angleDeg,
                                       double focusZ, double pupilDia, double scale, int side) {
  imaging::XSpotInputs in;
  in.map = std::move(map);
  in.rows = std::move(rows);
  in.objectAtInfinity = true;
  in.objectAngleDeg = angleDeg;
  in.plane = imaging::ImagePlane::Parax;
  in.paraxImageZ = focusZ;
  in.effectiveDiameter = 1000;
  in.pupilDia = pupilDia;
  in.raysPerPoint = 80;
  in.autoscale = false;
  in.typedScale = scale;
  in.width = in.height = side;
  in.threads = 1;
  return in;
}

// A picture cell.
struct Cell {
  int row = 0, col = 0;
  int grey = 0;
};

inline std::vector<Cell> LitCells(const imaging::XSpotResult& r, int plane = imaging::kDesignPlane) {
  std::vector<Cell> cells;
  const auto& p = r.planes[static_cast<std::size_t>(plane)];
  for (int row = 0; row < r.height; ++row)
    for (int col = 0; col < r.width; ++col) {
      const int g = p[static_cast<std::size_t>(row) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(col)];
      if (g != 0) cells.push_back({row, col, g});
    }
  return cells;
}

// The picture coordinates of a cell's centre.
inline double CellX(const imaging::XSpotResult& r, double col) { return -r.scale + (col + 0.5) * 2 * r.scale / r.width; }
inline double CellY(const imaging::XSpotResult& r, double row) { return r.scale - (row + 0.5) * 2 * r.scale / r.height; }
// The cell that holds a picture point.
inline int ColumnOf(const imaging::XSpotResult& r, double x) {
  return static_cast<int>(std::floor((x + r.scale) * r.width / (2 * r.scale)));
}
inline int RowOf(const imaging::XSpotResult& r, double y) {
  return static_cast<int>(std::floor((r.scale - y) * r.height / (2 * r.scale)));
}

}  // namespace vm::test
