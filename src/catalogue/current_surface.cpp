// The current surface: one number in the catalogue's state, which TextSurf shows.
#include <cmath>
#include <limits>

#include "app/main_form.h"
#include "catalogue/catalogue_state.h"

namespace vm::catalogue {

void SetCurrentSurface(MainForm& form, std::optional<int> surf) {
  form.state.catalogue.CurSurf = surf;
  // TextSurf is set from the state just stored, so the box and CurSurf agree.
  form.TextSurf.setText(CurrentSurfaceText(form.state.catalogue));
}

// No current surface gives an empty string, not 0.
QString CurrentSurfaceText(const CatalogueState& c) { return c.CurSurf ? QString::number(*c.CurSurf) : QString(); }

std::optional<int> SurfaceInField(const Value& surf) {
  if (surf.isNull() || surf.isEmpty()) return std::nullopt;
  bool ok = false;
  const double n = surf.toDouble(&ok);
  // A field "3" or 3.0 gives 3; "2.5" fails the floor test and text that is no number fails ok,
  // both giving none; the size test keeps the cast within int.
  if (!ok || n != std::floor(n) || std::fabs(n) > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(n);
}

}  // namespace vm::catalogue
