#pragma once
// The .zmx fixtures of tests/exchange/zmx, the delivered glass catalogue as the database step
// will hand it over, and a small builder of lens-file text for the rule tests.
#include <string>
#include <string_view>

#include "exchange/zmx_import.h"

namespace vm::test {

// data/glass_catalog.csv as a GlassCatalogue.
const exchange::GlassCatalogue& DeliveredCatalogue();

// The bytes of tests/exchange/zmx/<name>.
std::string ZmxFixtureBytes(std::string_view name);

// ReadZmx of a fixture with the delivered catalogue; the stem is the file name less ".zmx".
exchange::ZmxImport ReadZmxFixture(std::string_view name);

// ReadZmx of text with the delivered catalogue and the stem "inline".
exchange::ZmxImport ReadZmxText(std::string_view text);

// A lens file in millimetres at 587.6 nm, object at infinity: header lines, then the
// surface blocks given (each "SURF n" block text without its SURF line), then the image.
std::string ZmxText(std::string_view header, std::initializer_list<std::string_view> surfaces);

// The report, one "SURF n: text" a line.
std::string ReportOf(const exchange::ZmxImport& import);

}  // namespace vm::test
