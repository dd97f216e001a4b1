// Every read-out of a full trace (codes 0 to 13) of two designs with real glass dispersion, off
// axis, against an independent meridional trace written here from the textbook formulas: exact
// ray-sphere intersection and vector refraction (W. T. Welford, Aberrations of Optical Systems,
// Adam Hilger 1986, ch. 4: the refraction equation n' r' = n r + (n' cos I' - n cos I) N), the
// paraxial y-nu trace (W. J. Smith, Modern Optical Engineering, 4th ed. 2008, ch. 2: n'u' = nu -
// y (n' - n) / R), Conrady's offence against the sine condition OSC = 1 - (u' / sin U')
// (l' - l'pr) / (L' - l'pr) (A. E. Conrady, Applied Optics and Optical Design, Part One), and the
// Rayleigh quarter-wave depths of focus 4 lambda / (n' sin^2 U') for spherical aberration and
// lambda / (2 n' sin^2 U') for colour, and lambda / (2 n' sin U') for coma. The reductions follow
// the read-outs' definitions: tangential focus where the oblique top and bottom rays cross, coma
// as their height there less the chief ray's, distortion of the chief-ray height in the paraxial
// image plane against tan(field) x f, field curvature as marginal focus less tangential focus,
// lateral colour as blue less red chief-ray height, secondary spectrum as the zonal focus less
// the farther of the red and blue foci. Nothing here comes from the engine's own output.
//
// The glass indices are the catalogue's (Schott formulas at the d, C and F lines). The designs
// are the library's Cooke triplet (J. Sasian, Introduction to Lens Design, 2019), with its stop
// moved 1 mm in front of the flint so that the stop-imaging ray has a gap to cross, at 14
// degrees, and the Thorlabs AC254-100-A achromat at 3 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/read_out_boxes.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/scripted_dialogs.h"
#include "platform/vb.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

// ---- the independent trace ----

enum Colour { kDesign = 0, kRed = 1, kBlue = 2 };

struct RefSurface {
  double r;       // radius, 0 for a plane
  double vertex;  // z of the vertex
  double n[3];    // index after the surface, by colour
};

struct RefRay {
  double z, y;    // a point of the ray
  double dz, dy;  // unit direction
  double angle() const { return std::atan2(dy, dz); }
  // Where the ray crosses the axis, and its height at the plane z.
  double axisCrossing() const { return z - y * dz / dy; }
  double heightAt(double zPlane) const { return y + (zPlane - z) * dy / dz; }
};

class ReferenceTrace {
 public:
  ReferenceTrace(const std::vector<SurfaceSpec>& specs, const std::vector<RowIndices>& n) {
    double z = 0;
    for (size_t k = 0; k < specs.size(); ++k) {
      z += specs[k].xdist;
      surfaces_.push_back({specs[k].radius, z, {n[k].n, n[k].nred, n[k].nblue}});
    }
  }
  double lastVertex() const { return surfaces_.back().vertex; }

  // A real ray through the point of surface 1 at height h, at the angle u to the axis (object
  // space of index 1), refracted by every surface.
  RefRay real(double h, double u, Colour c) const {
    const RefSurface& s1 = surfaces_.front();
    RefRay ray{s1.vertex + sag(s1, h), h, std::cos(u), std::sin(u)};
    double n = 1;
    for (size_t k = 0; k < surfaces_.size(); ++k) {
      const RefSurface& s = surfaces_[k];
      if (k > 0) intersect(s, ray);
      refract(s, ray, n, s.n[c]);
      n = s.n[c];
    }
    return ray;
  }

  // A paraxial ray: height y at surface `from` (0-based) arriving with slope u in the medium in
  // front of it, through the surfaces from there on. Returns the last height and slope.
  std::pair<double, double> paraxial(size_t from, double y, double u) const {
    double n = from == 0 ? 1 : surfaces_[from - 1].n[kDesign];
    for (size_t k = from; k < surfaces_.size(); ++k) {
      const RefSurface& s = surfaces_[k];
      if (k > from) y += (s.vertex - surfaces_[k - 1].vertex) * u;
      const double power = s.r == 0 ? 0 : (s.n[kDesign] - n) / s.r;
      u = (n * u - y * power) / s.n[kDesign];
      n = s.n[kDesign];
    }
    return {y, u};
  }

