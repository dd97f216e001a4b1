#pragma once
// The surface types: the one list of what a row's Type holds. Each type is one row of
// kSurfaceTypes, with the text the Type column stores and the letter that enters it in the
// surface grid's Type cell. Every reader turns the stored text into a SurfaceType once, through
// optics/surface_type_text.h where the rows are read, and compares the enumerator (the traces
// take the rows typed): a text that names no type is no type, refused where rows enter the
// working copy and never traced as one.
//
// What a type is besides its row (its geometry) is written where it is used, in switches over
// SurfaceType: the meridional trace (trace_engine.cpp), the skew trace (skew_system.cpp), the
// drawing's outline (display/lens_outline.cpp) and the Type cell's rules
// (catalogue/surface_checks.cpp).
#include <array>
#include <cstdint>
#include <string_view>

namespace vm::engine {

enum class SurfaceType : uint8_t {
  Sphere,
  Flat,
  Iris,       // the aperture stop, a plane
  Ellipse,    // a conic of the row's Ecc, 0 < e < 1
  Parabola,   // e = 1
  Hyperbola,  // a conic of the row's Ecc, e > 1
  General,    // a parabola with B, C, D terms in h^4, h^6, h^8
  New,        // a row under construction: not yet a surface
};

struct SurfaceTypeRow {
  SurfaceType type;
  std::string_view text;  // as the Type column stores it, compared exactly
  char letter;            // the key that enters it in the Type cell; 0: none
  bool plane;             // its vertex plane: its radius is 0
};

// In the order of the Type cell's letters, S,F,I,E,P,H,G.
inline constexpr std::array<SurfaceTypeRow, 8> kSurfaceTypes = {{
    {SurfaceType::Sphere, "Sphere", 'S', false},
    {SurfaceType::Flat, "Flat", 'F', true},
    {SurfaceType::Iris, "Iris", 'I', true},
    {SurfaceType::Ellipse, "Ellipse", 'E', false},
    {SurfaceType::Parabola, "Parabola", 'P', false},
    {SurfaceType::Hyperbola, "Hyperbola", 'H', false},
    {SurfaceType::General, "General", 'G', false},
    {SurfaceType::New, "New", 0, false},
}};

constexpr const SurfaceTypeRow& RowOf(SurfaceType type) {
  return kSurfaceTypes[static_cast<size_t>(type)];
}
static_assert([] {
  for (size_t k = 0; k < kSurfaceTypes.size(); ++k)
    if (static_cast<size_t>(kSurfaceTypes[k].type) != k) return false;
  return true;
}(), "kSurfaceTypes lists the types in the order of the enumeration");

// The stored text of a type.
constexpr std::string_view SurfaceTypeText(SurfaceType type) { return RowOf(type).text; }

// A plane through the vertex (Flat, Iris): its radius is 0.
constexpr bool IsPlane(SurfaceType type) { return RowOf(type).plane; }

}  // namespace vm::engine
