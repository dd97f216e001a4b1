#pragma once
// A paraxial trace of a prescription's surface rows written for the tests, apart from the
// program's trace: the y-nu trace of a ray parallel to the axis through spheres, conics (their
// vertex curvature) and planes on the axis, with the indices of the glass catalogue at the
// design wavelength. It gives the focal length a test expects of stored rows.
//
// Conventions (W. J. Smith, Modern Optical Engineering, 4th ed., sec. 2.6 and 3.3): light runs
// left to right; a radius is positive when its centre lies to the right of the vertex; after
// a reflection the index changes sign and distances are negative, so that n'u' = nu - y c (n' - n)
// and y' = y + t u' hold on every surface. The focal length is 1 / power, times the magnitude of
// the image-space index (the image-side focal length, as a trace that ends in glass reports it).
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace vm::test {

// The refractive indices of the glass catalogue by medium, at its fifteen lines, and at any
// wavelength from 200 to 2000 nm by the Conrady formula n = c + A/l + B/l^3.5 through the three
// lines that bracket it (A. E. Conrady, Applied Optics and Optical Design, Part I, 1929; the
// brackets are those of the program's custom wavelengths).
class GlassIndices {
 public:
  // Every row of [Glass Catalog] as the connection reads it.
  static GlassIndices read(db::Database& db);
  // The index of `medium` (its name as stored, letter case included) at `nm`; none when the
  // catalogue has no such medium or lacks a line the wavelength needs.
  std::optional<double> at(const QString& medium, double nm) const;

 private:
  // Index at each of the fifteen lines (0 where the catalogue holds nothing).
  std::map<QString, std::vector<double>> rows_;
};

// The fifteen lines of the catalogue's columns, in nm, in column order.
const std::vector<double>& CatalogueLines();

// One surface row as stored.
struct ParaxialSurface {
  QString type;    // Type: "Sphere", "Flat", "Iris", "Ellipse", "Parabola", "Hyperbola", "General"
  QString medium;  // Medium after the surface; "MIRROR" and "TIR" reflect
  double radius = 0;    // R_of_C, 0 for a plane
  double distance = 0;  // XDist from the previous vertex
  double tilt = 0;      // mAxis
  double decentre = 0;  // YDist
};

struct ParaxialFocus {
  enum class Kind { Focal, Afocal, NotTraceable } kind = Kind::NotTraceable;
  double focalLength = 0;  // Focal: in the prescription's unit
  QString why;             // NotTraceable: what this trace cannot take
};

// The focal length of the rows with the object in `objectMedium`, at `nm`. Rows it cannot
// trace on the axis (a tilt, a decentre, a row under construction or of no type, a medium the
// catalogue does not give at nm, a non-finite number) give NotTraceable with the reason. With
// `radiusStep` each radius is first rounded to a multiple of it (half away from zero), as a
// trace that reads radii to a thousandth of a millimetre does.
ParaxialFocus ParaxialFocalLength(const std::vector<ParaxialSurface>& rows, const QString& objectMedium, double nm,
                                  const GlassIndices& glass, double radiusStep = 0);

}  // namespace vm::test
