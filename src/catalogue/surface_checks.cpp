/*
 * Checks single surface fields and applies the surface-type rules for the surface grid. Each
 * *Refusal function returns the message that refuses a value, or an empty string when the value
 * passes. TypedNumberRefusal first sorts a typed entry into not a number, too large, too small or
 * a number, and only a number goes on to its field's own check. TypeRule and NextInTypeCycle
 * return what a type forces on a surface as optional writes, where an unset value leaves that
 * field alone. The user messages are defined at the end.
 */
#include "catalogue/surface_checks.h"

#include <cmath>

#include "optics/engine/trace_engine.h"
#include "optics/engine/trace_status.h"
#include "optics/surface_type_text.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm::catalogue {

namespace {

// Joins the lines of the multi-line messages below with CR LF line ends.
const QString kCrLf = QStringLiteral("\r\n");

// A number as a whole text, blanks at both ends allowed.
std::optional<double> wholeNumber(const QString& text) {
  // Any parse result other than Ok yields nothing, so FractionValue refuses a fraction when either
  // side of its slash is not a number.
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return v;
}

}  // namespace

// Rows of engine::kSurfaceTypes whose letter is 0 have no key and are skipped. The compare is
// exact, so a letter that matches no row gives an empty text.
QString SurfaceTypeOfLetter(QChar letter) {
  for (const engine::SurfaceTypeRow& row : engine::kSurfaceTypes)
    if (row.letter != 0 && letter == QLatin1Char(row.letter)) return optics::TypeText(row.type);
  return {};
}

bool IsSurfaceType(const QString& type) {
  // "New" is known to the program but does not count as a type here, so a New row and an unknown
  // text both give false.
  const std::optional<SurfaceType> t = optics::SurfaceTypeOf(type);
  return t && *t != SurfaceType::New;
}

QString TypeRefusal(const QString& type) { return IsSurfaceType(type) ? QString() : kMsgSelectSurfaceType; }

QString MediumRefusal(const QString& medium, const QString& type) {
  // A medium of only blanks counts as empty. A New row, still being built, is exempt.
  return medium.trimmed().isEmpty() && !optics::TypeIs(type, SurfaceType::New) ? kMsgKeyInMedium : QString();
}

QString DiameterRefusal(double diameter, const QString& type) {
  // As with the medium, only a New row may keep diameter 0.
  return diameter == 0 && !optics::TypeIs(type, SurfaceType::New) ? kMsgEnterDiameter : QString();
}

QString EccentricityRefusal(double ecc) { return ecc < 0 ? kMsgEccentricityRules : QString(); }

QString TiltRefusal(double tilt, double surf) {
  // The limit is checked before the surface-1 rule, so a tilt beyond the limit on surface 1 gets
  // the limit message.
  if (std::fabs(tilt) > engine::kMaxTiltDeg) return kMsgTiltLimit;
  if (surf == 1 && tilt != 0) return kMsgTiltSurface1;
  return {};
}

QString DistanceRefusal(double distance, double surf) {
  // Only surface 1 has a rule, because the distance is measured from the previous surface.
  return surf == 1 && distance != 0 ? kMsgDistanceSurface1 : QString();
}

QString RadiusRefusal(double radius, const QString& type) {
  const std::optional<SurfaceType> t = optics::SurfaceTypeOf(type);
  // Plane types must keep radius 0. This is checked before the size test so that a plane gets the
  // plane message.
  if (t && engine::IsPlane(*t) && radius != 0) return kMsgFlatIrisRc;
  // The trace reads lengths to a thousandth: a smaller radius would be traced as a plane by one
  // trace and as a point-sized sphere by another.
  if (radius != 0 && engine::MeridionalLength(radius, false) == 0) return kMsgRadiusTooSmall;
  return {};
}

bool IsNumberField(SurfaceField field) {
  // These are the fields that hold numbers. Text fields such as Type and Medium pass
  // TypedNumberRefusal unchecked.
  switch (field) {
    case SurfaceField::Surf:
    case SurfaceField::Diameter:
    case SurfaceField::RofC:
    case SurfaceField::Ecc:
    case SurfaceField::BVal:
    case SurfaceField::CVal:
    case SurfaceField::DVal:
    case SurfaceField::mAxis:
    case SurfaceField::XDist:
    case SurfaceField::YDist: return true;
    default: return false;
  }
}

QString TypedNumberRefusal(SurfaceField field, const QString& caption, const Value& typed, const QString& type,
                           double surf) {
  // An empty entry passes. A typed number is classed by its value, while a text is read by
  // ReadNumberEntry, which also sets v. For example, "abc" in Diameter gives NumberNeeded.
  if (!IsNumberField(field) || typed.toString().isEmpty()) return {};
  double v = typed.number();
  switch (typed.isNumber() ? NumberEntryOf(v) : ReadNumberEntry(typed.toString(), &v)) {
    case NumberEntry::NotNumber: return NumberNeeded(caption);
    case NumberEntry::TooLarge: return NumberOutOfRange(caption);
    // A radius too small to be stored is too small to be traced: the radius's own words.
    case NumberEntry::TooSmall: return field == SurfaceField::RofC ? kMsgRadiusTooSmall : NumberOutOfRange(caption);
    case NumberEntry::Number: break;
  }
  // Past being a number, only these four fields have a rule of their own.
  switch (field) {
    case SurfaceField::RofC: return RadiusRefusal(v, type);
    case SurfaceField::Ecc: return EccentricityRefusal(v);
    case SurfaceField::mAxis: return TiltRefusal(v, surf);
    case SurfaceField::XDist: return DistanceRefusal(v, surf);
    default: return {};
  }
}

