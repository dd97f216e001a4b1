// Spot diagrams and encircled-energy plots of the library's Cooke triplet for a person to look at:
// the pupil grid traced with the skew batch kernel as the spot trace traces it, the hits handed
// to the plots, the screen written as PNG and the printed copy as PDF and PNG pages under
// build/test-output/spot-plots.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cmath>

#include "app/program_db.h"
#include "app/read_out_boxes.h"
#include "imaging/draw_encircled_energy.h"
#include "imaging/draw_spot_diagram.h"
#include "imaging/imaging_state.h"
#include "optics/engine/skew_batch.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "optics/wavelength_color.h"
#include "optics/working_copy.h"
#include "platform/fonts.h"
#include "platform/vb.h"
#include "spot_plot_fixture.h"

namespace vm::test {
namespace {

using engine::SkewPass;
constexpr double kPi = 3.14159265358979323846;

class SpotPicturesTest : public SpotPlotTest {
 protected:
  void SetUp() override {
    w_.showStored("Cooke Triplet f/4 50mm");
    dir_ = outputDir() + "/spot-plots";
    QDir().mkpath(dir_);
  }

  // The plain trace the spot trace starts with: the paraxial plane, the pupil, the read-outs.
  void TraceAll() {
    optics::TraceRx(state_, RayCode::Paraxial, RayCode::ChiefBlue);
    ASSERT_FALSE(app::ReadOutBoxes(w_.form).TextD(23).text().isEmpty());
    ASSERT_FALSE(app::ReadOutBoxes(w_.form).TextD(1).text().isEmpty());
  }

  // One pass of the 2000-ray grid (half-size 25) at the object angle of the boxes, onto the
  // paraxial plane, and with three planes also the DLC and midpoint planes; the hits centred.
  void TracePass(SkewPass pass, int planes) {
    const auto copy = optics::CurrentWorkingCopy(state_);
    const auto& rows = optics::ExactRowsOf(state_, *copy);
    const auto& r = state_.trace.results();
    engine::SkewSystem sys;
    ASSERT_EQ(engine::PrepareSkewSystem(rows, pass, sys, r.axisTurn), engine::SkewSetup::Ok);

    const int N = 25;
    const double pupil = r.pupilDia;
    const double a = -Val(form_.TextObjectAngle.text()) * kPi / 180;
    std::vector<engine::SkewRay> grid;
    for (int k = -N; k <= N; ++k)
      for (int j = -N; j <= N; ++j) {
        const double x0 = pupil * k / (2.0 * N), y0 = pupil * j / (2.0 * N);
        if (pupil * pupil / 4 >= x0 * x0 + y0 * y0) grid.push_back({x0, y0, 0, -std::sin(a), 0, std::cos(a)});
      }
    engine::SkewBatch batch;
    batch.resize(grid.size());
    for (size_t i = 0; i < grid.size(); ++i) batch.set(i, grid[i]);
    engine::TraceSkewBatch(sys, batch);

    const double parax = state_.trace.ParaxImageZ(), M = Val(app::ReadOutBoxes(w_.form).TextD(1).text());
    const double z[3] = {parax, M + 0.25 * (parax - M), M + 0.625 * (parax - M)};
    hits_.reserve(imaging::GridPointsInPupil(N));
    hits_.startPass(planes);
    hits_.IncidentRays = static_cast<int16_t>(grid.size());
    for (size_t i = 0; i < batch.size(); ++i) {
      if (!batch.reached(i)) continue;
      double x[3], y[3];
      bool onPlanes = true;
      for (int p = 0; p < planes; ++p) onPlanes = onPlanes && engine::RayOnPlane(batch.ray(i), z[p], x[p], y[p]);
      if (onPlanes) hits_.add(x, y);
    }
    hits_.centre();
  }

  OleColor ListingColour(int column) { return optics::WavelengthRGB(static_cast<float>(Val(w_.listing(column).toString()))); }