 private:
  static double sag(const RefSurface& s, double h) {
    if (s.r == 0) return 0;
    return s.r - std::copysign(std::sqrt(s.r * s.r - h * h), s.r);
  }
  // Moves the ray to its meeting with the surface (the one nearer the vertex on a sphere).
  static void intersect(const RefSurface& s, RefRay& ray) {
    double t;
    if (s.r == 0) {
      t = (s.vertex - ray.z) / ray.dz;
    } else {
      const double wz = ray.z - (s.vertex + s.r), wy = ray.y;
      const double b = wz * ray.dz + wy * ray.dy;
      const double disc = std::sqrt(b * b - (wz * wz + wy * wy - s.r * s.r));
      const double t1 = -b - disc, t2 = -b + disc;
      const double z1 = ray.z + t1 * ray.dz, z2 = ray.z + t2 * ray.dz;
      t = std::abs(z1 - s.vertex) < std::abs(z2 - s.vertex) ? t1 : t2;
    }
    ray.z += t * ray.dz;
    ray.y += t * ray.dy;
  }
  // Welford's vector form of Snell's law at the ray's point on the surface.
  static void refract(const RefSurface& s, RefRay& ray, double n, double n2) {
    double nz = 1, ny = 0;  // the unit normal, turned to the ray's side
    if (s.r != 0) {
      nz = (ray.z - (s.vertex + s.r)) / s.r;
      ny = ray.y / s.r;
    }
    double cosI = ray.dz * nz + ray.dy * ny;
    if (cosI < 0) {
      nz = -nz;
      ny = -ny;
      cosI = -cosI;
    }
    const double mu = n / n2;
    const double cosI2 = std::sqrt(1 - mu * mu * (1 - cosI * cosI));
    const double g = cosI2 - mu * cosI;
    ray.dz = mu * ray.dz + g * nz;
    ray.dy = mu * ray.dy + g * ny;
  }

  std::vector<RefSurface> surfaces_;
};

// ---- the read-outs of a design, from the independent trace ----

struct ReadOuts {
  double lParax, lMarg, lZone, lRed, lBlue, efl, la, lza, osc, longColour, coma, distortion;
  double margTol, zoneTol, colourTol, comaTol, secondary, fieldCurv, latColour, chiefHeight;
  double effDia, fNumber;
};

struct Design {
  PrescriptionBuilder rx;
  int irisSurf;  // 1-based, 0 for none
};

ReadOuts Expected(const Design& design, const std::vector<RowIndices>& n) {
  const PrescriptionBuilder& rx = design.rx;
  const ReferenceTrace t(rx.surfaces(), n);
  const double D = rx.surfaces().front().diameter;  // Dia(1), the entrance pupil of every test here
  const double zone = static_cast<float>(0.707);    // the zone box's text as a Single
  const double lambdaMm = static_cast<float>(587.6) * 1e-6;
  const double theta = std::atan(1.0) * rx.objectAngle() / 45;
  const double L = t.lastVertex();

  ReadOuts o{};
  // Paraxial: the focal-length ray and the paraxial ray both come from infinity at D / 2.
  const auto [yL, uL] = t.paraxial(0, D / 2, 0);
  o.efl = -(D / 2) / uL;
  o.lParax = -yL / uL;
  // The stop-imaging ray: from the centre of the iris to the surface after it, or from the
  // vertex of surface 1 when there is no iris; its image is the exit pupil.
  double exitPupil;
  if (design.irisSurf > 0) {
    const SurfaceSpec& iris = rx.surfaces()[static_cast<size_t>(design.irisSurf - 1)];
    const double gap = rx.surfaces()[static_cast<size_t>(design.irisSurf)].xdist;
    const auto [y7, u7] = t.paraxial(static_cast<size_t>(design.irisSurf), iris.diameter / 2, iris.diameter / 2 / gap);
    exitPupil = -y7 / u7;
  } else {
    // Leaving the vertex of surface 1 at any slope: the slope scales out of the image distance.
    const auto [y7, u7] = t.paraxial(1, rx.surfaces()[1].xdist, 1.0);
    exitPupil = -y7 / u7;
  }

  const RefRay marginal = t.real(D / 2, 0, kDesign);
  const RefRay zonal = t.real(zone * D / 2, 0, kDesign);
  const RefRay red = t.real(zone * D / 2, 0, kRed);
  const RefRay blue = t.real(zone * D / 2, 0, kBlue);
  o.lMarg = marginal.axisCrossing() - L;
  o.lZone = zonal.axisCrossing() - L;
  o.lRed = red.axisCrossing() - L;
  o.lBlue = blue.axisCrossing() - L;
  o.la = o.lMarg - o.lParax;
  o.lza = o.lZone - o.lParax;
  o.longColour = o.lBlue - o.lRed;
  const double sinUm = std::sin(marginal.angle()), sinUz = std::sin(zonal.angle());
  o.osc = 1 - (uL / sinUm) * (o.lParax - exitPupil) / (o.lMarg - exitPupil);
  o.margTol = 4 * lambdaMm / (sinUm * sinUm);  // n' = 1 (air behind the last surface)
  o.zoneTol = 1.5 * o.margTol;
  o.colourTol = std::abs(lambdaMm / (2 * sinUz * sinUz));
  o.comaTol = std::abs(lambdaMm / (2 * sinUm));
  const double farther = std::abs(o.lZone - o.lBlue) >= std::abs(o.lZone - o.lRed) ? o.lBlue : o.lRed;
  o.secondary = o.lZone - farther;

  // Off axis: the top and bottom rays through the rim of surface 1, the chief rays through its
  // vertex, in the three colours.
  const RefRay top = t.real(D / 2, theta, kDesign);
  const RefRay bottom = t.real(-D / 2, theta, kDesign);
  const RefRay chief = t.real(0, theta, kDesign);
  const RefRay chiefRed = t.real(0, theta, kRed);
  const RefRay chiefBlue = t.real(0, theta, kBlue);
  // Where top and bottom cross: solve top.heightAt(z) = bottom.heightAt(z).
  const double st = top.dy / top.dz, sb = bottom.dy / bottom.dz;
  const double zT = (bottom.y - top.y + st * top.z - sb * bottom.z) / (st - sb);
  const double hT = top.heightAt(zT);
  o.coma = hT - chief.heightAt(zT);
  o.fieldCurv = o.lMarg - (zT - L);
  o.chiefHeight = chief.heightAt(L + o.lParax);
  // The first-order image height is kept as a Single. No = n' = 1.
  const double ideal = static_cast<float>(std::tan(theta) * o.efl);
  o.distortion = (o.chiefHeight - ideal) * 100 / ideal;
  o.latColour = chiefBlue.heightAt(L + o.lParax) - chiefRed.heightAt(L + o.lParax);
  o.effDia = D;
  o.fNumber = o.efl / D;
  return o;
}

