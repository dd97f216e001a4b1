/*
 * Fills in the diameters a mapped lens file lacks and derives Dia(1), SFactor and RelD from them.
 * The Apertures constructor first works out one index per row at the design wavelength, with -1
 * for a mirror, plus the object-space index. run() then sets Dia(1) from surface 1's own diameter
 * or from the file's system aperture, fills every other row that lacks a diameter, and sets the
 * drawing scale. ParaxialHeights is the one trace that every derived value uses. Row media must
 * already be set, since the indices are looked up by row.medium.
 */
#include "exchange/zmx_aperture.h"

#include <algorithm>
#include <cmath>

#include "exchange/zmx_number.h"
#include "optics/engine/special_medium.h"
#include "optics/engine/trace_engine.h"
#include "optics/engine/units.h"

namespace vm::exchange {

namespace {

using engine::Round3;

// The index of a medium at nm: the catalogue's (the program's own dispersion fit between its
// lines), else the file's nd for a glass the catalogue lacks.
std::optional<double> IndexAt(const ZmxGlass& glass, const std::string& medium,
                              const GlassCatalogue& catalogue, float nm) {
  if (engine::MediumIs(medium, engine::SpecialMedium::Air)) return 1.0;
  if (const CatalogueGlass* g = FindCatalogueGlass(catalogue, medium)) {
    // A catalogue glass whose two Conrady passes both fail gives nullopt, not the file's nd, so
    // any trace through it stops.
    if (auto n = engine::ConradyMainPass(g->n, nm)) return n;
    if (auto n = engine::ConradySecondPass(g->n, nm)) return n;
    return std::nullopt;
  }
  // May itself be nullopt, for a model glass with no nd.
  return glass.nd;
}

bool IsMirror(const ZmxRow& row) { return engine::MediumIs(row.medium, engine::SpecialMedium::Mirror); }

class Apertures {
 public:
  Apertures(ZmxImport& import, const GlassCatalogue& catalogue);
  void run();

 private:
  void note(int surf, ZmxNoteKind kind, std::string text) {
    import_.report.push_back({surf, kind, std::move(text)});
  }
  std::optional<double> fromSystem(std::string& source);
  std::optional<std::vector<double>> unitRay(double& y1) const;
  void fillRow(size_t k);
  // A negative object distance marks a finite object; objectLength is its positive length.
  bool finiteObject() const { return import_.rx.objectDist && *import_.rx.objectDist < 0; }
  double objectLength() const { return -*import_.rx.objectDist; }

