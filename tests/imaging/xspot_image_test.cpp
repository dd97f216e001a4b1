// The extended-object image through real prescriptions: points stay points through a perfect
// mirror, a uniform map stays uniform, the map stands upright, lateral colour shows as coloured
// fringes by the amounts of an independent chief-ray trace, and the threaded run gives the
// picture of a ray-by-ray run.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "optics/engine/skew_trace.h"
#include "optics/vector_snell.h"
#include "support/temp_folder.h"
#include "xspot_fixtures.h"

namespace vm::test {
namespace {

using imaging::XSpotInputs;
using imaging::XSpotResult;
using imaging::XSpotStatus;

XSpotResult Image(const XSpotInputs& in) {
  const std::atomic<bool> cancel{false};
  XSpotResult r = imaging::XSpot(in, cancel);
  EXPECT_EQ(r.status, XSpotStatus::Done) << imaging::XSpotMessage(in, r).toStdString();
  return r;
}

// The paraxial image distance behind the last surface (refracting surfaces in air), by the
// y-nu trace of a marginal ray: from the axis at distance d in front of surface 1, or
// parallel to the axis for an object at infinity.
double ParaxialImageZ(const std::vector<SurfaceRow>& rows, std::optional<double> objectDistance) {
  double y = 1, n = 1;
  double nu = objectDistance ? -1 / *objectDistance : 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) y += rows[k].xdist * nu / n;
    const double after = rows[k].n;
    if (rows[k].radius != 0 && rows[k].type == SurfaceType::Sphere) nu -= y * (after - n) / rows[k].radius;
    n = after;
  }
  return -y * n / nu;
}

// A map of zeros with one bright pixel.
imaging::ObjectMap OnePixel(int side, int row, int col) {
  imaging::ObjectMap map(side, side);
  map.at(row, col) = 255;
  return map;
}

TEST(XSpotImage, PointObjectThroughAPerfectMirrorStaysAPoint) {
  struct Case {
    const char* name;
    XSpotInputs in;
    double x, y;  // where the point belongs on the picture
  };
  // Paraboloid, f = 100, at f/10: an axial point at the focus; a point at field angle a, seen
  // from the vertex at f tan a from the focus; the top row of a map of half field 1 degree at
  // 1 degree, its top left corner at 1.414 degrees towards the upper left. The sphere images its
  // centre of curvature onto itself.
  XSpotInputs finite = AtInfinity(SphereMirror(), OnePixel(21, 10, 10), 0, -200, 10, 2, 101);
  finite.objectAtInfinity = false;
  finite.objectDistance = -200;
  finite.objectHeight = 0.5;
  const double up = 100 * std::tan(1 * kRadPerDeg), corner = 100 * std::tan(std::sqrt(2.0) * kRadPerDeg) / std::sqrt(2.0);
  const Case cases[] = {
      {"on the axis", AtInfinity(Paraboloid(), OnePixel(21, 10, 10), 1, -100, 10, 2, 101), 0, 0},
      {"one degree up", AtInfinity(Paraboloid(), OnePixel(21, 0, 10), 1, -100, 10, 2, 101), 0, up},
      {"top left corner", AtInfinity(Paraboloid(), OnePixel(21, 0, 0), 1, -100, 10, 2, 101), -corner, corner},
      {"centre of curvature", finite, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const XSpotResult r = Image(c.in);
    EXPECT_EQ(r.rays.traced, 81);
    EXPECT_EQ(r.rays.landed, 81);
    const auto lit = LitCells(r);
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].grey, 255);
    EXPECT_EQ(lit[0].row, RowOf(r, c.y));
    EXPECT_EQ(lit[0].col, ColumnOf(r, c.x));
  }
}

