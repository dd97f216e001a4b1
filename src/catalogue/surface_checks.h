#pragma once
// The rules of the surface grid that need no window: the surface types and their letters, the
// type cycle of a double-click, the eccentricity each type admits, fractions typed for a radius,
// and the messages the grid shows. The handlers that apply them are in surface_grid.cpp.
#include <QChar>
#include <QString>
#include <optional>

namespace vm::catalogue {

// The type a letter enters: S Sphere, F Flat, I Iris, E Ellipse, P Parabola, H Hyperbola,
// G General (upper case only); empty for any other key.
QString SurfaceTypeOfLetter(QChar letter);

// True for the seven surface types the type letters enter ("New" marks a row being built and
// is none of them).
bool IsSurfaceType(const QString& type);

// The checks a cell of the surface grid makes when it is left, or when a key is typed into it,
// as the message of a refusal; empty when the value passes. A row whose type is "New" is still
// being built: its medium and diameter are not asked for yet.
QString TypeRefusal(const QString& type);
QString MediumRefusal(const QString& medium, const QString& type);
QString DiameterRefusal(double diameter, const QString& type);
QString EccentricityRefusal(double ecc);
QString TiltRefusal(double tilt, double surf);
// A distance or a radius is refused as soon as it is typed: surface 1 has no distance before it,
// a flat or an iris no radius. A radius that is not 0 but smaller than the trace reads (below
// 0.0005 in size, which rounds to 0.000) is refused when its cell is left.
QString DistanceRefusal(double distance, double surf);
QString RadiusRefusal(double radius, const QString& type);

// What a step of the surface grid writes besides the type: Rc and Ecc when set.
struct SurfaceWrites {
  std::optional<double> rc, ecc;
};

// Leaving the Type cell: the radius and eccentricity the type requires of a row whose
// eccentricity is ecc. A text that is no surface type requires nothing.
SurfaceWrites TypeRule(const QString& type, double ecc);

// One step of the double-click's type cycle: New (or empty), Sphere, Flat, Iris, Ellipse,
// Parabola, Hyperbola, General, Sphere again, with what each step also writes. nullopt for any
// other text, which stays as it is.
struct TypeCycleStep {
  QString type;
  SurfaceWrites writes;
};
std::optional<TypeCycleStep> NextInTypeCycle(const QString& type);

// A radius typed as a fraction, "1/4" for 0.25: the text before the first "/" divided by the
// text after it, both numbers as a whole. nullopt without a "/", or when a part is empty or no
// number, or the divisor is 0.
std::optional<double> FractionValue(const QString& text);

// The grid's messages, as the user reads them.
extern const QString kMsgSelectSurfaceType;
extern const QString kMsgKeyInMedium;
extern const QString kMsgEnterDiameter;
extern const QString kMsgEccentricityRules;
extern const QString kMsgTiltLimit;
extern const QString kMsgTiltSurface1;
extern const QString kMsgDistanceSurface1;
extern const QString kMsgFlatIrisRc;
extern const QString kMsgRadiusTooSmall;
extern const QString kMsgDiameterOnlyInVlView;
extern const QString kMsgNameInUse;
extern const QString kMsgBlankField;

}  // namespace vm::catalogue
