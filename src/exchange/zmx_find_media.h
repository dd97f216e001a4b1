#pragma once
// The media of a mapped lens file found in the glass catalogue. The database step reads the
// catalogue into a GlassCatalogue; nothing here touches the database.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/zmx_prescription.h"
#include "optics/engine/conrady.h"

namespace vm::exchange {

// One [Glass Catalog] row: Medium, Vd and the indices at the fifteen lines.
struct CatalogueGlass {
  std::string medium;
  engine::LineIndices n{};
  std::optional<double> vd;
};
using GlassCatalogue = std::vector<CatalogueGlass>;

// The glass of that name, compared without regard to (ASCII) letter case as the database
// compares names; nullptr when there is none.
const CatalogueGlass* FindCatalogueGlass(const GlassCatalogue& catalogue, std::string_view name);

// Sets the Medium of every row and the object medium:
//  - no glass: "AIR";
//  - MIRROR: "MIRROR";
//  - a glass name: the catalogue's name for it; a name the catalogue lacks is kept as
//    written and reported (the trace then finds no index for it: no index is invented);
//  - a model glass: the catalogue glass whose index at the d line (the line nearest the
//    wavelength at which the file gives nd) is nearest nd, an exact match included, ties
//    going to the nearer Abbe number; reported as a substitution.
// Returns true when a medium was not found or was replaced, so that the caller can ask the
// user to review the media.
bool ZmxFindMedia(ZmxImport& import, const GlassCatalogue& catalogue);

}  // namespace vm::exchange
