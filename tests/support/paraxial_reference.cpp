/*
 * Gives a focal length to test against, traced apart from the program's own trace.
 * GlassIndices::read loads each catalogue row into a map of fifteen indices per medium.
 * GlassIndices::at returns a stored line's index directly, or fits a Conrady curve through three
 * bracketing lines. ParaxialFocalLength starts a ray at height 1 with zero slope and carries it
 * through the rows in order, asking at() for each refracting medium. It reports a focal length,
 * afocal, or the first reason it cannot trace.
 */
#include "support/paraxial_reference.h"

#include <array>
#include <cmath>

#include "platform/db/recordset.h"

namespace vm::test {

namespace {

// The catalogue's columns and the wavelengths of their lines (nm).
const QStringList& LineColumns() {
  // Column k names the line at CatalogueLines()[k]; index k of each stored row vector relies on
  // the two lists keeping the same order.
  static const QStringList columns = {"334", "365", "404", "435", "480", "486", "546", "587",
                                      "643", "656", "706", "852", "1014", "1529", "1970"};
  return columns;
}

// The three lines (by column) a wavelength between lines is fitted through.
std::array<int, 3> Bracket(double nm) {
  // Each bound is a line wavelength; for example, 500 nm falls to columns 4, 5 and 6 (480.0,
  // 486.1, 546.1), and anything above 1014 nm uses the last three.
  if (nm <= 404.7) return {0, 1, 2};
  if (nm <= 480.0) return {2, 3, 4};
  if (nm <= 546.1) return {4, 5, 6};
  if (nm <= 643.8) return {6, 7, 8};
  if (nm <= 706.5) return {8, 9, 10};
  if (nm <= 1014.0) return {10, 11, 12};
  return {12, 13, 14};
}

// n = c + A/l + B/l^3.5 through three (l, n) points, at nm.
double Conrady(const std::array<double, 3>& l, const std::array<double, 3>& n, double nm) {
  std::array<double, 3> x{}, y{};
  for (int k = 0; k < 3; ++k) {
    x[k] = 1 / l[k];
    y[k] = std::pow(l[k], -3.5);
  }
  // Two differences eliminate c, then A; the rest is back substitution.
  const double r = (x[1] - x[2]) / (x[0] - x[1]);
  // With three distinct lines, x[0] != x[1] and the fitted denominators are non-zero; r scales the
  // first difference so that A cancels.
  const double b = ((n[1] - n[2]) - (n[0] - n[1]) * r) / ((y[1] - y[2]) - (y[0] - y[1]) * r);
  const double a = ((n[0] - n[1]) - (y[0] - y[1]) * b) / (x[0] - x[1]);
  const double c = n[0] - a * x[0] - b * y[0];
  return c + a / nm + b * std::pow(nm, -3.5);
}

bool Reflects(const QString& medium) { return medium == QLatin1String("MIRROR") || medium == QLatin1String("TIR"); }

bool Curved(const QString& type) {
  for (const char* t : {"Sphere", "Ellipse", "Parabola", "Hyperbola", "General"})
    if (type == QLatin1String(t)) return true;
  return false;
}

bool Plane(const QString& type) { return type == QLatin1String("Flat") || type == QLatin1String("Iris"); }

}  // namespace

const std::vector<double>& CatalogueLines() {
  static const std::vector<double> lines = {334.1, 365.0, 404.7, 435.8, 480.0,  486.1,  546.1, 587.6,
                                            643.8, 656.3, 706.5, 852.1, 1014.0, 1529.6, 1970.1};
  return lines;
}

GlassIndices GlassIndices::read(db::Database& db) {
  GlassIndices g;
  const auto rs = db.query(QStringLiteral("SELECT * FROM [Glass Catalog]"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    std::vector<double> n;
    for (const QString& column : LineColumns()) {
      const Value v = rs->value(column);
      // A null or non-numeric cell is kept as 0, which at() reads as no index.
      n.push_back(v.isNumber() ? v.number() : 0.0);
    }
    // A medium named twice keeps its last row.
    g.rows_[rs->value(QStringLiteral("Medium")).toString()] = n;
  }
  return g;
}

std::optional<double> GlassIndices::at(const QString& medium, double nm) const {
  const auto row = rows_.find(medium);
  if (row == rows_.end()) return std::nullopt;
  const std::vector<double>& n = row->second;
  const std::vector<double>& lines = CatalogueLines();
  for (size_t k = 0; k < lines.size(); ++k)
    if (std::abs(nm - lines[k]) < 1e-3) return n[k] != 0 ? std::optional<double>(n[k]) : std::nullopt;
  // Written negated so that NaN is refused too.
  if (!(nm >= 200 && nm <= 2000)) return std::nullopt;
  const std::array<int, 3> b = Bracket(nm);
  std::array<double, 3> l{}, v{};
  for (int k = 0; k < 3; ++k) {
    l[k] = lines[static_cast<size_t>(b[k])];
    v[k] = n[static_cast<size_t>(b[k])];
    // Any missing bracketing line leaves nothing to fit.
    if (v[k] == 0) return std::nullopt;
  }
  return Conrady(l, v, nm);
}

ParaxialFocus ParaxialFocalLength(const std::vector<ParaxialSurface>& rows, const QString& objectMedium, double nm,
                                  const GlassIndices& glass, double radiusStep) {
  ParaxialFocus out;
  const auto refuse = [&out](const QString& why) {
    out.kind = ParaxialFocus::Kind::NotTraceable;
    out.why = why;
    return out;
  };
  if (rows.empty()) return refuse("no surface");
  const std::optional<double> n0 = glass.at(objectMedium, nm);
  if (!n0 || *n0 <= 0) return refuse("no index of the object medium '" + objectMedium + "'");
  double n = *n0;   // signed index before the surface
  double y = 1;     // height of the ray parallel to the axis
  double w = 0;     // n u, the reduced slope
  for (size_t k = 0; k < rows.size(); ++k) {
    const ParaxialSurface& s = rows[k];
    const QString at = QStringLiteral(" at surface %1").arg(k + 1);
    if (!Curved(s.type) && !Plane(s.type)) return refuse("type '" + s.type + "'" + at);
    if (s.tilt != 0 || s.decentre != 0) return refuse("a tilt or decentre" + at);
    if (!std::isfinite(s.radius) || !std::isfinite(s.distance)) return refuse("a non-finite length" + at);
    double next = 0;
    if (Reflects(s.medium)) {
      // A mirror only flips the index's sign, so the power term below becomes -2n times the
      // curvature.
      next = -n;
    } else {
      const std::optional<double> g = glass.at(s.medium, nm);
      if (!g || *g <= 0) return refuse("no index of '" + s.medium + "'" + at);
      next = n > 0 ? *g : -*g;  // a glass after a reflection keeps the reversed sense
    }
    // The first row's distance is skipped: the entering ray is parallel, so its height does not
    // depend on where the object lies.
    if (k > 0) y += s.distance * w / n;
    // std::round rounds half away from zero; for example, 50.0004 with a step of 0.001 becomes
    // 50.000.
    const double radius = radiusStep > 0 ? std::round(s.radius / radiusStep) * radiusStep : s.radius;
    const double c = Curved(s.type) && radius != 0 ? 1 / radius : 0;
    w -= y * c * (next - n);
    n = next;
    if (!std::isfinite(y) || !std::isfinite(w)) return refuse("a ray beyond the range of numbers" + at);
  }
  // Only an exact zero counts as afocal; a single flat, for example, leaves w at 0.
  if (w == 0) {
    out.kind = ParaxialFocus::Kind::Afocal;
    return out;
  }
  out.kind = ParaxialFocus::Kind::Focal;
  // Example: one sphere of radius 50 from air (n = 1) into glass of index 1.5 gives w = -0.01, so
  // f = -1.5 / -0.01 = 150.
  out.focalLength = -std::abs(n) / w;
  return out;
}

}  // namespace vm::test
