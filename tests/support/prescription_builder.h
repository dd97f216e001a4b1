#pragma once
// A prescription for a test, written the way the program stores one: its [Rx] record, its
// [Rx Detail] rows and, when loaded, the working copy [Rx Detail Temp] with the indices of each
// row at the design, red and blue lines (from the glass catalogue, or given per row). Values go
// in as bound parameters.
//
//   PrescriptionBuilder("Singlet").dia1(20).objectAtInfinity(5)
//       .surface(Spherical("N-BK7", 25, 51.68, 0))
//       .surface(Plane("Flat", "AIR", 25, 4))
//       .loadWorkingCopy(state);
#include <QString>
#include <optional>
#include <vector>

#include "app/app_state.h"

namespace vm::test {

// The indices of a working-copy row: after the surface at the design, red and blue lines.
struct RowIndices {
  double n, nred, nblue;
};

struct SurfaceSpec {
  QString type = QStringLiteral("Sphere");
  QString medium = QStringLiteral("AIR");  // the medium after the surface
  double diameter = 25;
  double radius = 0;
  double xdist = 0;  // from the previous vertex
  double ecc = 0, b = 0, c = 0, d = 0;
  double tilt = 0;  // mAxis, degrees
  double ydist = 0;
  std::optional<RowIndices> indices;  // none: the catalogue's, at the prescription's lines
};

// A sphere (radius 0: a plane of Type "Sphere"), and a plane of the given Type ("Flat", "Iris"),
// each with the medium after it, its clear diameter and its distance from the previous vertex.
inline SurfaceSpec Spherical(const QString& medium, double diameter, double radius, double xdist) {
  SurfaceSpec s;
  s.medium = medium;
  s.diameter = diameter;
  s.radius = radius;
  s.xdist = xdist;
  return s;
}
inline SurfaceSpec Plane(const QString& type, const QString& medium, double diameter, double xdist) {
  SurfaceSpec s = Spherical(medium, diameter, 0, xdist);
  s.type = type;
  return s;
}

class PrescriptionBuilder {
 public:
  explicit PrescriptionBuilder(QString name) : name_(std::move(name)) {}

  PrescriptionBuilder& units(const QString& u) { units_ = u; return *this; }
  PrescriptionBuilder& dia1(double d) { dia1_ = d; return *this; }
  PrescriptionBuilder& sFactor(const Value& s) { sFactor_ = s; return *this; }
  PrescriptionBuilder& author(const QString& a) { author_ = a; return *this; }
  // The design wavelength in nm and the [Glass Catalog] column it reads ("587" for 587.6).
  PrescriptionBuilder& design(double nm, const QString& column) { designNm_ = nm; designColumn_ = column; return *this; }
  double designNm() const { return designNm_; }
  // The red and blue lines as the prescription stores them ("656.3", "486.1") and their columns.
  PrescriptionBuilder& redBlue(const QString& red, const QString& redColumn, const QString& blue,
                               const QString& blueColumn);
  PrescriptionBuilder& objectAtInfinity(double angleDeg = 0) { objectDist_ = QStringLiteral("-INF"); objectAngle_ = angleDeg; objectHeight_ = 0; return *this; }
  PrescriptionBuilder& object(double distance, double height) { objectDist_ = QString::number(distance); objectHeight_ = height; objectAngle_ = 0; return *this; }
  PrescriptionBuilder& objectMedium(const QString& m) { objectMedium_ = m; return *this; }
  PrescriptionBuilder& surface(const SurfaceSpec& s) { surfaces_.push_back(s); return *this; }

  const QString& name() const { return name_; }
  const QString& units() const { return units_; }
  const QString& objectMedium() const { return objectMedium_; }
  const QString& objectDistance() const { return objectDist_; }
  double objectAngle() const { return objectAngle_; }
  double objectHeight() const { return objectHeight_; }
  const std::vector<SurfaceSpec>& surfaces() const { return surfaces_; }

  // Writes [Rx] and [Rx Detail] (replacing a prescription of the same name).
  const PrescriptionBuilder& insert(AppState& state) const;
  // insert(), then the working copy holds exactly these rows with their indices.
  const PrescriptionBuilder& loadWorkingCopy(AppState& state) const;
  // Sets N, No, Nred and Nblue of every working-copy row from the catalogue at the line columns
  // given (the object medium's design index in No); a medium it lacks reads -2.
  static void FillCatalogueIndices(AppState& state, const QString& objectMedium,
                                   const QString& design = QStringLiteral("587"),
                                   const QString& red = QStringLiteral("656"),
                                   const QString& blue = QStringLiteral("486"));
  // The catalogue index of a medium in a line column, or nothing when the catalogue has none.
  static std::optional<double> CatalogueIndex(AppState& state, const QString& medium, const QString& column);

 private:
  RowIndices indicesOf(AppState& state, const SurfaceSpec& s) const;

  QString name_;
  QString units_ = QStringLiteral("mm");
  double dia1_ = 20;
  Value sFactor_ = 0.0;
  QString author_;
  double designNm_ = 587.6;
  QString designColumn_ = QStringLiteral("587");
  QString redNm_ = QStringLiteral("656.3"), redColumn_ = QStringLiteral("656");
  QString blueNm_ = QStringLiteral("486.1"), blueColumn_ = QStringLiteral("486");
  QString objectDist_ = QStringLiteral("-INF");
  double objectAngle_ = 0, objectHeight_ = 0;
  QString objectMedium_ = QStringLiteral("AIR");
  std::vector<SurfaceSpec> surfaces_;
};

// The plano-convex reference lens "PC": R 50 of index 1.5 at every line, 5 thick, a 20 mm
// pupil at 587.6 nm, object at infinity. Its paraxial image lies 96.666667 behind the flat
// (f = 100, so f/5); the marginal image 95.495765 (l' = f - t/n, and the exact ray).
PrescriptionBuilder ReferencePlanoConvex(const QString& units = QStringLiteral("mm"));

}  // namespace vm::test
