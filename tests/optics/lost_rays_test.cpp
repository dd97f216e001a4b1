// Rays lost on a surface whose arithmetic gives no finite number: the user is told, and a
// read-out that no traced ray gave stays empty instead of showing what the carried-over zeros
// make of it. A sphere of radius 1e308 is flat to every digit and traces as the Flat.
#include <gtest/gtest.h>

#include <cmath>

#include "app/read_out_boxes.h"
#include "optics/read_outs.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/vb.h"
#include "support/main_window.h"

namespace vm::test {
namespace {

using optics::ReadOut;

constexpr double kN = 1.5;  // the glass of the lens, at every line

// A lens of glass kN, R 50 in front and `back` 5 behind it, 25 across, a pupil of 20, the object
// at infinity 5 degrees off the axis.
PrescriptionBuilder Lens(SurfaceSpec back) {
  SurfaceSpec front = Spherical("N-BK7", 25, 50, 0);
  front.indices = RowIndices{kN, kN, kN};
  back.indices = RowIndices{1, 1, 1};
  PrescriptionBuilder rx("Lost");
  rx.dia1(20).objectAtInfinity(5).surface(front).surface(back);
  return rx;
}

// The paraxial image distance behind a back surface of radius r2 at d from the front, by the
// y-nu trace of the marginal height 10 (W. J. Smith, Modern Optical Engineering, ch. 2).
double ParaxialL(double r2, double d) {
  const double y1 = 10, u1 = y1 / 50 * (1 / kN - 1);
  const double y2 = y1 + d * u1;
  const double u2 = (y2 / r2 + u1) * kN - y2 / r2;
  return -y2 / u2;
}

class LostRays : public testing::Test {
 protected:
  void trace(const PrescriptionBuilder& rx) {
    w_.show(rx);
    w_.dialogs.clear();
    auto& ts = w_.state.trace;
    ts.ObliqueTopPct = 1;
    ts.ObliqueBotPct = 101;
    ts.ChiefPct = 51;
    optics::TraceRx(w_.state, RayCode::Paraxial, RayCode::ChiefBlue);
  }
  QString shown(ReadOut r) const { return w_.state.trace.readOuts.text(r); }
  QString box(ReadOut r) const { return app::ReadOutBoxes(w_.form).readOutBox(r).text(); }

  MainWindow w_;
};

TEST_F(LostRays, AReadOutNoTracedRayGaveStaysEmptyAndTheUserIsToldWhy) {
  SurfaceSpec general = Spherical("AIR", 25, -200, 5);
  general.type = "General";
  general.ecc = 1;
  SurfaceSpec withB = general, withC = general, withD = general;
  withB.b = withC.c = withD.d = 1e300;
  const struct {
    const char* name;
    SurfaceSpec back;
    QString message;
    double paraxialL;
  } cases[] = {
      {"General, B 1e300", withB, "One or more rays cannot pass through the Rx due to TIR at Surface 2.",
       ParaxialL(-200, 5)},
      {"General, C 1e300", withC, "One or more rays cannot pass through the Rx due to TIR at Surface 2.",
       ParaxialL(-200, 5)},
      {"General, D 1e300", withD, "One or more rays cannot pass through the Rx due to TIR at Surface 2.",
       ParaxialL(-200, 5)},
      {"distance 1e308", Spherical("AIR", 25, -200, 1e308),
       "One or more rays cannot pass through the Rx at Surface 2: they miss the surface or their path gives no "
       "finite number.\r\n\r\nThe read-outs computed from these rays are left empty.",
       ParaxialL(-200, 1e308)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trace(Lens(c.back));
    EXPECT_EQ(w_.dialogs.messages(), QStringList{c.message});
    // The paraxial ray passes: its image distance is the y-nu trace's.
    EXPECT_NEAR(Val(shown(ReadOut::ParaxialL)), c.paraxialL, 5e-6 * std::abs(c.paraxialL));
    // No real ray passes surface 2: nothing measured with them is shown, on the box either.
    for (ReadOut r : {ReadOut::MarginalL, ReadOut::ZonalL, ReadOut::RedL, ReadOut::BlueL,
                      ReadOut::MarginalSpherical, ReadOut::ZonalSpherical, ReadOut::Osc, ReadOut::Chromatic,
                      ReadOut::TangentialComa, ReadOut::Distortion, ReadOut::FieldCurvature,
                      ReadOut::LateralColor, ReadOut::ImageHeight, ReadOut::EffectiveDiameter, ReadOut::FNumber}) {
      SCOPED_TRACE(static_cast<int>(r));
      EXPECT_EQ(shown(r), "");
      EXPECT_EQ(box(r), "");
      EXPECT_EQ(w_.state.trace.readOuts.colour(r), vbButtonFace);
    }
  }
}

// The Flat is the independent reference: a sphere of radius 1e308 over 25 mm sags by 8e-307.
TEST_F(LostRays, ASphereOfRadius1e308TracesAsTheFlat) {
  trace(Lens(Plane("Flat", "AIR", 25, 5)));
  ASSERT_TRUE(w_.dialogs.messages().isEmpty());
  optics::ReadOuts flat = w_.state.trace.readOuts;
  EXPECT_NEAR(Val(flat.text(ReadOut::ParaxialL)), ParaxialL(1e300, 5), 1e-6);
  trace(Lens(Spherical("AIR", 25, 1e308, 5)));
  EXPECT_TRUE(w_.dialogs.messages().isEmpty()) << w_.dialogs.messages().join("|").toStdString();
  for (int k = 0; k < optics::kReadOutCount; ++k) {
    const auto r = static_cast<ReadOut>(k);
    SCOPED_TRACE(k);
    EXPECT_EQ(shown(r), flat.text(r));
  }
  EXPECT_FALSE(shown(ReadOut::MarginalL).isEmpty());
}

}  // namespace
}  // namespace vm::test
