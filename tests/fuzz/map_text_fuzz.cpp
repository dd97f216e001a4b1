// Fuzzes the map-file parser with whole files.
#include <cstdint>

#include "reader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vm::imaging;
  fuzz::checkRead(ParseMapText(QByteArrayView(data, qsizetype(size)), QStringLiteral("fuzz.dat")));
  return 0;
}
