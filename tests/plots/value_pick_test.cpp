// A click on the XY plot sets the swept parameter: the rows written with their coupled values,
// the focal-length restore, the object distance, the medium picker, the refusals and the plots
// that take no pick. Expected focal lengths come from the thick-lens formula
// 1/f = (n - 1) (1/R1 - 1/R2 + (n - 1) t / (n R1 R2)) (Smith, Modern Optical Engineering, 2.4).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "display/axial_oblique.h"
#include "display/drawing_state.h"
#include "plots/plot_fixture.h"
#include "plots/value_pick.h"
#include "platform/vb.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

// N-BK7 at 587.6 nm (Schott data sheet): the program takes the catalogue's index of the medium.
constexpr double kN = 1.5168, kT = 5;

double ThickLensF(double r1, double r2) {
  return 1 / ((kN - 1) * (1 / r1 - 1 / r2 + (kN - 1) * kT / (kN * r1 * r2)));
}

// A biconvex singlet R 50 / -50 of N-BK7, 5 thick, 20 mm pupil; the front surface may be
// a General asphere.
PrescriptionBuilder Singlet(const QString& frontType = QStringLiteral("Sphere"), double b = 0, double c = 0,
                            double d = 0) {
  SurfaceSpec front = Spherical(QStringLiteral("N-BK7"), 25, 50, 0);
  front.type = frontType;
  front.b = b;
  front.c = c;
  front.d = d;
  front.indices = RowIndices{kN, kN, kN};
  SurfaceSpec back = Spherical(QStringLiteral("AIR"), 25, -50, kT);
  back.indices = RowIndices{1, 1, 1};
  PrescriptionBuilder rx(QStringLiteral("Singlet"));
  rx.dia1(20).objectAtInfinity(2).surface(front).surface(back);
  return rx;
}

struct PickWindow : MainWindow {
  explicit PickWindow(const PrescriptionBuilder& rx) {
    state.app.printer = std::make_unique<Printer>();
    show(rx);
    form.MenuTrace_Click();
    display::AxialObliqueTrace(state, form);
    dialogs.clear();
  }
  // Surface s current, the X item and 10 %, Plot with the given answers to its questions.
  void plot(const QString& s, void (MainForm::*x)(), std::initializer_list<int16_t> answers = {},
            void (MainForm::*range)() = &MainForm::MenuPlotRange10_Click) {
    catalogue::SetCurrentSurface(form, s.toInt());
    form.MenuPlot_Click();
    (form.*x)();
    (form.*range)();
    for (int16_t a : answers) dialogs.queueMsgBox(a);
    form.MenuPlotPlot_Click();
    dialogs.clear();
  }
  void click(float x, int16_t button = 1) { form.Plot_MouseUp(button, 0, x, 0); }
  double field(int surf, const QString& name) {
    return state.app.ProgramDb->scalar("SELECT [" + name + "] FROM [Rx Detail Temp] WHERE Surf = ?", {surf}).toDouble();
  }
  QString text(int surf, const QString& name) {
    return state.app.ProgramDb->scalar("SELECT [" + name + "] FROM [Rx Detail Temp] WHERE Surf = ?", {surf}).toString();
  }
  double focal() { return Val(form.TextD(5).text()); }
};

