// The surface grid on the main window's model: what the user types and where the cursor goes,
// the checks on leaving a cell with their exact messages, the marking of the prescription as
// modified and the redraw when the current surface changes.
#include <gtest/gtest.h>

#include <cmath>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "display/display_modes.h"
#include "display/drawing_state.h"
#include "display/surface_drawing.h"
#include "editing/editing_state.h"
#include "support/main_window.h"
#include "support/qt_print.h"

namespace vm {
namespace {

// The surface grid's columns where the tests put the cursor.
constexpr int kType = app::GridPosition(SurfaceField::Type),
              kMedium = app::GridPosition(SurfaceField::Medium), kDiameter = app::GridPosition(SurfaceField::Diameter),
              kDistance = app::GridPosition(SurfaceField::XDist), kRc = app::GridPosition(SurfaceField::RofC),
              kEcc = app::GridPosition(SurfaceField::Ecc), kTilt = app::GridPosition(SurfaceField::mAxis);
using test::Plane;
using test::PrescriptionBuilder;
using test::Spherical;
using test::SurfaceSpec;

SurfaceSpec Typed(const QString& type, double ecc, double tilt = 0) {
  SurfaceSpec s = Spherical("AIR", 25, -200, 5);
  s.type = type;
  s.ecc = ecc;
  s.tilt = tilt;
  return s;
}

class SurfaceGrid : public ::testing::Test {
 protected:
  // Surface 1 glass, 2 and 3 of the given kinds, 4 a flat.
  void show(const SurfaceSpec& second, const SurfaceSpec& third = Plane("Iris", "AIR", 20, 10)) {
    w_.show(PrescriptionBuilder("Grid")
                .sFactor(3.0)
                .surface(Spherical("N-BK7", 25, 50, 0))
                .surface(second)
                .surface(third)
                .surface(Plane("Flat", "AIR", 20, 10)));
    catalogue::SetCurrentSurface(form_, 1);
    form_.MenuFileSave.setEnabled(false);  // the boxes were filled from code
  }
  Value cell(int row, int col) const { return form_.GridDetail.cellValue(row, col); }
  // The user clicks a cell, types, and leaves the cell for (row, next).
  void typeInto(int row, int col, const QString& text, int nextCol) {
    grid_.userMove(row, col);
    grid_.userEdit(text);
    grid_.userMove(row, nextCol);
  }
  Value stored(int surf, const char* field) {
    return state_.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(field),
                                        {surf});
  }

