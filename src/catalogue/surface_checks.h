#pragma once
// The rules of the surface grid that need no window: the surface types and their letters, the
// type cycle of a double-click, the eccentricity each type admits, fractions typed for a radius,
// and the messages the grid shows. The handlers that apply them are in surface_grid.cpp.
#include <QChar>
#include <QString>
#include <optional>

#include "app/table_columns.h"
#include "platform/value.h"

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

// The check of a text typed into a number cell of the surface grid (Diameter, Distance, Rc,
// Ecc, B-, C-, D-Val, Tilt, YDist), made before anything is stored: the message of its refusal,
// empty when it may be stored. `text` is what the cell is about to store (a fraction typed for a
// radius already divided: a number), `caption` the column's caption. Refused: a text that is no number
// (empty is Null, stored as such), a number that is not storable (platform/stored_number.h:
// beyond a Double, a denormal, one too small that reads as 0), and one out of the column's
// range (RadiusRefusal, EccentricityRefusal, TiltRefusal, DistanceRefusal). A diameter of 0 is
// not refused here: the cell is asked for when it is left (DiameterRefusal).
// A number computed from the text (the fraction's quotient) is given as a number.
QString TypedNumberRefusal(SurfaceField field, const QString& caption, const Value& typed, const QString& type,
                           double surf);
// Whether a surface field holds a number.
bool IsNumberField(SurfaceField field);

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
// text after it, both numbers as a whole (as VB reads them: "inf" is none). nullopt without a
// "/", or when a part is empty or no number, or the divisor is 0.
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
// A text typed into a number cell that is no number.
QString NumberNeeded(const QString& caption);

}  // namespace vm::catalogue