  ZmxImport& import_;
  std::vector<ZmxRow>& rows_;
  // Parallel to rows_; a mirror's -1 is ignored by ParaxialHeights.
  std::vector<std::optional<double>> index_;
  double n0_ = 1;
};

Apertures::Apertures(ZmxImport& import, const GlassCatalogue& catalogue)
    : import_(import), rows_(import.rows) {
  const auto nm = static_cast<float>(import.rx.designNm);
  for (const ZmxRow& row : rows_)
    index_.push_back(IsMirror(row) ? std::optional<double>(-1)
                                   : IndexAt(row.glass, row.medium, catalogue, nm));
  // Unknown object-space index is taken as 1.
  n0_ = IndexAt(import.rx.objectGlass, import.rx.objectMedium, catalogue, nm).value_or(1.0);
}

// A ray from the axial object point (slope 1) or from infinity (height 1) and its height y1
// at surface 1.
std::optional<std::vector<double>> Apertures::unitRay(double& y1) const {
  if (finiteObject()) {
    // With slope 1 from the axial object point, the height at surface 1 equals the object length:
    // an object at -50 gives y1 = 50.
    y1 = objectLength();
    return ParaxialHeights(rows_, index_, n0_, y1, 1.0);
  }
  y1 = 1;
  return ParaxialHeights(rows_, index_, n0_, 1.0, 0.0);
}

std::optional<double> Apertures::fromSystem(std::string& source) {
  const ZmxAperture& a = import_.aperture;
  switch (a.kind) {
    case ZmxAperture::Kind::None:
      return std::nullopt;
    case ZmxAperture::Kind::EntrancePupil:
      source = "ENPD";
      return a.value;
    case ZmxAperture::Kind::FNumber: {
      source = "FNUM";
      double nu = 0;
      // A collimated ray of height 1 leaves with n'u' = -power. For example, nu = -0.01 at F/4
      // gives 100 / 4 = 25. A zero power (afocal system) gives no value.
      if (!ParaxialHeights(rows_, index_, n0_, 1.0, 0.0, &nu) || nu == 0) return std::nullopt;
      return 1.0 / std::abs(nu) / a.value;  // focal length 1/power over F/#
    }
    case ZmxAperture::Kind::ObjectNA: {
      source = "OBNA";
      // An NA at or above n0 has no cone angle. NA 0.1, n0 1 and a length of 100 give 2 * 100 *
      // tan(asin 0.1), about 20.1.
      if (!finiteObject() || a.value >= n0_) return std::nullopt;
      return 2 * objectLength() * std::tan(std::asin(a.value / n0_));
    }
    case ZmxAperture::Kind::FloatByStop: {
      source = "FLOA";
      const int stop = import_.stopRow;
      // Row 0 is the surface being sized, so a stop there, or no stop at all, gives nothing.
      if (stop < 1 || !rows_[stop].diameterGiven) return std::nullopt;
      double y1 = 0;
      const auto h = unitRay(y1);
      if (!h || (*h)[stop] == 0) return std::nullopt;
      // The unit ray is scaled so that its height at the stop equals the stop's semi-diameter.
      // With y1 = 1, a stop height of 0.5 and a stop diameter of 10, the result is 2 * 1 * 5 / 0.5
      // = 20.
      return 2 * y1 * (rows_[stop].diameter / 2) / std::abs((*h)[stop]);
    }
  }
  return std::nullopt;
}

void Apertures::fillRow(size_t k) {
  ZmxRow& row = rows_[k];
  double d = 0;
  std::string source;
  // Only diameters the file gave count here. Diameters filled earlier in the loop, including
  // surface 1's system-aperture value, leave diameterGiven false.
  if (k > 0 && rows_[k - 1].diameterGiven) d = rows_[k - 1].diameter;
  if (k + 1 < rows_.size() && rows_[k + 1].diameterGiven) d = std::max(d, rows_[k + 1].diameter);
  if (d > 0) {
    source = "the neighbouring surfaces";
  } else if (const double dia1 = import_.rx.dia1; dia1 > 0) {
    const double y1 = dia1 / 2;
    // The marginal ray of Dia(1): for a finite object, its slope aims it from the axial object
    // point to the rim of surface 1.
    const auto h = ParaxialHeights(rows_, index_, n0_, y1, finiteObject() ? y1 / objectLength() : 0);
    // A failed trace leaves d at 0, and the surface is reported as skipped.
    if (h) d = Round3(2 * std::abs((*h)[k]));
    source = "the paraxial marginal ray";
  }
  if (d > 0) {
    row.diameter = d;
    note(row.fileSurface, ZmxNoteKind::Substituted,
         "The surface has no semi-diameter; its diameter " + FormatNumber(d) +
             " is taken from " + source + ".");
  } else {
    note(row.fileSurface, ZmxNoteKind::Skipped,
         "The surface has no semi-diameter, and no diameter could be found for it.");
  }
}

void Apertures::run() {
  ZmxRow& first = rows_.front();
  ZmxRx& rx = import_.rx;
  if (first.diameterGiven) {
    rx.dia1 = first.diameter;
  } else {
    std::string source;
    const auto dia1 = fromSystem(source);
    if (dia1 && std::isfinite(*dia1) && *dia1 > 0) {
      rx.dia1 = first.diameter = Round3(*dia1);
      note(first.fileSurface, ZmxNoteKind::Substituted,
           "The surface has no semi-diameter; its diameter " + FormatNumber(rx.dia1) +
               " is taken from " + source + ".");
    }
  }
  for (size_t k = 0; k < rows_.size(); ++k)
    if (!rows_[k].diameterGiven && !(k == 0 && rx.dia1 > 0)) fillRow(k);
  if (rx.dia1 == 0) rx.dia1 = first.diameter;  // surface 1 took its neighbour's
  const bool inch = engine::InInches(rx.units);
  // SFactor is twice Dia(1) in inches and RelD is Dia(1) in millimetres. For example, 25.4 mm
  // gives an SFactor of 2 and a RelD of 25.4.
  rx.sFactor = inch ? rx.dia1 * 2 : rx.dia1 * 2 / 25.4;
  rx.relD = inch ? rx.dia1 * 25.4 : rx.dia1;
}

}  // namespace

std::optional<std::vector<double>> ParaxialHeights(const std::vector<ZmxRow>& rows,
                                                   const std::vector<std::optional<double>>& index,
                                                   double n0, double y1, double u0,
                                                   double* finalNU) {
  std::vector<double> y(rows.size());
  double n = n0, u = u0, h = y1;
  for (size_t k = 0; k < rows.size(); ++k) {
    // The height moves across the gap before row k with the slope leaving row k-1.
    if (k > 0) h += rows[k].xdist * u;
    y[k] = h;
    double n2;
    if (IsMirror(rows[k])) {
      n2 = -n;
    } else {
      // An unknown or non-positive index ends the trace with no heights.
      if (!index[k] || *index[k] <= 0) return std::nullopt;
      n2 = std::copysign(*index[k], n);  // against the light after an odd number of mirrors
    }
    // A flat surface (radius 0) has no power.
    const double power = rows[k].radius == 0 ? 0 : (n2 - n) / rows[k].radius;
    const double nu = n * u - h * power;
    u = nu / n2;
    n = n2;
    // Overwritten at each row, so the caller gets the n'u' after the last row.
    if (finalNU) *finalNU = nu;
  }
  return y;
}

void FillZmxApertures(ZmxImport& import, const GlassCatalogue& catalogue) {
  // run() reads rows_.front(), so an empty import is left as it is.
  if (import.rows.empty()) return;
  Apertures(import, catalogue).run();
}

}  // namespace vm::exchange
