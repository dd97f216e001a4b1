#include <cmath>
#include <string>

#include "exchange/zmx_aperture.h"
#include "exchange/zmx_import.h"
#include "exchange/zmx_number.h"
#include "exchange/zmx_text.h"
#include "platform/stored_range.h"

namespace vm::exchange {

namespace {

// A number the file gives, converted to the program's unit, that no stored field may hold (a
// length beyond a Double in millimetres, a coefficient divided into a denormal): the surface is
// refused as the same number typed into its cell would be.
void RefuseNumbersNoFieldMayHold(ZmxImport& import) {
  const auto check = [&](int surface, const char* field, double v) {
    if (IsStorableNumber(v)) return;
    const std::string shown = std::isinf(v) ? (v > 0 ? "Infinity" : "-Infinity") : FormatNumber(v);
    import.report.push_back({surface, ZmxNoteKind::Refused,
                             std::string(field) + " " + shown + " is refused. " + field + " takes " +
                                 kStoredRangeText + "."});
    import.outcome = ZmxOutcome::Refused;
  };
  const ZmxRx& rx = import.rx;
  if (rx.objectDist) check(kZmxWholeFile, "Object Dist", *rx.objectDist);
  check(kZmxWholeFile, "Dia(1)", rx.dia1);
  for (const ZmxRow& r : import.rows) {
    check(r.fileSurface, "Diameter", r.diameter);
    check(r.fileSurface, "R_of_C", r.radius);
    check(r.fileSurface, "BVal", r.b);
    check(r.fileSurface, "CVal", r.c);
    check(r.fileSurface, "DVal", r.d);
    check(r.fileSurface, "XDist", r.xdist);
  }
}

}  // namespace

ZmxImport ReadZmx(std::string_view bytes, std::string_view fileStem,
                  const GlassCatalogue& catalogue) {
  ZmxImport import = MapZmx(ParseZmxFile(DecodeZmxText(bytes)), fileStem);
  if (import.outcome != ZmxOutcome::Imported) return import;
  ZmxFindMedia(import, catalogue);
  FillZmxApertures(import, catalogue);
  RefuseNumbersNoFieldMayHold(import);
  return import;
}

}  // namespace vm::exchange