TEST(XSpotImage, UniformMapStaysUniformInside) {
  // Cells of 5 / 21 = 0.238, wider than the 0.175 (paraboloid, 0.1 degree) and 0.2 (sphere at
  // unit magnification) between the images of neighbouring map pixels.
  XSpotInputs atInfinity = AtInfinity(Paraboloid(), Uniform(21, 21, 200), 1, -100, 20, 2.5, 21);
  XSpotInputs finite = AtInfinity(SphereMirror(), Uniform(21, 21, 200), 0, -200, 20, 2.5, 21);
  finite.objectAtInfinity = false;
  finite.objectDistance = -200;
  finite.objectHeight = 2;
  const struct {
    const char* name;
    XSpotInputs in;
    double half;  // the half-size of the image
  } cases[] = {{"at infinity", atInfinity, 100 * std::tan(1 * kRadPerDeg)}, {"centre of curvature", finite, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const XSpotResult r = Image(c.in);
    const double cell = 2 * r.scale / r.width;
    int inside = 0;
    for (int row = 0; row < r.height; ++row)
      for (int col = 0; col < r.width; ++col) {
        const double x = std::fabs(CellX(r, col)), y = std::fabs(CellY(r, row));
        const int grey = r.planes[0][static_cast<std::size_t>(row * r.width + col)];
        if (x < c.half - cell && y < c.half - cell) {
          EXPECT_EQ(grey, 200) << row << "," << col;
          ++inside;
        } else if (x > c.half + cell || y > c.half + cell) {
          EXPECT_EQ(grey, 0) << row << "," << col;
        }
      }
    EXPECT_GE(inside, 11 * 11);
  }
}

// A single positive lens inverts its image; the picture shows the map upright all the same.
TEST(XSpotImage, TopRowShowsAtTheTop) {
  imaging::ObjectMap topRow(21, 21);
  for (int c = 0; c < 21; ++c) topRow.at(0, c) = 180;
  const double atInfinityZ = ParaxialImageZ(SingletBehindStop(), std::nullopt);
  XSpotInputs atInfinity = AtInfinity(SingletBehindStop(), topRow, 5, atInfinityZ, 4, 12, 61);
  XSpotInputs finite = AtInfinity(SingletBehindStop(), topRow, 0, ParaxialImageZ(SingletBehindStop(), -400), 4, 12, 61);
  finite.objectAtInfinity = false;
  finite.objectDistance = -400;
  finite.objectHeight = 20;
  for (const XSpotInputs& in : {atInfinity, finite}) {
    SCOPED_TRACE(in.objectAtInfinity ? "at infinity" : "finite");
    const XSpotResult r = Image(in);
    const auto lit = LitCells(r);
    ASSERT_FALSE(lit.empty());
    for (const Cell& cell : lit) EXPECT_GT(CellY(r, cell.row), 2) << cell.row << "," << cell.col;
    // The row spans the picture from left to right about the middle.
    int left = 0, right = 0;
    for (const Cell& cell : lit) (CellX(r, cell.col) < 0 ? left : right)++;
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
  }
}

// The chief ray of a point of field angle a (through the centre of the stop, surface 1) on the
// plane zImage behind the last surface, at one wavelength: an independent trace.
double ChiefRayHeight(const std::vector<SurfaceRow>& rows, double angle, double zImage, int line) {
  std::vector<GlobalSurface> surfaces;
  double z = 0;
  for (const SurfaceRow& row : rows) {
    z += row.xdist;
    GlobalSurface s;
    s.vertex = {0, 0, z};
    s.r = row.type == SurfaceType::Sphere ? row.radius : 0;
    s.nAfter = line == 0 ? row.n : line == 1 ? row.nred : row.nblue;
    surfaces.push_back(s);
  }
  const auto out = TraceGlobal(surfaces, GlobalRay{{0, 0, 0}, {std::sin(angle), 0, std::cos(angle)}});
  EXPECT_TRUE(out);
  return out->p.x + out->d.x * (z + zImage - out->p.z) / out->d.z;
}

double CentroidY(const XSpotResult& r, int plane) {
  const auto lit = LitCells(r, plane);
  EXPECT_FALSE(lit.empty());
  double sum = 0;
  for (const Cell& c : lit) sum += CellY(r, c.row);
  return sum / static_cast<double>(lit.size());
}

TEST(XSpotImage, LateralColourShowsAsColouredFringes) {
  // One bright pixel at the top of a map of half field 10 degrees: its bundle leaves at 10
  // degrees up, and the singlet, 40 behind its stop, spreads the colours along the field.
  const auto rows = SingletBehindStop();
  const double zImage = ParaxialImageZ(rows, std::nullopt);
  XSpotInputs in = AtInfinity(rows, OnePixel(21, 0, 10), 10, zImage, 1, 9, 1801);
  in.redAndBlue = true;
  in.threads = 2;
  const XSpotResult r = Image(in);
  ASSERT_EQ(r.passes, 3);

  const double a = 10 * kRadPerDeg;
  const double design = ChiefRayHeight(rows, a, zImage, 0), red = ChiefRayHeight(rows, a, zImage, 1),
               blue = ChiefRayHeight(rows, a, zImage, 2);
  const double cell = 2 * r.scale / r.height;
  // The fringes are many cells apart, red and blue on opposite sides of the design image.
  ASSERT_GT(red - design, 5 * cell);
  ASSERT_GT(design - blue, 5 * cell);
  EXPECT_NEAR(CentroidY(r, imaging::kDesignPlane), design, 1.5 * cell);
  EXPECT_NEAR(CentroidY(r, imaging::kRedPlane) - CentroidY(r, imaging::kDesignPlane), red - design, 2 * cell);
  EXPECT_NEAR(CentroidY(r, imaging::kBluePlane) - CentroidY(r, imaging::kDesignPlane), blue - design, 2 * cell);

  // In the picture the red image is red, the blue one blue and the design one green.
  const QImage picture = imaging::XSpotPicture(r);
  const int col = ColumnOf(r, 0);
  EXPECT_EQ(picture.pixel(col, RowOf(r, red)), qRgb(255, 0, 0));
  EXPECT_EQ(picture.pixel(col, RowOf(r, blue)), qRgb(0, 0, 255));
  EXPECT_EQ(picture.pixel(col, RowOf(r, design)), qRgb(0, 255, 0));

  // In design light alone the picture is grey.
  in.redAndBlue = false;
  const XSpotResult grey = Image(in);
  EXPECT_EQ(grey.passes, 1);
  EXPECT_TRUE(grey.planes[imaging::kRedPlane].empty());
  EXPECT_EQ(imaging::XSpotPicture(grey).pixel(col, RowOf(r, design)), qRgb(255, 255, 255));
}

// The picture drawn ray by ray, in the loops of the program's imaging: pass, row, column, then
// the pupil grid, each ray traced on its own.
std::array<std::vector<std::uint8_t>, 3> RayByRay(const XSpotInputs& in, const XSpotResult& r) {
  std::array<std::vector<std::uint8_t>, 3> planes;
  const int rows = r.reduced.rows, columns = r.reduced.columns;
  const int r0 = rows / 2 + 1, c0 = columns / 2 + 1;
  const float q = static_cast<float>(columns) / static_cast<float>(rows);
  const double angle = in.objectAngleDeg * std::atan(1.0) / 45;
  const int a = 3;  // 30 rays
  const engine::SkewPass passes[3] = {engine::SkewPass::Design, engine::SkewPass::Red, engine::SkewPass::Blue};
  for (int p = 0; p < r.passes; ++p) {
    auto& plane = planes[static_cast<std::size_t>(p)];
    plane.assign(static_cast<std::size_t>(r.width * r.height), 0);
    engine::SkewSystem sys;
    engine::PrepareSkewSystem(in.rows, passes[p], sys);
    for (int i = 1; i <= rows; ++i)
      for (int c = 1; c <= columns; ++c) {
        const double pr = 100.0 * (r0 - i) / (rows / 2);
        const std::uint8_t v = r.reduced.at(i - 1, c - 1);
        if (v <= in.blackThreshold) continue;
        const double pc = q * (100.0 * (c - 1) / (c0 - 1) - 100);
        const double alpha = -(pr / 100) * angle;
        const double psi = pr == 0 ? 2 * std::atan(1.0) : std::atan(pc / pr);
        const double theta = alpha != 0 ? alpha / std::cos(psi) : -(pc / 100) * angle;
        for (int j = -a; j <= a; ++j)
          for (int k = -a; k <= a; ++k) {
            if (j * j + k * k > a * a) continue;
            engine::SkewRay ray{in.pupilDia * j / (2.0 * a), in.pupilDia * k / (2.0 * a), 0,
                                -std::sin(theta), 0, std::cos(theta)};
            if (!engine::TraceSkewRay(sys, ray).reached() || ray.n == 0) continue;
            double x, y;
            engine::RayOnPlane(ray, r.focusZ, x, y);
            const double px = std::sin(psi) * x + -std::cos(psi) * y, py = std::cos(psi) * x + std::sin(psi) * y;
            const double u = (px + r.scale) * (r.width / (2 * r.scale));
            const double w = (r.scale - py) * (r.height / (2 * r.scale));
            if (!(u >= 0 && u < r.width && w >= 0 && w < r.height)) continue;
            auto& cell = plane[static_cast<std::size_t>(w) * static_cast<std::size_t>(r.width) + static_cast<std::size_t>(u)];
            cell = std::max(cell, v);
          }
      }
  }
  return planes;
}

TEST(XSpotImage, ThreadedRunEqualsSingleThreadedAndRayByRay) {
  // The library's Cooke triplet at its 20 degree half field, in three colours, through a map
  // whose greys change from pixel to pixel; the picture scaled by the image height.
  XSpotInputs in = AtInfinity(CookeTriplet(), Speckled(48), 20, kTripletImageZ, 12.5, 1, 101);
  in.effectiveDiameter = 12.5;
  in.autoscale = true;
  in.imageHeight = 50 * std::tan(20 * kRadPerDeg);
  in.raysPerPoint = 30;
  in.redAndBlue = true;
  in.blackThreshold = 60;
  const XSpotResult one = Image(in);
  ASSERT_EQ(one.threadsUsed, 1);
  EXPECT_EQ(one.scaleText, "40");
  EXPECT_GT(one.rays.landed, one.rays.traced / 2);
  EXPECT_LT(one.rays.reached, one.rays.traced);  // the triplet vignettes at the edge of its field

  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    in.threads = threads;
    const XSpotResult many = Image(in);
    EXPECT_EQ(many.threadsUsed, threads);
    EXPECT_EQ(many.planes, one.planes);
    EXPECT_EQ(many.rays.traced, one.rays.traced);
    EXPECT_EQ(many.rays.landed, one.rays.landed);
    EXPECT_EQ(many.bundlesDone, one.bundlesDone);
  }
  const auto reference = RayByRay(in, one);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(one.planes[static_cast<std::size_t>(p)], reference[static_cast<std::size_t>(p)]) << p;
}

