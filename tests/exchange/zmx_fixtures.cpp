/*
 * Supplies test data to the lens-file reader. The delivered glass catalogue CSV is parsed once
 * into a function-local static. Fixture files are read as raw bytes and handed, or text built by
 * ZmxText, to ReadZmx along with that catalogue. The file stem, or "inline" for text, serves as
 * the fallback lens name.
 */
#include "zmx_fixtures.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "exchange/zmx_number.h"
#include "support/data_folder.h"

namespace vm::test {

namespace {

// Splits on every comma and drops carriage returns, with no quoting: "a,,b" gives three fields
// with an empty middle one, and an empty line gives one empty field.
std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == ',') out.emplace_back();
    else if (c != '\r') out.back() += c;
  }
  return out;
}

exchange::GlassCatalogue LoadCatalogue() {
  const std::string path = sourceDataDir().toStdString() + "/glass_catalog.csv";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  exchange::GlassCatalogue cat;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {  // Medium,Mfg,Cost,Vd, then the fifteen lines in their order
      header = false;
      continue;
    }
    // f.at throws std::out_of_range when a row has fewer than 4 + g.n.size() fields; columns 1 and
    // 2 (Mfg, Cost) are skipped.
    const auto f = SplitCsv(line);
    exchange::CatalogueGlass g;
    g.medium = f.at(0);
    g.vd = exchange::ParseNumber(f.at(3));
    for (size_t k = 0; k < g.n.size(); ++k) g.n[k] = exchange::ParseNumber(f.at(4 + k));
    cat.push_back(g);
  }
  return cat;
}

}  // namespace

const exchange::GlassCatalogue& DeliveredCatalogue() {
  // Loaded on the first call only; if LoadCatalogue throws, the static stays uninitialised and the
  // next call tries again.
  static const exchange::GlassCatalogue cat = LoadCatalogue();
  return cat;
}

std::string ZmxFixtureBytes(std::string_view name) {
  // Not __FILE__: a compiler cache with a base folder makes it relative to the build folder.
  const auto path = std::filesystem::path(VELMORA_TESTS_DIR) / "exchange" / "zmx" / std::string(name);
  // Binary mode, so UTF-16 bytes, byte-order marks and CR LF pairs reach the reader unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

exchange::ZmxImport ReadZmxFixture(std::string_view name) {
  // For "la1509_utf16le_bom.zmx" the stem is "la1509_utf16le_bom".
  const std::string stem = std::filesystem::path(std::string(name)).stem().string();
  return exchange::ReadZmx(ZmxFixtureBytes(name), stem, DeliveredCatalogue());
}

exchange::ZmxImport ReadZmxText(std::string_view text) {
  return exchange::ReadZmx(text, "inline", DeliveredCatalogue());
}

std::string ZmxText(std::string_view header, std::initializer_list<std::string_view> surfaces) {
  std::string t = "UNIT MM X W X CM MR CPMM\nWAVM 1 0.5875618 1\nPWAV 1\n";
  t += header;
  t += "\nSURF 0\n  DISZ INFINITY\n";
  int n = 1;
  for (std::string_view s : surfaces) {
    t += "SURF " + std::to_string(n++) + "\n";
    t += s;
    t += "\n";
  }
  // The closing CURV 0 block is the image surface: with two blocks the text holds SURF 0 (object),
  // SURF 1, SURF 2 and the image SURF 3.
  t += "SURF " + std::to_string(n) + "\n  CURV 0\n";
  return t;
}

std::string ReportOf(const exchange::ZmxImport& import) {
  return exchange::FormatZmxReport(import.report);
}

}  // namespace vm::test