TEST(ValuePick, ARadiusPickWritesTheRadiusAndTheSurfaceThatKeepsTheElementCurvature) {
  PickWindow w(Singlet());
  ASSERT_NEAR(w.focal(), ThickLensF(50, -50), 1e-3);
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbYes});  // constant element curvature
  ASSERT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
  w.state.catalogue.LibInsertAfter = 2;
  w.dialogs.queueMsgBox(vbYes);  // reset R(1)
  w.dialogs.queueMsgBox(vbNo);   // no focal-length restore
  w.click(52.5f);
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{"Reset Radius R(1) = 52.500 ?",
                         "The original system focal length may have changed. Would you like to restore it?"}));
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 52.5);
  // c1 - c2 stays 1/50 + 1/50.
  const double r2 = 1 / (1 / 52.5 - 0.04);
  EXPECT_NEAR(w.field(2, "R_of_C"), r2, std::fabs(r2) * 1e-6);
  EXPECT_EQ(w.text(2, "Type"), "Sphere");
  // The trace after the pick ran on the rows written.
  EXPECT_NEAR(w.focal(), ThickLensF(52.5, r2), 1e-3);
  EXPECT_EQ(w.state.catalogue.LibInsertAfter, 0);
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
  EXPECT_TRUE(w.form.MenuFileSave.enabled());
  EXPECT_TRUE(w.form.MenuPlotYScale.checked());
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST(ValuePick, TheFocalLengthRestoreScalesEveryRowButTheDiameters) {
  const double b = 2e-7, c = 3e-11, d = 4e-15;
  PickWindow w(Singlet("General", b, c, d));
  const double f0 = ThickLensF(50, -50);
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  w.dialogs.queueMsgBox(vbYes);  // reset R(1)
  w.dialogs.queueMsgBox(vbYes);  // restore the focal length
  w.click(47.25f);
  // k = |F0 / F1| from the focal-length read-outs, which show about seven digits.
  const double k = f0 / ThickLensF(47.25, -50);
  const double tol = 1e-5;
  EXPECT_NEAR(w.field(1, "R_of_C"), 47.25 * k, 47.25 * tol);
  EXPECT_NEAR(w.field(2, "R_of_C"), -50 * k, 50 * tol);
  EXPECT_NEAR(w.field(2, "XDist"), kT * k, kT * tol);
  EXPECT_NEAR(w.field(1, "BVal"), b / std::pow(k, 3), b * 3 * tol);
  EXPECT_NEAR(w.field(1, "CVal"), c / std::pow(k, 5), c * 5 * tol);
  EXPECT_NEAR(w.field(1, "DVal"), d / std::pow(k, 7), d * 7 * tol);
  EXPECT_DOUBLE_EQ(w.field(1, "Diameter"), 25);
  EXPECT_DOUBLE_EQ(w.field(2, "Diameter"), 25);
  // Traced again: the former focal length.
  EXPECT_NEAR(w.focal(), f0, 1e-3);
  EXPECT_EQ(w.dialogs.messages().size(), 2);
}

TEST(ValuePick, ABValueOfAGeneralSurfaceIsWrittenAtThePlotsPrecision) {
  PickWindow w(Singlet("General", 1e-6));
  w.plot("1", &MainForm::MenuPlotXB_Click);
  ASSERT_EQ(w.form.XAxisLabel.text(), "B-Value(1)");
  ASSERT_LT(w.state.drawing.PlotXLo, 1.0345e-6f);
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueMsgBox(vbNo);
  w.click(1.0345e-6f);
  ASSERT_FALSE(w.dialogs.messages().isEmpty());
  EXPECT_EQ(w.dialogs.messages()[0], "Reset B-Value(1) = 1.0345E-06 ?");
  EXPECT_NEAR(w.field(1, "BVal"), 1.0345e-6, 1e-13);
  EXPECT_EQ(w.text(1, "Type"), "General");
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 50);
}

TEST(ValuePick, AnAfocalDesignGetsNoRestoreOfferAndIsTracedAgain) {
  PickWindow w(Singlet());
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  test::ShowReadOut(w.state, ReadOut::FocalLength, "INF");  // the read-out of an afocal design
  w.dialogs.queueMsgBox(vbYes);
  w.click(52.5f);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Reset Radius R(1) = 52.500 ?"});
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 52.5);
  EXPECT_NEAR(w.focal(), ThickLensF(52.5, -50), 1e-3);
}

TEST(ValuePick, AFocalLengthThatChangesSignIsNotedAndNotRestored) {
  PickWindow w(Singlet());
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  w.state.drawing.PlotXLo = -60;  // a range typed by the user
  w.dialogs.queueMsgBox(vbYes);
  w.click(-40);
  // The diverging lens sends its marginal ray past the back surface's rim: the traces say so
  // between the question and the note.
  const QStringList m = w.dialogs.messages();
  ASSERT_FALSE(m.isEmpty());
  EXPECT_EQ(m.first(), "Reset Radius R(1) = -40.000 ?");
  EXPECT_EQ(m.count("Note that resetting Radius R(1)has resulted in a sign change in the system focal length."), 1);
  EXPECT_FALSE(m.join("|").contains("restore"));
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), -40);
  EXPECT_LT(w.focal(), 0);
}

TEST(ValuePick, EccentricityTypes) {
  const std::pair<double, std::optional<SurfaceType>> cases[] = {{0.5, SurfaceType::Ellipse},
                                                                   {1, SurfaceType::Parabola},
                                                                   {2, SurfaceType::Hyperbola},
                                                                   {0, SurfaceType::Sphere},
                                                                   {-0.1, std::nullopt}};
  for (const auto& [ecc, type] : cases) EXPECT_EQ(plots::EccentricityType(ecc), type) << ecc;
}

