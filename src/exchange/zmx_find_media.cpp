/*
 * Sets each row's medium and the object medium from the parsed glass. Air and mirrors map to the
 * special media texts. Named glasses are looked up in the catalogue without regard to letter case.
 * A model glass is replaced by the catalogue glass whose index at the line nearest the d line is
 * closest to its nd. Notes go into import.report with duplicates dropped, and the returned flag
 * marks any medium that was not found or was replaced.
 */
#include "exchange/zmx_find_media.h"

#include <cmath>

#include "exchange/zmx_number.h"
#include "optics/engine/special_medium.h"
#include "optics/engine/spectral_lines.h"

namespace vm::exchange {

namespace {

// The wavelength at which a model glass's nd is given: the helium d line.
constexpr float kDLineNm = 587.5618f;

// Folds ASCII letters only; other bytes compare as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The catalogue line nearest a wavelength.
int NearestLine(float nm) {
  // On equal distance the earlier line is kept.
  int best = 0;
  for (int i = 1; i < engine::kLineCount; ++i)
    if (std::abs(engine::kSpectralLines[i].nm - nm) < std::abs(engine::kSpectralLines[best].nm - nm))
      best = i;
  return best;
}

// The catalogue glass nearest a model glass: the index at the line first, the Abbe number
// on a tie; catalogue order on a tie of both. Reflecting media (index -1) never match.
const CatalogueGlass* NearestGlass(const GlassCatalogue& catalogue, int line, double nd,
                                   std::optional<double> vd) {
  const CatalogueGlass* best = nullptr;
  double bestDn = 0, bestDv = 0;
  for (const CatalogueGlass& g : catalogue) {
    const auto& n = g.n[line];
    // Unknown indices and mirror entries (-1) are never candidates.
    if (!n || *n <= 0) continue;
    const double dn = std::abs(*n - nd);
    // When either side lacks Vd, the Abbe difference counts as 0, so such a glass wins an index
    // tie.
    const double dv = (vd && g.vd) ? std::abs(*g.vd - *vd) : 0;
    // A strict comparison keeps the earlier catalogue glass when both differences tie.
    if (!best || dn < bestDn || (dn == bestDn && dv < bestDv)) {
      best = &g;
      bestDn = dn;
      bestDv = dv;
    }
  }
  return best;
}

std::string ModelText(const ZmxGlass& g) {
  std::string t = "nd = " + FormatNumber(*g.nd);
  if (g.vd) t += ", Vd = " + FormatNumber(*g.vd);
  return t;
}

class MediaFinder {
 public:
  MediaFinder(ZmxImport& import, const GlassCatalogue& catalogue)
      : import_(import), catalogue_(catalogue) {}

  std::string medium(const ZmxGlass& g, int surf);
  bool problem = false;

 private:
  void note(int surf, ZmxNoteKind kind, std::string text) {
    ZmxNote n{surf, kind, std::move(text)};
    // A note equal to one already reported is dropped.
    for (const ZmxNote& old : import_.report)
      if (old == n) return;  // an Iris repeats the glass of the lens it lies in
    import_.report.push_back(std::move(n));
  }
  std::string model(const ZmxGlass& g, int surf);

  ZmxImport& import_;
  const GlassCatalogue& catalogue_;
};

std::string MediaFinder::medium(const ZmxGlass& g, int surf) {
  switch (g.kind) {
    case ZmxGlass::Kind::Air:
      return std::string(engine::SpecialMediumText(engine::SpecialMedium::Air));
    case ZmxGlass::Kind::Mirror:
      return std::string(engine::SpecialMediumText(engine::SpecialMedium::Mirror));
    case ZmxGlass::Kind::Model:
      return model(g, surf);
    case ZmxGlass::Kind::Named:
      break;
  }
  if (const CatalogueGlass* found = FindCatalogueGlass(catalogue_, g.name)) return found->medium;
  // An unknown name sets the flag; the name is kept so that no index is invented.
  problem = true;
  note(surf, ZmxNoteKind::Skipped,
       "The glass " + g.name + " is not in the glass catalogue; the surface has no index.");
  return g.name;
}

std::string MediaFinder::model(const ZmxGlass& g, int surf) {
  // Every model glass sets the flag, even when a replacement is found.
  problem = true;
  if (!g.nd || *g.nd <= 0) {
    note(surf, ZmxNoteKind::Skipped,
         "The model glass gives no index; the surface has no index.");
    return g.name;
  }
  const int line = NearestLine(kDLineNm);
  const CatalogueGlass* best = NearestGlass(catalogue_, line, *g.nd, g.vd);
  if (!best) {
    note(surf, ZmxNoteKind::Skipped,
         "No catalogue glass has an index to replace the model glass " + ModelText(g) + ".");
    // With no candidate, the nd itself, written as text, becomes the medium.
    return FormatNumber(*g.nd);
  }
  // Built only so that the report can show the replacement's index at the chosen line and its Vd.
  ZmxGlass found{ZmxGlass::Kind::Named, best->medium, best->n[line], best->vd};
  note(surf, ZmxNoteKind::Substituted,
       "The model glass " + ModelText(g) + " is replaced by the catalogue glass " +
           best->medium + " (" + ModelText(found) + ").");
  return best->medium;
}

}  // namespace

const CatalogueGlass* FindCatalogueGlass(const GlassCatalogue& catalogue, std::string_view name) {
  for (const CatalogueGlass& g : catalogue)
    if (SameName(g.medium, name)) return &g;
  return nullptr;
}

bool ZmxFindMedia(ZmxImport& import, const GlassCatalogue& catalogue) {
  MediaFinder finder(import, catalogue);
  import.rx.objectMedium = finder.medium(import.rx.objectGlass, 0);
  for (ZmxRow& row : import.rows) row.medium = finder.medium(row.glass, row.fileSurface);
  return finder.problem;
}

}  // namespace vm::exchange
