#pragma once
// What a .zmx lens file maps to: one [Rx] header and its [Rx Detail] rows in the program's
// surface model, and the report of everything in the file that was left out, replaced by
// something else, or that stops the file from being imported. Lengths are in the stored
// units ("mm" or "in"), angles in degrees.
#include <optional>
#include <string>
#include <vector>

#include "optics/engine/special_medium.h"

namespace vm::exchange {

enum class ZmxNoteKind : unsigned char {
  Skipped,      // left out: the rest imports without it
  Substituted,  // replaced by the nearest thing the program can hold
  Refused,      // cannot be imported: no prescription is written from the file
};

inline constexpr int kZmxWholeFile = -1;

struct ZmxNote {
  int surface = kZmxWholeFile;  // the file's SURF number, or kZmxWholeFile
  ZmxNoteKind kind = ZmxNoteKind::Skipped;
  std::string text;
  bool operator==(const ZmxNote&) const = default;
};

// "SURF 3: text" (or the text alone for the whole file), one note a line, joined by CR LF.
std::string FormatZmxReport(const std::vector<ZmxNote>& notes);

// The glass a row was given in the file, until the glass catalogue is consulted.
struct ZmxGlass {
  enum class Kind : unsigned char {
    Air,     // no glass: the medium of the object space or of the last lens
    Mirror,  // "MIRROR"
    Named,   // a glass name, looked up in the catalogue without regard to letter case
    Model,   // "___BLANK": a model glass given by its index nd and Abbe number Vd
  } kind = Kind::Air;
  std::string name;              // Named: as written in the file
  std::optional<double> nd, vd;  // as written on the GLAS line (d line, 587.6 nm)
  bool operator==(const ZmxGlass&) const = default;
};

// One [Rx Detail] row.
struct ZmxRow {
  int surf = 0;         // Surf, 1..99 without gaps
  int fileSurface = 0;  // the SURF number of the file it comes from
  std::string type;     // the stored text of a surface type (optics/engine/surface_type.h), never New
  std::string medium;   // "AIR", "MIRROR" or a catalogue glass once the media are found
  ZmxGlass glass;
  double diameter = 0;
  bool diameterGiven = false;  // a semi-diameter other than 0 was read for it
  double radius = 0;           // R_of_C, 0 for a plane
  double ecc = 0, b = 0, c = 0, d = 0;
  double tilt = 0;   // mAxis
  double xdist = 0;  // from the previous surface; 0 on surface 1
  double ydist = 0;
  std::string components;  // the surface's comment
  bool operator==(const ZmxRow&) const = default;
};

// The system aperture named in the header, for a first surface without a semi-diameter.
struct ZmxAperture {
  enum class Kind : unsigned char {
    None,
    EntrancePupil,   // ENPD: entrance pupil diameter
    FNumber,         // FNUM: image-space F/#
    ObjectNA,        // OBNA: object-space numerical aperture
    FloatByStop,     // FLOA: the stop's semi-diameter
  } kind = Kind::None;
  double value = 0;  // ENPD already in stored units
};

// The [Rx] row; fields the file does not give stay as the template has them.
struct ZmxRx {
  std::string rxName;  // at most 25 characters
  std::string description = "ZEMAX Lens";
  std::string units = "mm";
  double designNm = 0;
  std::optional<double> objectDist;  // empty: the object at infinity
  std::string objectMedium{engine::SpecialMediumText(engine::SpecialMedium::Air)};
  ZmxGlass objectGlass;
  double dia1 = 0, sFactor = 0, relD = 0;
  bool readOnly = false;
  std::string link;  // the file's note lines, at most 255 characters
  // Object Dist as stored: "-INF" or the number.
  std::string objectDistText() const;
};

enum class ZmxOutcome : unsigned char {
  Imported,   // rx and rows hold the prescription
  NoSurface,  // the file describes no surface between object and image
  Refused,    // the report says why; nothing is to be written
};

struct ZmxImport {
  ZmxOutcome outcome = ZmxOutcome::Refused;
  ZmxRx rx;
  std::vector<ZmxRow> rows;
  std::vector<ZmxNote> report;
  // What the aperture step needs of the file.
  ZmxAperture aperture;
  int stopRow = -1;  // index into rows of the stop, or -1
  // True when the report refuses the file.
  bool refused() const;
};

}  // namespace vm::exchange
