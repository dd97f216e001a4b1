#pragma once
// The 24 read-outs under the drawing: what the last plain trace published, by name. The boxes of
// the main window show them (MainForm::readOutBox); every procedure that needs a read-out reads
// it here, as the user sees it: the text in the box's format, blank where the trace gave no
// value, "INF" for an afocal design.
#include <QString>
#include <array>
#include <cstdint>

#include "platform/colors.h"
#include "platform/value.h"

namespace vm::optics {

// The read-outs in the order of their boxes: the image distances and the focal length, the
// aberrations of the design, their tolerances, then the field quantities.
enum class ReadOut : int {
  ParaxialL,           // "Paraxial l'" or "Parabasal l'"
  MarginalL,           // "Marginal L'"
  ZonalL,              // "Zonal Lz'"
  RedL,                // "L' (Red)"
  BlueL,               // "L' (Blue)"
  FocalLength,         // "Focal Length": a number or "INF"
  MarginalSpherical,   // LA'
  ZonalSpherical,      // LZA'
  Osc,                 // the offense against the sine condition
  Chromatic,           // L'(Blue) - L'(Red)
  TangentialComa,
  Distortion,          // per cent
  MarginalSphericalTolerance,
  ZonalSphericalTolerance,
  OscTolerance,
  ChromaticTolerance,
  ComaTolerance,
  DistortionTolerance,
  SecondarySpectrum,
  FieldCurvature,
  LateralColor,
  ImageHeight,         // Hc'
  EffectiveDiameter,
  FNumber,
};
inline constexpr int kReadOutCount = static_cast<int>(ReadOut::FNumber) + 1;

// The read-outs as published: each one's text and its colour (green within its tolerance, light
// red beyond it, the button face as neutral).
class ReadOuts {
 public:
  const QString& text(ReadOut r) const { return text_[index(r)]; }
  OleColor colour(ReadOut r) const { return colour_[index(r)]; }
  void setText(ReadOut r, const QString& text) { text_[index(r)] = text; }
  void setColour(ReadOut r, OleColor c) { colour_[index(r)] = c; }
  // Every text blank; every colour neutral.
  void clearTexts() { text_.fill(QString()); }
  void clearColours() { colour_.fill(vbButtonFace); }
  // Nothing shown: every text blank, every colour neutral.
  bool blank() const {
    for (const QString& t : text_)
      if (!t.isEmpty()) return false;
    for (OleColor c : colour_)
      if (c != vbButtonFace) return false;
    return true;
  }

 private:
  static size_t index(ReadOut r) { return static_cast<size_t>(r); }
  std::array<QString, kReadOutCount> text_;
  std::array<OleColor, kReadOutCount> colour_ = Neutral();
  static std::array<OleColor, kReadOutCount> Neutral() {
    std::array<OleColor, kReadOutCount> c;
    c.fill(vbButtonFace);
    return c;
  }
};

// The results of a plain trace that the read-outs are made of, each of the type the trace
// holds it in (a Single shows seven significant digits). The read-outs are made from these
// alone: equal values make equal read-outs.
struct ReadOutValues {
  bool designIndexMissing = false;
  // The image distances of the paraxial (or parabasal), marginal, zonal, red and blue rays.
  double paraxialL = 0, marginalL = 0, zonalL = 0, redL = 0, blueL = 0;
  Value efl;                               // a number, or "INF"
  float marginalSpherical = 0, zonalSpherical = 0, sineOffense = 0, longitudinalColor = 0,
        tangentialComa = 0, distortionPct = 0, fieldCurvature = 0;
  double chiefImageHeight = 0;
  float marginalTolerance = 0, zonalTolerance = 0, colorTolerance = 0, comaTolerance = 0,
        secondarySpectrum = 0, lateralColor = 0, effectiveDiameter = 0, fNumber = 0;
  int16_t redBlueMsgShown = 0;
  bool tracedOblique = false, redIndexMissing = false, blueIndexMissing = false;
  bool parabasal = false;  // the paraxial read-out is the parabasal image distance
  // engine::CodeBit(c) set: ray c should have been traced for these read-outs but gave no
  // result (it was lost, or not reached after a lost one).
  uint32_t lostCodes = 0;
  bool operator==(const ReadOutValues&) const = default;
};

}  // namespace vm::optics

namespace vm {
using optics::ReadOut;
}  // namespace vm
