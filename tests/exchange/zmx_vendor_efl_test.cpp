// Vendor lenses read from lens files and traced by the program's engine against the focal
// lengths of their datasheets, at the datasheet's wavelength.
#include <gtest/gtest.h>

#include "exchange/zmx_find_media.h"
#include "optics/engine/conrady.h"
#include "optics/engine/trace_engine.h"
#include "optics/surface_type_text.h"
#include "zmx_fixtures.h"

namespace vm::test {
namespace {

struct NoMessages : engine::TraceSink {
  std::vector<engine::TraceMessage> messages;
  void message(const engine::TraceMessage& m) override { messages.push_back(m); }
};

// The rows as the trace reads them, with the catalogue's indices at the design wavelength
// (the program's own dispersion fit between the catalogue lines).
std::vector<engine::SurfaceRow> EngineRows(const exchange::ZmxImport& imp) {
  const auto nm = static_cast<float>(imp.rx.designNm);
  std::vector<engine::SurfaceRow> rows;
  for (const exchange::ZmxRow& z : imp.rows) {
    engine::SurfaceRow r;
    r.surf = static_cast<engine::Integer>(z.surf);
    r.type = optics::SurfaceTypeOf(QString::fromStdString(z.type)).value();
    r.diameter = z.diameter;
    r.radius = z.radius;
    r.ecc = z.ecc;
    r.b = z.b, r.c = z.c, r.d = z.d;
    r.tiltDeg = z.tilt;
    r.xdist = z.xdist;
    r.medium = z.medium;
    const auto* g = exchange::FindCatalogueGlass(DeliveredCatalogue(), z.medium);
    EXPECT_NE(g, nullptr) << z.medium;
    const double n = g ? engine::ConradyMainPass(g->n, nm).value_or(-2) : -2;
    r.n = r.nred = r.nblue = n;
    r.no = 1;
    r.reflecting = z.medium == "MIRROR";
    rows.push_back(r);
  }
  return rows;
}

struct Datasheet {
  const char* file;
  double efl, bfl;  // mm
};

class VendorLens : public testing::TestWithParam<Datasheet> {};

TEST_P(VendorLens, FocalLengthsMatchTheDatasheet) {
  const Datasheet& ds = GetParam();
  const exchange::ZmxImport imp = ReadZmxFixture(ds.file);
  ASSERT_EQ(imp.outcome, exchange::ZmxOutcome::Imported) << ReportOf(imp);
  engine::TraceInputs in;
  in.dia1 = imp.rx.dia1;
  in.designNm = static_cast<float>(imp.rx.designNm);
  in.objectDistance = engine::ObjectDistance::infinite();
  in.sweepSurf = 1;
  engine::TraceCall call;
  call.firstRay = RayCode::Paraxial;
  call.lastRay = RayCode::StopImaging;
  engine::Tracer tracer;
  NoMessages sink;
  tracer.trace(EngineRows(imp), in, call, sink);
  EXPECT_TRUE(sink.messages.empty());
  // The datasheets give the focal lengths to 0.1 mm.
  EXPECT_NEAR(tracer.results().efl, ds.efl, 0.1);
  EXPECT_NEAR(tracer.results().paraxImageZ, ds.bfl, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Thorlabs, VendorLens,
    testing::Values(
        // LA1509 plano-convex, N-BK7: f = 100.0 mm, back focal length 97.6 mm at 633 nm
        // (Thorlabs catalogue drawing of LA1509).
        Datasheet{"la1509_utf16le_bom.zmx", 100.0, 97.6},
        // AC254-100-A achromat, N-BK7 / SF5: f = 100.0 mm, back focal length 97.1 mm at
        // 587.6 nm (Thorlabs catalogue drawing of AC254-100-A).
        Datasheet{"ac254_100_a_utf8.zmx", 100.0, 97.1}),
    [](const testing::TestParamInfo<Datasheet>& info) {
      return std::string(info.param.file).substr(0, 6);
    });

}  // namespace
}  // namespace vm::test