  // The spot diagram as the spot trace draws it: blue, red and design light with Polychromatic.
  void SpotDiagram(bool polychromatic) {
    form_.MenuTraceSpotPoly.setChecked(polychromatic);
    const SkewPass passes[3] = {SkewPass::Blue, SkewPass::Red, SkewPass::Design};
    const OleColor colours[3] = {ListingColour(20), ListingColour(19), optics::WavelengthRGB(587.6f)};
    for (int p = polychromatic ? 0 : 2; p < 3; ++p) {
      TracePass(passes[p], 1);
      if (p == (polychromatic ? 0 : 2)) imaging::DrawSpotDiagram(state_, form_, "Parax", hits_);
      imaging::PlotSpotHits(state_, form_, hits_, polychromatic ? colours[p] : QBColor(15));
    }
  }

  void EncircledEnergy() {
    state_.imaging.SpotFocus = "Parax";
    TracePass(SkewPass::Design, 3);
    imaging::DrawEncircledEnergy(state_, form_, hits_, 5, hits_.IncidentRays);
  }

  void SaveScreen(const QString& name) {
    const QString path = dir_ + "/" + name + ".png";
    QFile::remove(path);
    ASSERT_TRUE(plot_.image().save(path));
  }

  // A copy printed through `draw` into <name>.pdf, and its page as <name>-1.png.
  void Print(const QString& name, int16_t orientation, const std::function<void()>& draw) {
    Printer& page = StartPrinting(orientation);
    page.setFontName(installedFontFamily(app::DLookup(state_, "FontName", "Program Defaults", "", "").toString()));
    page.setFontSize(app::NzNum(app::DLookup(state_, "FontSize", "Program Defaults", "", 0)));
    for (const QString& old : QDir(dir_).entryList({name + "*"})) QFile::remove(dir_ + "/" + old);
    page.setOutputFile(dir_ + "/" + name + ".pdf");
    draw();
    page.EndDoc();
    state_.trace.Printing = 0;
    ASSERT_EQ(page.documents().size(), 1);
    if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return;
    QProcess p;
    p.start("pdftoppm", {"-r", "100", "-png", dir_ + "/" + name + ".pdf", dir_ + "/" + name});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
  }

  QString dir_;
};

TEST_F(SpotPicturesTest, CookeTripletOnAxis) {
  form_.TextObjectAngle.setText("0");
  form_.MenuTraceSpotAiry.setChecked(true);
  TraceAll();
  SpotDiagram(true);
  // On the axis no ray of the grid is vignetted.
  EXPECT_EQ(hits_.IncidentRays, 1961);
  EXPECT_EQ(hits_.SpotCount, 1961);
  SaveScreen("cooke-triplet-spot-axis-polychromatic");

  plot_.clearDrawn();
  EncircledEnergy();
  // Every ray reached all three planes: each curve ends at 100 %, at the frame's right side.
  std::vector<DrawnItem> red;
  for (const DrawnItem& it : Of(plot_, DrawnItem::Kind::Line))
    if (it.colour == RGB(255, 0, 0)) red.push_back(it);
  ASSERT_EQ(red.size(), 100u);
  EXPECT_FLOAT_EQ(static_cast<float>(red.back().y2), 100.0f);
  SaveScreen("cooke-triplet-encircled-energy-axis");
  Print("cooke-triplet-encircled-energy-axis-print", vbPRORLandscape, [this] { EncircledEnergy(); });
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(SpotPicturesTest, CookeTripletAtTwentyDegrees) {
  form_.MenuTraceSpotAiry.setChecked(true);
  TraceAll();
  SpotDiagram(true);
  EXPECT_GT(hits_.SpotCount, 0);
  EXPECT_LT(hits_.SpotCount, hits_.IncidentRays);  // the edge of the field is vignetted
  SaveScreen("cooke-triplet-spot-20deg-polychromatic");
  Print("cooke-triplet-spot-20deg-print", vbPRORPortrait, [this] { SpotDiagram(true); });

  plot_.clearDrawn();
  EncircledEnergy();
  SaveScreen("cooke-triplet-encircled-energy-20deg");
  EXPECT_TRUE(state_.skippedSteps.empty());
}

}  // namespace
}  // namespace vm::test