// The sample letter F through the library's Cooke triplet in three colours, as the image view
// shows it with Autoscale (picture written for a person to look at): upright and not mirrored.
TEST(XSpotImage, SampleLetterThroughTheTripletStandsUpright) {
  const imaging::MapRead letter = imaging::LoadXSpotMap(QString(VELMORA_DATA_DIR) + "/Images/LetterF.dat");
  ASSERT_TRUE(letter) << letter.message.toStdString();
  XSpotInputs in = AtInfinity(CookeTriplet(), *letter.map, 20, kTripletImageZ, 12.5, 1, 400);
  in.effectiveDiameter = 12.5;
  in.autoscale = true;
  in.imageHeight = 50 * std::tan(20 * kRadPerDeg);
  in.redAndBlue = true;
  in.threads = 0;
  const XSpotResult r = Image(in);
  EXPECT_TRUE(imaging::XSpotPicture(r).save(outputDir() + "/xspot_letter_f_triplet.png"));

  const auto lit = LitCells(r);
  ASSERT_FALSE(lit.empty());
  int top = r.height, bottom = 0, left = r.width, right = 0;
  for (const Cell& c : lit) top = std::min(top, c.row), bottom = std::max(bottom, c.row),
                           left = std::min(left, c.col), right = std::max(right, c.col);
  // The bar runs across the top; the stem alone reaches the bottom, on the left.
  int barLeft = r.width, barRight = 0;
  for (const Cell& c : lit) {
    if (c.row <= top + (bottom - top) / 10) barLeft = std::min(barLeft, c.col), barRight = std::max(barRight, c.col);
    if (c.row >= bottom - (bottom - top) / 5) {
      EXPECT_LT(c.col, (left + right) / 2) << c.row << "," << c.col;
    }
  }
  EXPECT_GT(barRight - barLeft, (right - left) * 3 / 4);
}

// A 256 x 256 map (bars and rings) through the triplet in three colours, on every core, as a
// picture for a person to look at.
TEST(XSpotImage, LargeMapThroughTheTriplet) {
  imaging::ObjectMap map(256, 256);
  for (int r = 0; r < 256; ++r)
    for (int c = 0; c < 256; ++c) {
      const double x = c - 127.5, y = r - 127.5, rho = std::hypot(x, y);
      const bool rings = static_cast<int>(rho / 6) % 2 == 0 && rho < 120;
      const bool bars = r > 20 && r < 60 && (c / (2 + c / 64)) % 2 == 0;
      map.at(r, c) = bars ? 255 : rings ? 160 : 0;
    }
  XSpotInputs in = AtInfinity(CookeTriplet(), map, 20, kTripletImageZ, 12.5, 20, 600);
  in.effectiveDiameter = 12.5;
  in.redAndBlue = true;
  in.threads = 0;
  const XSpotResult r = Image(in);
  EXPECT_EQ(r.reduction, 1);
  EXPECT_GT(r.rays.landed, 0);
  EXPECT_TRUE(imaging::XSpotPicture(r).save(outputDir() + "/xspot_256_triplet.png"));
}

}  // namespace
}  // namespace vm::test
