#pragma once
// DrawRx: the one redraw of the current prescription. It makes sure the object-space index of
// the working copy exists, traces the paraxial and parabasal rays (which fix the axis after
// every surface), clears Plot and scales it from the listing's SFactor, draws the section
// (lens_section.h), traces the focal-length ray, writes the focal length back to the listing
// and offers the restore-tilt hint. Every step carries on past a failing one.
#include <cstdint>

#include "app/app_state.h"
#include "app/app_state_fwd.h"

namespace vm {
class Printer;
}

namespace vm::display {

// The messages of the drawing, as the user reads them.
extern const QString kMsgObjectIndexMissing;
extern const QString kMsgTiltedFirstSurface;
extern const QString kMsgSurfacesAfter99;
// The restore-tilt hint: the direction ahead of surface p is restored by the tilt (the angle's
// text) of surface q.
QString RestoreTiltHint(int p, int q, const QString& angle);

// curSurf: the surface to mark as current; 0 becomes the surface grid's current surface (1
// when the grid has no current row), and while an Edit > Insert > Rx waits
// for its pick (LibInsertAfter > 0) the surface the insert goes after takes its place. The
// adjusted value is written back and made the current surface. While state.trace.Printing is -1 the drawing goes to `page` as well,
// by default the program's printer (AppState::app.printer), as the ray drawing's does.
void DrawRx(AppState& state, MainForm& form, int16_t& curSurf, Printer* page = nullptr);

}  // namespace vm::display
