#include "exchange/zmx_aperture.h"
#include "exchange/zmx_import.h"
#include "exchange/zmx_text.h"

namespace vm::exchange {

ZmxImport ReadZmx(std::string_view bytes, std::string_view fileStem,
                  const GlassCatalogue& catalogue) {
  ZmxImport import = MapZmx(ParseZmxFile(DecodeZmxText(bytes)), fileStem);
  if (import.outcome != ZmxOutcome::Imported) return import;
  ZmxFindMedia(import, catalogue);
  FillZmxApertures(import, catalogue);
  return import;
}

}  // namespace vm::exchange