TEST(ValuePick, ANegativeEccentricityIsRefusedAndNothingIsWritten) {
  PrescriptionBuilder rx = Singlet("Ellipse");
  SurfaceSpec front = rx.surfaces()[0];
  front.ecc = 0.5;
  PrescriptionBuilder ellipse(QStringLiteral("Ellipse"));
  ellipse.dia1(20).objectAtInfinity(2).surface(front).surface(rx.surfaces()[1]);
  PickWindow w(ellipse);
  w.plot("1", &MainForm::MenuPlotXEcc_Click);
  ASSERT_EQ(w.form.XAxisLabel.text(), "Eccentricity(1)");
  w.state.drawing.PlotXLo = -1;  // a range typed by the user
  w.state.catalogue.LibInsertAfter = 2;
  w.dialogs.queueMsgBox(vbYes);
  w.click(-0.1f);
  EXPECT_EQ(w.dialogs.messages(), (QStringList{"Reset Eccentricity(1) = -0.100 ?", "The selected value is not admissible."}));
  EXPECT_DOUBLE_EQ(w.field(1, "Ecc"), 0.5);
  EXPECT_EQ(w.text(1, "Type"), "Ellipse");
  EXPECT_EQ(w.state.catalogue.LibInsertAfter, 2);
  // 1 makes it a parabola.
  w.dialogs.clear();
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueMsgBox(vbNo);
  w.state.drawing.PlotXHi = 2;
  w.click(1);
  EXPECT_DOUBLE_EQ(w.field(1, "Ecc"), 1);
  EXPECT_EQ(w.text(1, "Type"), "Parabola");
}

// A plot whose upper X limit no Single holds (typed as 1E39 before the limit boxes refused it):
// a click at its end has no value to write; nothing is asked and nothing written. It used to
// write the pointer's text read as a number, 0, as the radius.
TEST(ValuePick, APointerBeyondASingleWritesNothing) {
  PickWindow w(Singlet());
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  ASSERT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
  w.state.drawing.PlotXHi = std::numeric_limits<float>::infinity();
  w.click(std::numeric_limits<float>::infinity());
  EXPECT_EQ(w.dialogs.messages(), QStringList{"The selected value is not admissible."});
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 50);
  EXPECT_DOUBLE_EQ(w.field(2, "R_of_C"), -50);
  w.dialogs.clear();
}

TEST(ValuePick, APickWhoseCoupledRowFailsWritesNothing) {
  PickWindow w(Singlet());
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  // The double pass would write surface 3, which this prescription lacks.
  w.state.trace.HoldEqualSurfaces = -1;
  w.state.catalogue.LibInsertAfter = 2;
  w.dialogs.queueMsgBox(vbYes);
  w.click(52.5f);
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{"Reset Radius R(1) = 52.500 ?", "An unspecified data access error has occurred!"}));
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 50);
  EXPECT_EQ(w.state.catalogue.LibInsertAfter, 2);
}

TEST(ValuePick, OnlyALeftClickWithinTheXRangeOfTheSweepPlotShownPicks) {
  PickWindow w(Singlet());
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  const float lo = w.state.drawing.PlotXLo, hi = w.state.drawing.PlotXHi;
  w.state.catalogue.LibInsertAfter = 2;
  w.click(52.5f, 2);             // right button
  w.click(lo - 0.001f);          // left of the range
  w.click(hi + 0.001f);          // right of it
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  EXPECT_EQ(w.state.catalogue.LibInsertAfter, 2);
  EXPECT_EQ(w.form.LabelXVal.caption(), "X-Val");
  // The encircled-energy plot on the same picture: the click gives up the insertion only.
  display::ScreenState& screen = w.state.drawing.Screen;
  screen.yCaption.clear();  // its Y caption, as its drawing writes it
  screen.yCaption.write(display::ScreenShows::EncircledEnergy);
  w.click(52.5f);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  EXPECT_EQ(w.state.catalogue.LibInsertAfter, 0);
  // A pupil plot: no pick either.
  w.form.MenuPlotHTanU_Click();
  w.click((w.state.drawing.PlotXLo + w.state.drawing.PlotXHi) / 2);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 50);
}

