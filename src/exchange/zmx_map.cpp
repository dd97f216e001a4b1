// The mapping of a lens file's keyword lines onto the program's prescription: the header,
// the object surface, each surface and coordinate break, and the checks of the whole.
#include <cmath>
#include <map>

#include "exchange/zmx_import.h"
#include "exchange/zmx_number.h"
#include "exchange/zmx_text.h"
#include "optics/engine/trace_engine.h"

namespace vm::exchange {

namespace {

using engine::Round3;

constexpr int kNameLength = 25;
constexpr size_t kLinkLength = 255;
constexpr double kFallbackNm = 587.6;

std::string Quoted(std::string_view s) {
  std::string q(1, '"');
  q.append(s);
  q += '"';
  return q;
}

// A distance still to be written as the next row's XDist.
struct PendingDistance {
  double value = 0;
  int infiniteFrom = -1;  // SURF whose thickness was INFINITY, or -1
  void add(double v) { value += v; }
};

// The shape of a surface in the program's model.
struct Shape {
  engine::SurfaceType type;
  double ecc = 0;
};

class Mapper {
 public:
  Mapper(const ZmxFile& file, std::string_view stem) : file_(file), stem_(stem) {}
  ZmxImport run();

 private:
  void note(int surf, ZmxNoteKind kind, std::string text) {
    out_.report.push_back({surf, kind, std::move(text)});
  }
  void refuse(int surf, std::string text) { note(surf, ZmxNoteKind::Refused, std::move(text)); }
  bool checkNumbering();
  void readHeader();
  void readName(const ZmxLine& line);
  void readUnit(const ZmxLine& line);
  void readWavelength();
  void readAperture(const ZmxLine& line);
  void readObject(const ZmxBlock& block);
  void readSurface(const ZmxBlock& block);
  void readCoordinateBreak(const ZmxBlock& block, int s);
  bool dummy(double curv, bool aspheric, bool stop, const ZmxGlass& glass, double tilt) const;
  Shape shape(int s, double curv, double conic, bool aspheric, bool stop);
  bool placeRow(ZmxRow& row);
  // The number of token i of a line: nullopt after a refusal when it is no number; fallback
  // when the line is missing.
  std::optional<double> number(const ZmxBlock& block, std::string_view keyword, int s,
                               double fallback, size_t i = 0);
  std::map<int, double> parms(const ZmxBlock& block, int s, bool& ok);
  static ZmxGlass glass(const ZmxBlock& block);
  void addNotes(const ZmxLine& line);