SurfaceWrites TypeRule(const QString& type, double ecc) {
  // An unknown type writes nothing. Flat and Iris set both values to 0, and Sphere sets only the
  // second to 0. Ellipse sets the second to 1 only when ecc is 0 or above 1, and Hyperbola does so
  // only when ecc is below 1.
  const std::optional<SurfaceType> t = optics::SurfaceTypeOf(type);
  if (!t) return {};
  switch (*t) {
    case SurfaceType::Sphere: return {std::nullopt, 0.0};
    case SurfaceType::Flat:
    case SurfaceType::Iris: return {0.0, 0.0};
    case SurfaceType::Ellipse: return {std::nullopt, ecc == 0 || ecc > 1 ? std::optional(1.0) : std::nullopt};
    case SurfaceType::Parabola:
    case SurfaceType::General: return {std::nullopt, 1.0};
    case SurfaceType::Hyperbola: return {std::nullopt, ecc < 1 ? std::optional(1.0) : std::nullopt};
    case SurfaceType::New: return {};
  }
  return {};
}

std::optional<TypeCycleStep> NextInTypeCycle(const QString& type) {
  // An empty type counts as New. The cycle runs New, Sphere, Flat, Iris, Ellipse, Parabola,
  // Hyperbola, General and back to Sphere, and never returns to New. Only the steps into Flat,
  // Parabola and Sphere write anything besides the type.
  const std::optional<SurfaceType> t = type.isEmpty() ? SurfaceType::New : optics::SurfaceTypeOf(type);
  if (!t) return std::nullopt;
  // The next type and what the step writes besides it.
  const auto step = [](SurfaceType next, SurfaceWrites writes = {}) {
    return TypeCycleStep{optics::TypeText(next), writes};
  };
  switch (*t) {
    case SurfaceType::New: return step(SurfaceType::Sphere);
    case SurfaceType::Sphere: return step(SurfaceType::Flat, {0.0, std::nullopt});
    case SurfaceType::Flat: return step(SurfaceType::Iris);
    case SurfaceType::Iris: return step(SurfaceType::Ellipse);
    case SurfaceType::Ellipse: return step(SurfaceType::Parabola, {std::nullopt, 1.0});
    case SurfaceType::Parabola: return step(SurfaceType::Hyperbola);
    case SurfaceType::Hyperbola: return step(SurfaceType::General);
    case SurfaceType::General: return step(SurfaceType::Sphere, {std::nullopt, 0.0});
  }
  return std::nullopt;
}

std::optional<double> FractionValue(const QString& text) {
  // Only the first slash splits the text. For example, "3/4" gives 0.75, while "1/2/3" gives
  // nothing because "2/3" is not a whole number. A divisor of 0 also gives nothing.
  const qsizetype slash = text.indexOf(QLatin1Char('/'));
  if (slash < 0) return std::nullopt;
  const std::optional<double> numerator = wholeNumber(text.left(slash));
  const std::optional<double> divisor = wholeNumber(text.mid(slash + 1));
  if (!numerator || !divisor || *divisor == 0) return std::nullopt;
  return *numerator / *divisor;
}

// These are the texts shown to the user, kept word for word.
const QString kMsgSelectSurfaceType = QStringLiteral("Select a Surface Type: S,F,I,E,P,H,G");
const QString kMsgKeyInMedium = QStringLiteral(
    "Key-in a Medium Name or Double-click in this field to select a medium from the glass catalog.");
const QString kMsgEnterDiameter = QStringLiteral("You must enter a diameter for this surface!");
const QString kMsgEccentricityRules =
    QStringLiteral("Select value for eccentricity by Surface Type as follows:") + kCrLf + kCrLf +
    QStringLiteral("Sphere, Flat or Iris: e = 0") + kCrLf + QStringLiteral("Ellipse: 0 < e < 1") + kCrLf +
    QStringLiteral("Hyperbola: e > 1") + kCrLf + QStringLiteral("Parabola or General: e = 1");
const QString kMsgTiltLimit = QStringLiteral("Tilt Angle cannot exceed +/- 89 Degrees.");
const QString kMsgTiltSurface1 =
    QStringLiteral("Velmora does not permit a non-zero tilt angle for Surface 1.") + kCrLf + kCrLf +
    QStringLiteral("Change the Surface Type for Surface 1 to 'Iris' with Tilt = 0 and make Surface 2 your "
                   "first tilted surface.");
const QString kMsgDistanceSurface1 =
    QStringLiteral("Distance field for Surface 1 is always zero!") + kCrLf + kCrLf +
    QStringLiteral("This field is used to specify the distance to the current surface from the previous surface.");
const QString kMsgFlatIrisRc = QStringLiteral("Leave Rc = 0 for Flats and Iris!");
const QString kMsgRadiusTooSmall =
    QStringLiteral("Rc must be 0 or at least 0.0005 in size: a smaller radius cannot be traced.");
const QString kMsgDiameterOnlyInVlView = QStringLiteral("Surface 1 Diameter can be changed only in vlView");
const QString kMsgNameInUse = QStringLiteral("Name already in use or is invalid! Enter a different name.");
const QString kMsgBlankField = QStringLiteral("You must make an entry in the blank field.");

// The caption names the field in the message.
QString NumberNeeded(const QString& caption) { return QStringLiteral("Please enter a number for %1.").arg(caption); }

}  // namespace vm::catalogue