// A Plot that stops before its sweep (no X item ticked on the new current surface) has already
// taken that surface as the one to sweep; the plot still shown belongs to the earlier surface,
// and a click on it writes nothing into either.
TEST(ValuePick, ThePlotOfAnEarlierSurfaceTakesNoPickAfterAPlotThatStoppedShort) {
  PrescriptionBuilder rx(QStringLiteral("Plano"));
  SurfaceSpec front = Spherical(QStringLiteral("N-BK7"), 25, 50, 0);
  front.indices = RowIndices{kN, kN, kN};
  SurfaceSpec back = Plane(QStringLiteral("Flat"), QStringLiteral("AIR"), 25, kT);
  back.indices = RowIndices{1, 1, 1};
  rx.dia1(20).objectAtInfinity(2).surface(front).surface(back);
  PickWindow w(rx);
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  ASSERT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
  // Surface 2 is flat: its R item is unticked, and no other X item is ticked.
  catalogue::SetCurrentSurface(w.form, 2);
  w.form.MenuPlot_Click();
  ASSERT_FALSE(w.form.MenuPlotXR.checked());
  w.form.MenuPlotPlot_Click();
  ASSERT_EQ(w.dialogs.messages(), QStringList{"You Must Select an X-Axis Parameter to Plot!"});
  ASSERT_EQ(w.form.XAxisLabel.text(), "Radius R(1)");
  w.dialogs.clear();
  w.dialogs.queueMsgBox(vbYes);
  w.click(52.5f);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 50);
  EXPECT_DOUBLE_EQ(w.field(2, "R_of_C"), 0);
  // A new Plot of the surface shown takes picks again.
  w.dialogs.clear();
  w.plot("1", &MainForm::MenuPlotXR_Click, {vbNo});
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueMsgBox(vbNo);
  w.click(52.5f);
  EXPECT_EQ(w.dialogs.messages().value(0), "Reset Radius R(1) = 52.500 ?");
  EXPECT_DOUBLE_EQ(w.field(1, "R_of_C"), 52.5);
}

TEST(ValuePick, AnObjectDistancePickSetsTheObjectBoxAndTracesAgain) {
  PrescriptionBuilder rx = Singlet();
  rx.object(-200, 3);
  PickWindow w(rx);
  w.dialogs.queueInputBox("-300 , -150");
  w.plot("1", &MainForm::MenuPlotXObject_Click);
  ASSERT_EQ(w.form.XAxisLabel.text(), "Object Distance");
  w.dialogs.queueMsgBox(vbYes);
  w.click(-250.5f);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Reset Object Distance for this Rx to -250.500 ?"});
  EXPECT_EQ(w.form.TextObjectDistance.text(), "-250.500");
  EXPECT_TRUE(w.form.MenuFileSave.enabled());
  // Traced at the new distance: the paraxial image by a y-nu trace of the two surfaces.
  double y = 1, nu = 1 / 250.5;
  nu -= y * (kN - 1) / 50;
  y += kT * nu / kN;
  nu -= y * (1 - kN) / -50;
  const double image = -y / nu;
  EXPECT_NEAR(Val(w.form.TextD(0).text()), image, 1e-3);
}

TEST(ValuePick, AnIndexPickOpensTheGlassCatalogueForTheSweptSurface) {
  PickWindow w(Singlet());
  w.dialogs.queueInputBox("1.45 , 1.75");
  w.plot("1", &MainForm::MenuPlotXIndex_Click);
  ASSERT_EQ(w.form.XAxisLabel.text(), "Index(1)");
  w.dialogs.queueMsgBox(vbYes);
  w.click(1.62f);
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Do you wish to pick a medium with Index = 1.620 for 587.6 nm?"});
  catalogue::FrmGlassCatalog& cat = catalogue::GlassCatalogWindow(w.state);
  ASSERT_TRUE(cat.visible());
  EXPECT_EQ(w.state.catalogue.PickGlassByIndex, -1);
  forms::DataGrid& glasses = cat.DBGridDataGlass;
  int row = -1;
  for (int r = 0; r < glasses.rowCount(); ++r)
    if (glasses.cellValue(r, 0).toString() == "SF11") row = r;
  ASSERT_GE(row, 0);
  glasses.setRow(row);
  cat.cmdClose.press();
  EXPECT_EQ(w.text(1, "Medium"), "SF11");
  EXPECT_EQ(w.state.catalogue.RxModified, -1);
}

}  // namespace
}  // namespace vm::test