  test::MainWindow w_;
  AppState& state_ = w_.state;
  ScriptedDialogs& dialogs_ = w_.dialogs;
  MainForm& form_ = w_.form;
  forms::DataGrid& grid_ = w_.form.GridDetail;
};

TEST_F(SurfaceGrid, SOnAnEllipseWritesSphereMovesToMediumAndClearsEcc) {
  show(Typed("Ellipse", 0.4));
  grid_.userMove(1, kType);
  grid_.userEdit("s");
  EXPECT_EQ(cell(1, kType).toString(), "Sphere");
  EXPECT_EQ(grid_.col(), kMedium);
  EXPECT_EQ(grid_.row(), 1);
  EXPECT_FALSE(grid_.editing());
  EXPECT_EQ(stored(2, "Ecc").number(), 0);
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_TRUE(dialogs_.calls().empty()) << dialogs_.messages().join("|").toStdString();

  // X enters no type but still moves on.
  grid_.userMove(1, kType);
  grid_.userEdit("x");
  EXPECT_EQ(cell(1, kType).toString(), "Sphere");
  EXPECT_EQ(grid_.col(), kMedium);
}

struct LeaveTypeCase {
  const char* type;
  double ecc;
  double wantEcc;
  double wantRc;
};

class LeavingTheTypeCell : public SurfaceGrid, public ::testing::WithParamInterface<LeaveTypeCase> {};

TEST_P(LeavingTheTypeCell, WritesTheEccentricityTheTypeAdmits) {
  const LeaveTypeCase& c = GetParam();
  show(Typed(c.type, c.ecc));
  grid_.userMove(1, kType);
  grid_.userMove(1, kMedium);
  EXPECT_DOUBLE_EQ(stored(2, "Ecc").number(), c.wantEcc);
  EXPECT_DOUBLE_EQ(stored(2, "R_of_C").number(), c.wantRc);
  // Save is enabled when the check corrected a value; a type left as it was leaves nothing to save.
  const bool corrected = c.wantEcc != c.ecc || c.wantRc != -200;
  EXPECT_EQ(form_.MenuFileSave.enabled(), corrected);
  EXPECT_TRUE(dialogs_.calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Types, LeavingTheTypeCell,
                         ::testing::Values(LeaveTypeCase{"Ellipse", 0, 1, -200}, LeaveTypeCase{"Ellipse", 1.2, 1, -200},
                                           LeaveTypeCase{"Ellipse", 0.3, 0.3, -200},
                                           LeaveTypeCase{"Hyperbola", 0.5, 1, -200},
                                           LeaveTypeCase{"Hyperbola", 1.5, 1.5, -200},
                                           LeaveTypeCase{"Sphere", 0.4, 0, -200}, LeaveTypeCase{"Flat", 0.4, 0, 0},
                                           LeaveTypeCase{"Parabola", 0.2, 1, -200}));

TEST_F(SurfaceGrid, ANewRowAsksForAType) {
  show(Typed("New", 0));
  grid_.userMove(1, kType);
  grid_.userMove(1, kMedium);
  EXPECT_EQ(dialogs_.messages(), QStringList{"Select a Surface Type: S,F,I,E,P,H,G"});
  EXPECT_EQ(grid_.col(), kType);
  EXPECT_FALSE(form_.MenuFileSave.enabled());
}

TEST_F(SurfaceGrid, AFractionTypedForRcIsStoredAsItsValue) {
  show(Typed("Sphere", 0));
  typeInto(1, kRc, "1/4", kEcc);
  EXPECT_DOUBLE_EQ(stored(2, "R_of_C").number(), 0.25);
  EXPECT_TRUE(dialogs_.calls().empty());
  // 3/0 divides by nothing: refused, the stored radius stays.
  typeInto(1, kRc, "3/0", kEcc);
  EXPECT_EQ(dialogs_.messages(), QStringList{"Please enter a number for Rc."});
  EXPECT_DOUBLE_EQ(stored(2, "R_of_C").number(), 0.25);
}

TEST_F(SurfaceGrid, TiltChecks) {
  show(Typed("Sphere", 0), Plane("Flat", "AIR", 20, 10));
  // Surface 3: beyond 89 degrees is refused before it is stored; the old tilt stays and the
  // cursor stays in the cell.
  typeInto(2, kTilt, "90", 10);
  EXPECT_EQ(dialogs_.messages(), QStringList{"Tilt Angle cannot exceed +/- 89 Degrees."});
  EXPECT_EQ(stored(3, "mAxis").number(), 0);
  EXPECT_EQ(grid_.row(), 2);
  EXPECT_EQ(grid_.col(), kTilt);
  // The cell holds its old tilt: leaving it says nothing more; a tilt within the limit passes.
  grid_.userMove(2, 10);
  EXPECT_EQ(dialogs_.messages().size(), 1);
  typeInto(2, kTilt, "45", 10);
  EXPECT_EQ(stored(3, "mAxis").number(), 45);
  EXPECT_EQ(dialogs_.messages().size(), 1);
  dialogs_.clear();
  // Surface 1: any tilt is refused; its tilt stays 0.
  const QString refusal =
      "Velmora does not permit a non-zero tilt angle for Surface 1.\r\n\r\n"
      "Change the Surface Type for Surface 1 to 'Iris' with Tilt = 0 and make Surface 2 your first tilted surface.";
  typeInto(0, kTilt, "5", 10);
  EXPECT_EQ(dialogs_.messages(), QStringList{refusal});
  EXPECT_EQ(stored(1, "mAxis").number(), 0);
  EXPECT_EQ(grid_.row(), 0);
  EXPECT_EQ(grid_.col(), kTilt);
  // Also when the cursor left it for another row: the cell left is judged and the cursor returns.
  grid_.userEdit("5");
  grid_.userMove(3, kTilt);
  EXPECT_EQ(dialogs_.messages(), (QStringList{refusal, refusal}));
  EXPECT_EQ(stored(1, "mAxis").number(), 0);
  EXPECT_EQ(grid_.row(), 0);
  EXPECT_EQ(grid_.col(), kTilt);
  EXPECT_EQ(form_.TextSurf.text(), "1");
}

TEST_F(SurfaceGrid, EmptyMediumZeroDiameterAndNegativeEccAreRefused) {
  SurfaceSpec blank = Typed("Sphere", 0);
  blank.medium = "";
  blank.diameter = 0;
  show(blank);
  grid_.userMove(1, kMedium);
  grid_.userMove(1, kDiameter);
  EXPECT_EQ(dialogs_.lastPrompt(),
            "Key-in a Medium Name or Double-click in this field to select a medium from the glass catalog.");
  EXPECT_EQ(grid_.col(), kMedium);
  dialogs_.clear();
  typeInto(1, kMedium, "air", kDiameter);
  EXPECT_TRUE(dialogs_.calls().empty());
  grid_.userMove(1, kDistance);
  EXPECT_EQ(dialogs_.messages(), QStringList{"You must enter a diameter for this surface!"});
  EXPECT_EQ(grid_.col(), kDiameter);
  dialogs_.clear();
  typeInto(1, kDiameter, "12", kDistance);
  typeInto(1, kEcc, "-0.5", 8);
  EXPECT_EQ(dialogs_.messages(), QStringList{"Select value for eccentricity by Surface Type as follows:\r\n\r\n"
                                             "Sphere, Flat or Iris: e = 0\r\nEllipse: 0 < e < 1\r\n"
                                             "Hyperbola: e > 1\r\nParabola or General: e = 1"});
  EXPECT_EQ(stored(2, "Ecc").number(), 0);  // refused before it is stored
  EXPECT_EQ(grid_.col(), kEcc);
}

TEST_F(SurfaceGrid, ANewRowPassesMediumAndDiameter) {
  SurfaceSpec blank = Typed("New", 0);
  blank.medium = "";
  blank.diameter = 0;
  show(blank);
  grid_.userMove(1, kMedium);
  grid_.userMove(1, kDiameter);
  grid_.userMove(1, kDistance);
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(SurfaceGrid, KeysRefusedInDistanceOfSurface1AndInRcOfAFlat) {
  show(Typed("Sphere", 0), Plane("Flat", "AIR", 20, 10));
  grid_.userMove(0, kDistance);
  grid_.userEdit("7");
  EXPECT_EQ(dialogs_.messages(), QStringList{"Distance field for Surface 1 is always zero!\r\n\r\nThis field is used "
                                             "to specify the distance to the current surface from the previous surface."});
  EXPECT_EQ(grid_.col(), kRc);
  EXPECT_EQ(cell(0, kDistance).number(), 0);
  dialogs_.clear();
  grid_.userMove(2, kRc);
  grid_.userEdit("3");
  EXPECT_EQ(dialogs_.messages(), QStringList{"Leave Rc = 0 for Flats and Iris!"});
  EXPECT_EQ(grid_.col(), kEcc);
  EXPECT_EQ(stored(3, "R_of_C").number(), 0);
  // Elsewhere a distance is typed as usual.
  dialogs_.clear();
  typeInto(1, kDistance, "7.5", kRc);
  EXPECT_EQ(stored(2, "XDist").number(), 7.5);
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(SurfaceGrid, TypingIsUpperCase) {
  show(Typed("Sphere", 0));
  typeInto(1, kMedium, "n-bk7", kDiameter);
  EXPECT_EQ(stored(2, "Medium").toString(), "N-BK7");
  // The new medium's index is in place for the next drawing (N-BK7 nd 1.51680, Schott data
  // sheet), and the cursor stays where it went.
  grid_.userMove(2, kDiameter);
  EXPECT_NEAR(stored(2, "N").number(), 1.51680, 1e-6);
  EXPECT_EQ(grid_.row(), 2);
  EXPECT_EQ(grid_.col(), kDiameter);
}

TEST_F(SurfaceGrid, DoubleClicksCycleTheType) {
  show(Typed("Sphere", 0.5));
  grid_.userMove(1, kType);
  QStringList seen;
  for (int k = 0; k < 7; ++k) {
    grid_.DblClick.raise();
    seen << cell(1, kType).toString();
  }
  EXPECT_EQ(seen, (QStringList{"Flat", "Iris", "Ellipse", "Parabola", "Hyperbola", "General", "Sphere"}));
  EXPECT_EQ(stored(2, "R_of_C").number(), 0);
  EXPECT_EQ(stored(2, "Ecc").number(), 0);
  // Elsewhere a double-click does nothing.
  grid_.userMove(1, kDistance);
  grid_.DblClick.raise();
  EXPECT_TRUE(dialogs_.calls().empty());
}

TEST_F(SurfaceGrid, AnEditMarksThePrescriptionModified) {
  show(Typed("Sphere", 0));
  form_.MenuPlot.setEnabled(true);
  grid_.userMove(1, kDiameter);
  grid_.userEdit("3");
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
  EXPECT_TRUE(form_.MenuEditUndo.enabled());
  EXPECT_FALSE(form_.MenuPlot.enabled());
}

TEST_F(SurfaceGrid, Surface1DiameterOnTheTraceDisplayIsRefused) {
  show(Typed("Sphere", 0));
  display::SetPlotMode(form_, display::PlotMode::TraceDisplay);
  const double dia1 = w_.listing(4).number();
  grid_.userMove(0, kDiameter);
  grid_.userEdit("9");
  EXPECT_EQ(dialogs_.messages(), QStringList{"Surface 1 Diameter can be changed only in vlView"});
  EXPECT_EQ(stored(1, "Diameter").number(), dia1);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  EXPECT_FALSE(form_.MenuFileSave.enabled());
  // In vlView the same change is an edit.
  display::SetPlotMode(form_, display::PlotMode::LensView);
  dialogs_.clear();
  grid_.userEdit("9");
  EXPECT_TRUE(dialogs_.calls().empty());
  EXPECT_EQ(state_.catalogue.RxModified, -1);
  EXPECT_TRUE(form_.MenuFileSave.enabled());
}

// The grey marker lines of the current surface, by their mean x.
double markerX(const Canvas& plot) {
  double sum = 0;
  int n = 0;
  for (const DrawnItem& it : plot.drawn()) {
    if (it.kind != DrawnItem::Kind::Line || it.colour != display::kGrey || it.style != 0) continue;
    sum += it.x1 + it.x2;
    n += 2;
  }
  return n ? sum / n : std::nan("");
}

TEST_F(SurfaceGrid, AnotherRowIsTheCurrentSurfaceAndCarriesTheMarker) {
  show(Typed("Sphere", 0));
  grid_.userMove(0, kDiameter);
  grid_.userMove(2, kDiameter);
  EXPECT_EQ(form_.TextSurf.text(), "3");
  EXPECT_NEAR(markerX(w_.plot), state_.drawing.VertexX[3], 0.5);
  grid_.userMove(1, kDiameter);
  EXPECT_EQ(form_.TextSurf.text(), "2");
  EXPECT_NEAR(markerX(w_.plot), state_.drawing.VertexX[2], 0.5);
  EXPECT_EQ(state_.catalogue.RxModified, 0);  // looking is no change
  // Moving between the columns of a row draws nothing.
  const size_t drawn = w_.plot.drawn().size();
  w_.plot.Line(0, 0, 1, 1, vbRed);
  grid_.userMove(1, kRc);
  EXPECT_EQ(w_.plot.drawn().size(), drawn + 1);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(SurfaceGrid, AfterAnEditTheRowChangeMarksModifiedUnlessAnInsertAsksToSkipIt) {
  show(Typed("Sphere", 0));
  form_.MenuTrace.setEnabled(false);  // a change of the working copy disabled it
  state_.drawing.SkipRowRedraw = -1;
  grid_.userMove(2, kDiameter);
  EXPECT_EQ(state_.drawing.SkipRowRedraw, 0);
  EXPECT_EQ(state_.catalogue.RxModified, 0);
  grid_.userMove(1, kDiameter);
  EXPECT_EQ(form_.TextSurf.text(), "2");
  EXPECT_EQ(state_.catalogue.RxModified, -1);
}

struct ExpandCase {
  app::LayoutSize size;
  int surfaces;
  bool newRx;
  double gridHeight, listTop, listHeight;  // twips, from the presets' row heights and offsets
};

class ExpandButton : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandButton, SizesTheGridAndTheListFromThePreset) {
  const ExpandCase& c = GetParam();
  test::MainWindow w(c.size);
  PrescriptionBuilder rx("Rows");
  for (int k = 0; k < c.surfaces; ++k) rx.surface(Spherical("AIR", 10, 0, k == 0 ? 0 : 1));
  w.show(rx);
  w.state.catalogue.NewRxMode = c.newRx ? -1 : 0;
  w.state.editing.MoveTrainSurf = 3;
  catalogue::SetGridExpanded(w.form, false);
  w.form.CommandExpand_Click();
  EXPECT_EQ(w.form.CommandExpand.caption(), "-");
  EXPECT_NEAR(w.form.GridDetail.height(), c.gridHeight, 0.01);
  EXPECT_NEAR(w.form.GridListing.top(), c.listTop, 0.01);
  EXPECT_NEAR(w.form.GridListing.height(), c.listHeight, 0.01);
  EXPECT_EQ(w.form.MenuEdit.enabled(), !c.newRx);
  w.form.CommandExpand_Click();
  EXPECT_EQ(w.form.CommandExpand.caption(), "+");
  EXPECT_NEAR(w.form.GridListing.top(), c.listTop - c.gridHeight, 0.01);
  EXPECT_EQ(w.state.editing.MoveTrainSurf, 0);
}

// Grid: (1 + rows) x row height; list top: offset + grid; list height: preset height - grid.
// Small 5 rows of 240.675, offset 4800, list 3125; Medium and Medium Wide 6 of 284, 6120, 4020;
// Large 8 of 285, 7035, 5145 (the lists reach the read-outs' last row: 9810 + 330 - 6120 and
// 11850 + 330 - 7035). A new prescription shows 3 rows.
INSTANTIATE_TEST_SUITE_P(
    Presets, ExpandButton,
    ::testing::Values(ExpandCase{app::LayoutSize::Small, 12, false, 1444.05, 6244.05, 1680.95},
                      ExpandCase{app::LayoutSize::Small, 2, false, 722.025, 5522.025, 2402.975},
                      ExpandCase{app::LayoutSize::Small, 1, true, 962.7, 5762.7, 2162.3},
                      ExpandCase{app::LayoutSize::Medium, 12, false, 1988, 8108, 2032},
                      ExpandCase{app::LayoutSize::Medium, 2, false, 852, 6972, 3168},
                      ExpandCase{app::LayoutSize::MediumWide, 7, false, 1988, 8108, 2032},
                      ExpandCase{app::LayoutSize::MediumWide, 1, true, 1136, 7256, 2884},
                      ExpandCase{app::LayoutSize::Large, 12, false, 2565, 9600, 2580},
                      ExpandCase{app::LayoutSize::Large, 2, false, 855, 7890, 4290},
                      ExpandCase{app::LayoutSize::Large, 1, true, 1140, 8175, 4005}));

}  // namespace
}  // namespace vm