  const ZmxFile& file_;
  std::string stem_;
  ZmxImport out_;
  double factor_ = 1;
  bool nameSeen_ = false;
  std::string notes_;
  std::map<int, double> wavm_;
  std::vector<double> wavl_;
  std::optional<int> primary_;  // PWAV
  PendingDistance pending_;
  double frameTilt_ = 0;  // the file's frame: the sum of the tilts about X so far
  double axisTilt_ = 0;   // the program's axis, turned at mirrors
  ZmxGlass travel_;       // the medium the light travels in
  bool firstDone_ = false;  // surface 1 was read (imported or refused)
};

ZmxImport Mapper::run() {
  if (!checkNumbering()) return out_;
  readHeader();
  readObject(file_.surfaces.front());
  for (size_t k = 1; k + 1 < file_.surfaces.size(); ++k) readSurface(file_.surfaces[k]);
  const int count = static_cast<int>(out_.rows.size());
  if (count > engine::kMaxSurf)
    refuse(kZmxWholeFile, "The file holds " + std::to_string(count) +
                              " surfaces; a prescription holds at most 99.");
  for (int k = 0; k < count; ++k) out_.rows[k].surf = k + 1;
  out_.rx.link = Utf8Left(notes_, kLinkLength);
  if (out_.refused())
    out_.outcome = ZmxOutcome::Refused;
  else if (out_.rows.empty()) {
    out_.outcome = ZmxOutcome::NoSurface;
    note(kZmxWholeFile, ZmxNoteKind::Skipped,
         "The file describes no surface between the object and the image.");
  } else {
    out_.outcome = ZmxOutcome::Imported;
  }
  return out_;
}

bool Mapper::checkNumbering() {
  const auto& blocks = file_.surfaces;
  if (blocks.empty()) {
    refuse(kZmxWholeFile, "The file holds no surfaces (no SURF lines).");
    return false;
  }
  if (blocks.front().number != 0) {
    refuse(kZmxWholeFile, "The surfaces do not begin with the object surface SURF 0.");
    return false;
  }
  for (size_t k = 1; k < blocks.size(); ++k) {
    if (blocks[k].number != static_cast<int>(k)) {
      refuse(kZmxWholeFile, "SURF " + blocks[k].numberText + " follows SURF " +
                                blocks[k - 1].numberText +
                                ": the surfaces are not numbered in order.");
      return false;
    }
  }
  return true;
}

void Mapper::addNotes(const ZmxLine& line) {
  if (line.keyword == "NOTE" || line.keyword == "VERS" || line.keyword == "COMM")
    notes_ += line.whole + "\r\n";
}

void Mapper::readHeader() {
  for (const ZmxLine& line : file_.header) {
    addNotes(line);
    if (line.keyword == "NAME") readName(line);
    else if (line.keyword == "UNIT") readUnit(line);
    else if (line.keyword == "WAVM") {
      const auto n = ParseInteger(line.token(0));
      const auto um = ParseNumber(line.token(1));
      if (n && um) wavm_[*n] = *um;
    } else if (line.keyword == "WAVL") {
      wavl_.clear();
      for (const std::string& t : line.tokens)
        if (const auto um = ParseNumber(t)) wavl_.push_back(*um);
    } else if (line.keyword == "PWAV") {
      if (const auto n = ParseInteger(line.token(0))) primary_ = *n;
    } else if (line.keyword == "ENPD" || line.keyword == "FNUM" || line.keyword == "OBNA" ||
               line.keyword == "FLOA") {
      readAperture(line);
    }
  }
  if (!nameSeen_ || out_.rx.rxName.empty()) {
    out_.rx.rxName = Utf8Left(stem_.empty() ? std::string("Zemax lens") : stem_, kNameLength);
    note(kZmxWholeFile, ZmxNoteKind::Substituted,
         "The lens has no name; the file name " + Quoted(out_.rx.rxName) + " is used.");
  }
  readWavelength();
}

void Mapper::readName(const ZmxLine& line) {
  nameSeen_ = true;
  std::string name = line.rest;
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  std::string cut = Utf8Left(name, kNameLength);
  if (cut.size() < name.size())
    note(kZmxWholeFile, ZmxNoteKind::Substituted,
         "The lens name is cut to its first 25 characters.");
  while (!cut.empty() && (cut.back() == ' ' || cut.back() == '\t')) cut.pop_back();
  out_.rx.rxName = cut;
}

void Mapper::readUnit(const ZmxLine& line) {
  const std::string_view unit = line.token(0);
  if (unit == "MM") {
    out_.rx.units = "mm", factor_ = 1;
  } else if (unit == "CM") {
    out_.rx.units = "mm", factor_ = 10;
  } else if (unit == "METER") {
    out_.rx.units = "mm", factor_ = 1000;
  } else if (unit == "IN") {
    out_.rx.units = "in", factor_ = 1;
  } else {
    refuse(kZmxWholeFile, "The lens unit " + Quoted(unit) + " is not known.");
  }
}

// The design wavelength: the primary one PWAV names; without PWAV (or one naming no listed
// wavelength) wavelength 2 of the list, or the only one when the list has one; without any
// wavelength 587.6 nm. Every choice not named by the file is reported.
void Mapper::readWavelength() {
  std::map<int, double> listed = wavm_;
  for (size_t k = 0; k < wavl_.size(); ++k) listed.emplace(static_cast<int>(k) + 1, wavl_[k]);
  std::erase_if(listed, [](const auto& w) { return !(w.second > 0); });
  const auto nm = [](double um) { return std::nearbyint(um * 10000.0) / 10.0; };  // 0.1 nm, halves to even
  if (primary_) {
    if (const auto it = listed.find(*primary_); it != listed.end()) {
      out_.rx.designNm = nm(it->second);
      return;
    }
  }
  const std::string why = primary_ ? "The primary wavelength PWAV " + std::to_string(*primary_) +
                                   " is not among the file's wavelengths"
                             : "The file names no primary wavelength";
  if (listed.empty()) {
    out_.rx.designNm = kFallbackNm;
    note(kZmxWholeFile, ZmxNoteKind::Substituted,
         "The file gives no primary wavelength; 587.6 nm is used.");
    return;
  }
  const auto second = listed.find(2);
  const bool one = listed.size() == 1;
  if (!one && second == listed.end()) {
    out_.rx.designNm = kFallbackNm;
    note(kZmxWholeFile, ZmxNoteKind::Substituted, why + " and no wavelength 2; 587.6 nm is used.");
    return;
  }
  out_.rx.designNm = nm(one ? listed.begin()->second : second->second);
  if (one && !primary_) return;  // the file's only wavelength
  note(kZmxWholeFile, ZmxNoteKind::Substituted,
       why + (one ? "; its only wavelength, " : "; its wavelength 2, ") +
           FormatNumber(out_.rx.designNm) + " nm, is used.");
}

void Mapper::readAperture(const ZmxLine& line) {
  if (out_.aperture.kind != ZmxAperture::Kind::None) return;  // the first one counts
  if (line.keyword == "FLOA") {
    out_.aperture.kind = ZmxAperture::Kind::FloatByStop;
    return;
  }
  const auto v = ParseNumber(line.token(0));
  if (!v || *v <= 0) {
    note(kZmxWholeFile, ZmxNoteKind::Skipped,
         line.keyword + " value " + Quoted(line.token(0)) + " is no positive number.");
    return;
  }
  if (line.keyword == "ENPD") out_.aperture = {ZmxAperture::Kind::EntrancePupil, *v * factor_};
  else if (line.keyword == "FNUM") out_.aperture = {ZmxAperture::Kind::FNumber, *v};
  else out_.aperture = {ZmxAperture::Kind::ObjectNA, *v};
}

std::optional<double> Mapper::number(const ZmxBlock& block, std::string_view keyword, int s,
                                     double fallback, size_t i) {
  const ZmxLine* line = block.find(keyword);
  if (!line) return fallback;
  const auto v = ParseNumber(line->token(i));
  if (!v)
    refuse(s, std::string(keyword) + " value " + Quoted(line->token(i)) + " is not a number.");
  return v;
}

ZmxGlass Mapper::glass(const ZmxBlock& block) {
  ZmxGlass g;
  const ZmxLine* line = block.find("GLAS");
  const std::string_view name = line ? line->token(0) : std::string_view();
  if (name.empty()) return g;  // no glass, or an empty quoted name: air
  g.nd = ParseNumber(line->token(3));
  g.vd = ParseNumber(line->token(4));
  // The file's own glass names: "MIRROR" (Zemax's, not the program's medium) and a model glass.
  if (name == "MIRROR") g.kind = ZmxGlass::Kind::Mirror;
  else if (name == "___BLANK") g.kind = ZmxGlass::Kind::Model;
  else g.kind = ZmxGlass::Kind::Named;
  g.name = std::string(name);
  return g;
}

void Mapper::readObject(const ZmxBlock& block) {
  for (const ZmxLine& line : block.lines) addNotes(line);
  out_.rx.objectGlass = glass(block);
  if (out_.rx.objectGlass.kind != ZmxGlass::Kind::Mirror) travel_ = out_.rx.objectGlass;
  const ZmxLine* disz = block.find("DISZ");
  if (!disz || disz->token(0) == "INFINITY") return;
  if (const auto v = number(block, "DISZ", 0, 0)) out_.rx.objectDist = Round3(-*v * factor_);
}

std::map<int, double> Mapper::parms(const ZmxBlock& block, int s, bool& ok) {
  std::map<int, double> p;
  for (const ZmxLine& line : block.lines) {
    if (line.keyword != "PARM") continue;
    const auto k = ParseInteger(line.token(0));
    const auto v = ParseNumber(line.token(1));
    if (!k || !v) {
      refuse(s, "PARM value " + Quoted(line.rest) + " is not a number.");
      ok = false;
    } else {
      p[*k] = *v;
    }
  }
  return p;
}

void Mapper::readCoordinateBreak(const ZmxBlock& block, int s) {
  bool ok = true;
  auto p = parms(block, s, ok);
  const auto disz = number(block, "DISZ", s, 0);
  if (!ok || !disz) return;
  if (p[1] != 0 || p[2] != 0) refuse(s, "A coordinate break with a decentre cannot be imported.");
  if (p[4] != 0) refuse(s, "A coordinate break that tilts about Y cannot be imported.");
  if (p[5] != 0) refuse(s, "A coordinate break that tilts about Z cannot be imported.");
  frameTilt_ += p[3];
  pending_.add(*disz * factor_);
}

bool Mapper::dummy(double curv, bool aspheric, bool stop, const ZmxGlass& g, double tilt) const {
  return curv == 0 && !aspheric && !stop && tilt == 0 && g.kind == ZmxGlass::Kind::Air &&
         travel_.kind == ZmxGlass::Kind::Air;
}

Shape Mapper::shape(int s, double curv, double conic, bool aspheric, bool stop) {
  using engine::SurfaceType;
  if (curv == 0) return {aspheric ? SurfaceType::General : stop ? SurfaceType::Iris : SurfaceType::Flat, 0};
  if (conic > 0) {
    note(s, ZmxNoteKind::Substituted,
         "The conic constant " + FormatNumber(conic) +
             " (an oblate ellipsoid) cannot be held; the base sphere is imported.");
    conic = 0;
  }
  if (conic == 0) return {aspheric ? SurfaceType::Ellipse : SurfaceType::Sphere, 0};
  const double e = std::sqrt(-conic);
  if (e == 1) return {aspheric ? SurfaceType::General : SurfaceType::Parabola, 1};
  return {e < 1 ? SurfaceType::Ellipse : SurfaceType::Hyperbola, e};
}

// The tilt against the program's axis, between -90 and 90 degrees (a surface's normal is a
// line: 180 degrees turn it into itself).
double RelativeTilt(double frame, double axis) {
  double t = std::fmod(frame - axis, 180.0);
  if (t > 90) t -= 180;
  if (t <= -90) t += 180;
  return std::nearbyint(t * 1e9) / 1e9;  // sums of tilts leave no rounding dust
}

// XDist of the next row from the pending distance (the object distance takes what comes
// before surface 1); false after a refusal.
bool Mapper::placeRow(ZmxRow& row) {
  const bool first = out_.rows.empty();
  if (pending_.infiniteFrom >= 0 && (!first || out_.rx.objectDist)) {
    refuse(pending_.infiniteFrom, "The thickness INFINITY cannot be imported.");
    return false;
  }
  if (first) {
    if (out_.rx.objectDist) out_.rx.objectDist = Round3(*out_.rx.objectDist - pending_.value);
    row.xdist = 0;
  } else {
    row.xdist = Round3(pending_.value);
  }
  pending_ = {};
  return true;
}

void Mapper::readSurface(const ZmxBlock& block) {
  const int s = *block.number;
  const ZmxLine* typeLine = block.find("TYPE");
  const std::string type = typeLine ? std::string(typeLine->token(0)) : "STANDARD";
  if (type == "COORDBRK") return readCoordinateBreak(block, s);
  if (type != "STANDARD" && type != "EVENASPH") {
    refuse(s, "The surface type " + type + " cannot be imported.");
    return;
  }
  bool ok = true;
  const auto curv = number(block, "CURV", s, 0);
  const auto conic = number(block, "CONI", s, 0);
  const ZmxLine* diszLine = block.find("DISZ");
  const bool infinite = diszLine && diszLine->token(0) == "INFINITY";
  const auto disz = infinite ? std::optional<double>(0) : number(block, "DISZ", s, 0);
  const ZmxLine* diamLine = block.find("DIAM");
  const auto semi = diamLine ? number(block, "DIAM", s, 0) : std::optional<double>(0);
  auto p = type == "EVENASPH" ? parms(block, s, ok) : std::map<int, double>{};
  if (!ok || !curv || !conic || !disz || !semi) return;

  for (const auto& [k, v] : p) {
    if (v == 0 || (k >= 2 && k <= 4) || k < 1 || k > 8) continue;
    note(s, ZmxNoteKind::Skipped,
         "The aspheric term in h^" + std::to_string(2 * k) + " (PARM " + std::to_string(k) +
             " = " + FormatNumber(v) + ") cannot be held and is left out.");
  }
  ZmxRow row;
  row.fileSurface = s;
  row.b = p[2] / std::pow(factor_, 3);
  row.c = p[3] / std::pow(factor_, 5);
  row.d = p[4] / std::pow(factor_, 7);
  const bool aspheric = row.b != 0 || row.c != 0 || row.d != 0;
  const bool stop = block.find("STOP") != nullptr;
  row.glass = glass(block);
  row.tilt = RelativeTilt(frameTilt_, axisTilt_);
  if (dummy(*curv, aspheric, stop, row.glass, row.tilt)) {
    note(s, ZmxNoteKind::Skipped,
         "A flat dummy surface in air is left out; its thickness goes to the next distance.");
  } else {
    if (std::abs(row.tilt) > engine::kMaxTiltDeg) {
      firstDone_ = true;
      refuse(s, "The tilt of " + FormatNumber(row.tilt) +
                    " degrees exceeds the 89 degrees a surface can hold.");
      return;
    }
    const bool first = !firstDone_;
    firstDone_ = true;
    if (first && row.tilt != 0) {
      refuse(s, "The first surface cannot be tilted.");
      return;
    }
    const Shape sh = shape(s, *curv, *conic, aspheric, stop);
    row.type = engine::SurfaceTypeText(sh.type);
    row.ecc = sh.ecc;
    row.radius = *curv == 0 ? 0 : Round3(factor_ / *curv);
    row.diameter = Round3(2 * std::abs(*semi) * factor_);
    row.diameterGiven = row.diameter != 0;
    if (const ZmxLine* comm = block.find("COMM")) row.components = comm->rest;
    if (!placeRow(row)) return;
    if (stop && sh.type != engine::SurfaceType::Iris) {
      note(s, ZmxNoteKind::Substituted,
           "The stop lies on a curved surface; an Iris is added at its vertex plane.");
      ZmxRow iris = row;
      iris.type = engine::SurfaceTypeText(engine::SurfaceType::Iris);
      iris.glass = travel_;
      iris.radius = iris.ecc = iris.b = iris.c = iris.d = 0;
      iris.components.clear();
      out_.stopRow = static_cast<int>(out_.rows.size());
      out_.rows.push_back(iris);
      row.xdist = 0;
    } else if (stop) {
      out_.stopRow = static_cast<int>(out_.rows.size());
    }
    if (row.glass.kind == ZmxGlass::Kind::Mirror)
      axisTilt_ = 2 * frameTilt_ - axisTilt_;  // the axis reflected about the mirror's normal
    else
      travel_ = row.glass;
    out_.rows.push_back(row);
  }
  if (infinite) pending_.infiniteFrom = s;
  else pending_.add(*disz * factor_);
}

}  // namespace

std::string ZmxRx::objectDistText() const {
  return objectDist ? FormatNumber(*objectDist) : std::string("-INF");
}

bool ZmxImport::refused() const {
  for (const ZmxNote& n : report)
    if (n.kind == ZmxNoteKind::Refused) return true;
  return false;
}

std::string FormatZmxReport(const std::vector<ZmxNote>& notes) {
  std::string out;
  for (const ZmxNote& n : notes) {
    if (!out.empty()) out += "\r\n";
    if (n.surface != kZmxWholeFile) out += "SURF " + std::to_string(n.surface) + ": ";
    out += n.text;
  }
  return out;
}

ZmxImport MapZmx(const ZmxFile& file, std::string_view fileStem) {
  return Mapper(file, fileStem).run();
}

}  // namespace vm::exchange