// The library's Cooke triplet, its stop 1 mm in front of the flint, 14 degrees off axis.
Design Triplet() {
  PrescriptionBuilder rx("Reference triplet");
  rx.dia1(12.5).objectAtInfinity(14)
      .surface(Spherical("N-LAK9", 12.5, 23.713, 0))
      .surface(Spherical("AIR", 19, 7331.288, 4.831))
      .surface(Plane("Iris", "AIR", 10, 4.86))
      .surface(Spherical("N-SF5", 10, -24.456, 1.0))
      .surface(Spherical("AIR", 11, 21.896, 0.975))
      .surface(Spherical("N-LAK9", 17, 86.759, 4.822))
      .surface(Spherical("AIR", 19, -20.494, 3.127));
  return {rx, 3};
}

// The AC254-100-A achromat, 3 degrees off axis.
Design Achromat() {
  PrescriptionBuilder rx("Reference achromat");
  rx.dia1(25.4).objectAtInfinity(3)
      .surface(Spherical("N-BK7", 25.4, 62.75, 0))
      .surface(Spherical("SF5", 25.4, -45.71, 4))
      .surface(Spherical("AIR", 25.4, -128.23, 2.5));
  return {rx, 0};
}

struct Row {
  const char* name;
  int box;                      // TextD(box), -1 for a value not shown as such
  double ReadOuts::*expected;
  double (*actual)(const engine::TraceResults&, const optics::TraceState&);
  double decimals;              // the decimals its box shows
};

