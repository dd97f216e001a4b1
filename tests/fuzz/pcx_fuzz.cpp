// Fuzzes the PCX decoder with whole files.
#include <cstdint>

#include "imaging/pcx_reader.h"
#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vm::imaging;
  const MapRead read = DecodePcx(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz.pcx"));
  fuzz::checkRead(read);
  // Beyond the checks every reader must pass, a decoded PCX map must be square: as many rows as
  // columns.
  if (read) fuzz::require(read.map->rows == read.map->columns);
  return 0;
}
