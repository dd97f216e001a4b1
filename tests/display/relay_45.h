#pragma once
// The 45-surface prescription of the printed-report tests, stored in [Rx] and [Rx Detail].
#include "app/program_db.h"
#include "support/prescription_builder.h"

namespace vm::test {

// Fifteen cemented doublets of N-BK7 and N-SF5 relaying the image along a tube, with an
// ellipsoidal, a hyperboloidal and a general asphere, a slightly tilted and a decentred surface,
// so that every column of the surface table has values. Stored as "Relay 45", centred on the
// drawing.
inline void StoreRelay45(AppState& state) {
  PrescriptionBuilder relay("Relay 45");
  relay.sFactor(4.2).dia1(16).objectAtInfinity(0.5).author("Report test");
  for (int k = 0; k < 15; ++k) {
    SurfaceSpec crown = Spherical("N-BK7", 16, 30, k == 0 ? 0 : 14);
    if (k == 4) crown.type = "Ellipse", crown.ecc = 0.5;
    if (k == 9) crown.type = "Hyperbola", crown.ecc = 1.2;
    SurfaceSpec back = Spherical("AIR", 16, -120, 2);
    if (k == 12) back.type = "General", back.b = 1.5e-6, back.c = -2.25e-9, back.d = 3e-12;
    if (k == 7) back.tilt = 0.5;
    if (k == 10) back.ydist = 0.25;
    relay.surface(crown).surface(Spherical("N-SF5", 16, -22, 4)).surface(back);
  }
  relay.insert(state);
  app::RunSQL(state, "UPDATE [Rx] SET Description = 'Relay of fifteen cemented doublets', "
                     "Mfg = 'Test bench', Xo = -145, Link = 'https://example.org/relay' "
                     "WHERE RxName = 'Relay 45'");
}

}  // namespace vm::test