const Row kRows[] = {
    {"paraxial l'", 0, &ReadOuts::lParax, [](auto& r, auto&) { return r.rayResult(RayCode::Paraxial, 0); }, 6},
    {"marginal L'", 1, &ReadOuts::lMarg, [](auto& r, auto&) { return r.rayResult(RayCode::Marginal, 0); }, 6},
    {"zonal Lz'", 2, &ReadOuts::lZone, [](auto& r, auto&) { return r.rayResult(RayCode::Zonal, 0); }, 6},
    {"L' red", 3, &ReadOuts::lRed, [](auto& r, auto&) { return r.rayResult(RayCode::Red, 0); }, 6},
    {"L' blue", 4, &ReadOuts::lBlue, [](auto& r, auto&) { return r.rayResult(RayCode::Blue, 0); }, 6},
    {"focal length", 5, &ReadOuts::efl, [](auto&, auto& ts) { return ts.EFL().number(); }, 3},
    {"LA'", 6, &ReadOuts::la, [](auto& r, auto&) { return double(r.marginalSpherical[0]); }, 6},
    {"LZA'", 7, &ReadOuts::lza, [](auto& r, auto&) { return double(r.zonalSpherical[0]); }, 6},
    {"OSC", 8, &ReadOuts::osc, [](auto& r, auto&) { return double(r.sineOffense[0]); }, 6},
    {"longitudinal colour", 9, &ReadOuts::longColour, [](auto& r, auto&) { return double(r.longitudinalColor[0]); }, 6},
    {"tangential coma", 10, &ReadOuts::coma, [](auto& r, auto&) { return double(r.tangentialComa[0]); }, 4},
    {"distortion %", 11, &ReadOuts::distortion, [](auto& r, auto&) { return double(r.distortionPct[0]); }, 4},
    {"marginal tolerance", 12, &ReadOuts::margTol, [](auto& r, auto&) { return double(r.marginalTolerance); }, 4},
    {"zonal tolerance", 13, &ReadOuts::zoneTol, [](auto& r, auto&) { return double(r.zonalTolerance); }, 4},
    {"colour tolerance", 15, &ReadOuts::colourTol, [](auto& r, auto&) { return double(r.colorTolerance); }, 4},
    {"coma tolerance", 16, &ReadOuts::comaTol, [](auto& r, auto&) { return double(r.comaTolerance); }, 4},
    {"secondary spectrum", 18, &ReadOuts::secondary, [](auto& r, auto&) { return double(r.secondarySpectrum); }, 4},
    {"field curvature", 19, &ReadOuts::fieldCurv, [](auto& r, auto&) { return double(r.fieldCurvature[0]); }, 4},
    {"lateral colour", 20, &ReadOuts::latColour, [](auto& r, auto&) { return double(r.lateralColor); }, 4},
    {"image height Hc'", 21, &ReadOuts::chiefHeight, [](auto& r, auto&) { return double(r.chiefImageHeight[0]); }, 4},
    {"effective diameter", 22, &ReadOuts::effDia, [](auto& r, auto&) { return double(r.effectiveDiameter); }, 2},
    {"f/number", 23, &ReadOuts::fNumber, [](auto& r, auto&) { return double(r.fNumber); }, 2},
};

class ReadOutReference : public testing::TestWithParam<Design (*)()> {
 protected:
  MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  app::ReadOutBoxes form_{w_.form};
};

TEST_P(ReadOutReference, EveryReadOutMatchesTheIndependentTrace) {
  const Design design = GetParam()();
  w_.show(design.rx);
  std::vector<RowIndices> n;
  for (const SurfaceSpec& s : design.rx.surfaces()) {
    auto at = [&](const char* column) {
      return *PrescriptionBuilder::CatalogueIndex(state_, s.medium, QString::fromLatin1(column));
    };
    n.push_back({at("587"), at("656"), at("486")});
  }
  const ReadOuts want = Expected(design, n);

  // The oblique rays through the rim and the vertex of surface 1, as an unvignetted pupil scan
  // leaves the positions.
  state_.trace.ObliqueTopPct = 1;
  state_.trace.ObliqueBotPct = 101;
  state_.trace.ChiefPct = 51;
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
  ASSERT_EQ(state_.trace.TraceStatus(), 0);
  ASSERT_TRUE(dialogs_.messages().isEmpty()) << dialogs_.messages().join("\n").toStdString();
  const engine::TraceResults& r = state_.trace.results();

  for (const Row& row : kRows) {
    const double expected = want.*row.expected;
    SCOPED_TRACE(std::string(row.name) + ": expected " + std::to_string(expected));
    // The results as the trace left them (Singles for most): a wrong sign or factor in any
    // reduction step is far outside 1e-6 of the value.
    EXPECT_NEAR(row.actual(r, state_.trace), expected, 1e-6 * std::abs(expected) + 1e-9);
    // The box shows it to its decimals, unless the read-out rules leave it empty.
    const QString text = form_.TextD(row.box).text();
    // A Single is written with its seven significant digits before the format rounds it.
    if (!text.isEmpty()) {
      EXPECT_NEAR(Val(text), expected, 0.5 * std::pow(10.0, -row.decimals) + 1e-6 * std::abs(expected) + 1e-9);
    }
  }
  // Sizes that a sign or factor error cannot hide behind: each quantity is well away from 0.
  EXPECT_GT(std::abs(want.coma), 1e-4);
  EXPECT_GT(std::abs(want.latColour), 1e-4);
  EXPECT_GT(std::abs(want.lRed - want.lBlue), 1e-4);
  EXPECT_GT(std::abs(want.lMarg - want.lZone), 1e-4);
  EXPECT_GT(std::abs(want.distortion), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Designs, ReadOutReference, testing::Values(&Triplet, &Achromat),
                         [](const testing::TestParamInfo<Design (*)()>& info) {
                           return std::string(info.index == 0 ? "CookeTriplet14Degrees" : "Achromat3Degrees");
                         });

}  // namespace
}  // namespace vm::test
