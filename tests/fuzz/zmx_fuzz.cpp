// The .zmx reader on arbitrary bytes: it must end without a crash, a sanitizer report or an
// endless loop, and whatever it imports must hold to the program's limits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "exchange/zmx_import.h"

namespace {

// Two glasses, so that names, model glasses and the paraxial apertures are exercised.
const vm::exchange::GlassCatalogue& Catalogue() {
  static const vm::exchange::GlassCatalogue cat = [] {
    vm::exchange::GlassCatalogue c(2);
    c[0].medium = "N-BK7";
    c[0].vd = 64.17;
    c[1].medium = "SF5";
    c[1].vd = 32.21;
    for (size_t k = 0; k < c[0].n.size(); ++k) {
      c[0].n[k] = 1.53 - 0.001 * static_cast<double>(k);
      c[1].n[k] = 1.69 - 0.002 * static_cast<double>(k);
    }
    return c;
  }();
  return cat;
}

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto imp = vm::exchange::ReadZmx(bytes, "fuzz", Catalogue());
  if (imp.outcome != vm::exchange::ZmxOutcome::Imported) return 0;
  Check(!imp.rows.empty() && imp.rows.size() <= 99);
  Check(!imp.rx.rxName.empty());
  Check(imp.rx.units == "mm" || imp.rx.units == "in");
  for (size_t k = 0; k < imp.rows.size(); ++k) {
    const auto& r = imp.rows[k];
    Check(r.surf == static_cast<int>(k) + 1);
    Check(std::abs(r.tilt) <= 89);
    Check(!r.type.empty() && !r.medium.empty());
  }
  Check(imp.rows.front().xdist == 0 && imp.rows.front().tilt == 0);
  return 0;
}
