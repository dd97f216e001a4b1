// The XY Plot menu: its opening (the surface snapshot, the captions and enabled states of the X
// choices) and the check-mark items, and the handlers of Plot (xy_sweep.cpp) and Next Y
// (next_y.cpp), which hand over to their procedures. Trace > Axial & Oblique enables the menu.
#include <cmath>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "optics/surface_type_text.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"
#include "plots/next_y.h"
#include "plots/plot_state.h"
#include "plots/snapshot_access.h"
#include "plots/sweep_parameter.h"
#include "plots/xy_plot.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

// The object lies on the axis: at infinity with angle 0, or at a distance with height 0.
bool ObjectOnAxis(MainForm& form) {
  // When the distance box reads "-INF" the object is at infinity, so only the field angle decides;
  // for example "-INF" with angle "0" counts as on the axis whatever the height box holds.
  if (form.TextObjectDistance.text() == QLatin1String("-INF"))
    return app::NzNum(Value(form.TextObjectAngle.text())) == 0;
  return app::NzNum(Value(form.TextObjectHeight.text())) == 0;
}

// Disabling also clears the tick, so a greyed X choice can never stay selected; enabling leaves
// the tick as it was.
void EnableAndTick(forms::MenuItem& item, bool enabled) {
  item.setEnabled(enabled);
  if (!enabled) item.setChecked(false);
}

// Ticks one item of a group and clears the others.
void TickOnly(forms::MenuItem& chosen, std::initializer_list<forms::MenuItem*> group) {
  // Items are matched by address: the chosen one is ticked and every other member is cleared, and
  // if the chosen item is not in the list, all of them are cleared.
  for (forms::MenuItem* item : group) item->setChecked(item == &chosen);
}

// The nine X choices form one exclusive group; resetX enables Reset X, which the handlers below
// pass as true for R, Ecc, B, C, D and Thick and as false for Index, Object and Zone.
void TickX(MainForm& form, forms::MenuItem& chosen, bool resetX) {
  TickOnly(chosen, {&form.MenuPlotXR, &form.MenuPlotXEcc, &form.MenuPlotXB, &form.MenuPlotXC,
                    &form.MenuPlotXD, &form.MenuPlotXThick, &form.MenuPlotXIndex,
                    &form.MenuPlotXObject, &form.MenuPlotXZone});
  form.MenuPlotResetX.setEnabled(resetX);
}

// The seven range items form their own exclusive group, separate from the X choices.
void TickRange(MainForm& form, forms::MenuItem& chosen) {
  TickOnly(chosen, {&form.MenuPlotRange1, &form.MenuPlotRange2, &form.MenuPlotRange5,
                    &form.MenuPlotRange10, &form.MenuPlotRange25, &form.MenuPlotRange50,
                    &form.MenuPlotRangeMinMax});
}

}  // namespace

// Fills the per-surface arrays from the current working copy, indexed by each row's Surf number,
// so slot k holds surface k's values.
void TakeSurfaceSnapshot(AppState& state) {
  optics::SurfaceSnapshot& snap = state.trace.surfaces;
  // Cleared first, so an empty working copy leaves an empty snapshot rather than the previous
  // design's values.
  snap.clear();
  const std::shared_ptr<optics::WorkingCopy> copy = optics::CurrentWorkingCopy(state);
  if (copy->rows.empty()) return;
  // A field the row cannot give as a number ends the snapshot there, as a failed step.
  SkipFailedStep(state.skippedSteps, [&] {
    // Slot 0 takes the first row's No for all three colours.
    const double no = CDbl(copy->rows.front().No);
    snap.SurfNArr[0] = snap.SurfNredArr[0] = snap.SurfNblueArr[0] = no;
    for (const optics::WorkingRow& row : copy->rows) {
      const int k = CInt(row.Surf);
      SnapshotAt(snap.SurfDiaArr, k) = CDbl(row.Diameter);
      snap.SurfRArr[static_cast<size_t>(k)] = CDbl(row.R_of_C);
      snap.SurfEccArr[static_cast<size_t>(k)] = CDbl(row.Ecc);
      snap.SurfBArr[static_cast<size_t>(k)] = CDbl(row.BVal);
      snap.SurfCArr[static_cast<size_t>(k)] = CDbl(row.CVal);
      snap.SurfDArr[static_cast<size_t>(k)] = CDbl(row.DVal);
      // The row's distance goes one slot lower: the row with Surf 3 fills SurfTArr[2], which is
      // why the T sweep reads slot s - 1 for the distance in front of surface s.
      SnapshotAt(snap.SurfTArr, k - 1) = CDbl(row.XDist);
      const double n = CDbl(row.N), nred = CDbl(row.Nred), nblue = CDbl(row.Nblue);
      snap.SurfNArr[static_cast<size_t>(k)] = n;
      snap.SurfNredArr[static_cast<size_t>(k)] = nred;
      snap.SurfNblueArr[static_cast<size_t>(k)] = nblue;
      // lastSurf is set before the break test, so a surface whose index is -2 still counts as
      // read: its indices are stored, but it gets no Type.
      snap.lastSurf = k;
      // Later rows are not read at all; with -2 on surface 4 of 6, slots 5 and 6 keep their
      // cleared values and lastSurf stays 4.
      if (n == -2 || nred == -2 || nblue == -2) break;  // missing index data: no Type from here on
      snap.SurfTypeArr[static_cast<size_t>(k)] = row.Type.toString();
    }
  });
}

}  // namespace vm::plots

namespace vm {

using plots::SnapshotAt;

// Runs as the menu opens; each step is skipped on its own failure, so one bad field does not stop
// the enabling that follows.
void MainForm::MenuPlot_Click() {
  AppState& s = state;
  auto step = [&](auto&& f) { SkipFailedStep(s.skippedSteps, f); };
  const optics::SurfaceSnapshot& snap = s.trace.surfaces;
  // The snapshot comes first because snap refers to s.trace.surfaces, which every step from the
  // captions onward reads.
  step([&] { plots::TakeSurfaceSnapshot(s); });
  step([&] {
    LegendParaxial.setVisible(false);
    LegendDLC.setVisible(false);
    LegendMidPoint.setVisible(false);
  });
  step([&] {
    // A checked autoscale item locks the typed limit boxes of that axis, the same rule the scale
    // handlers below apply.
    HiYAxisLabel.setLocked(MenuPlotYScale.checked());
    LoYAxisLabel.setLocked(MenuPlotYScale.checked());
    HiXAxisLabel.setLocked(MenuPlotXScale.checked());
    LoXAxisLabel.setLocked(MenuPlotXScale.checked());
  });
  step([&] {
    if (Canvas* c = Plot.canvas()) c->setDrawStyle(vbSolid);
  });
  step([&] {
    const QString surf = catalogue::CurrentSurfaceText(s.catalogue);
    MenuPlotXR.setCaption("R(" + surf + ")");
    MenuPlotXEcc.setCaption("Ecc(" + surf + ")");
    MenuPlotXB.setCaption("B(" + surf + ")");
    MenuPlotXC.setCaption("C(" + surf + ")");
    MenuPlotXD.setCaption("D(" + surf + ")");
    MenuPlotXThick.setCaption(plots::DistanceCaption(surf));
    MenuPlotXIndex.setCaption("Index(" + surf + ")");
  });
  // Surface 1 has no Thick choice to offer.
  step([&] { plots::EnableAndTick(MenuPlotXThick, s.catalogue.CurSurf != 1); });
  step([&] {
    // An Index sweep takes only a Min-to-Max range: the percentage items are greyed, and
    // Min-to-Max is enabled and ticked.
    if (MenuPlotXIndex.checked()) {
      plots::EnableAndTick(MenuPlotRange1, false);
      for (forms::MenuItem* item : {&MenuPlotRange2, &MenuPlotRange5, &MenuPlotRange10,
                                    &MenuPlotRange25, &MenuPlotRange50})
        item->setEnabled(false);
      MenuPlotRangeMinMax.setEnabled(true);
      MenuPlotRangeMinMax.setChecked(true);
    } else {
      // Otherwise all seven range items are enabled and their ticks are left unchanged.
      for (forms::MenuItem* item : {&MenuPlotRange1, &MenuPlotRange2, &MenuPlotRange5,
                                    &MenuPlotRange10, &MenuPlotRange25, &MenuPlotRange50,
                                    &MenuPlotRangeMinMax})
        item->setEnabled(true);
    }
  });
  // The items of the current surface, each its own step.
  auto cur = [&] { return s.catalogue.CurSurf.value_or(0); };
  // A zero value, such as the R of a flat surface, greys and unticks the choice; with no current
  // surface, cur() falls back to slot 0.
  step([&] { plots::EnableAndTick(MenuPlotXR, SnapshotAt(snap.SurfRArr, cur()) != 0); });
  step([&] { plots::EnableAndTick(MenuPlotXB, SnapshotAt(snap.SurfBArr, cur()) != 0); });
  step([&] { plots::EnableAndTick(MenuPlotXC, SnapshotAt(snap.SurfCArr, cur()) != 0); });
  step([&] { plots::EnableAndTick(MenuPlotXD, SnapshotAt(snap.SurfDArr, cur()) != 0); });
  step([&] {
    // A plane or a sphere has no eccentricity to sweep.
    const std::optional<SurfaceType> type = optics::SurfaceTypeOf(SnapshotAt(snap.SurfTypeArr, cur()));
    // A type the text does not name leaves Ecc enabled.
    plots::EnableAndTick(MenuPlotXEcc, !type || (!engine::IsPlane(*type) && *type != SurfaceType::Sphere));
  });
  step([&] {
    const int k = cur();
    // An index of plus or minus 1, or an iris, greys Index; unlike the items above, this one only
    // changes the enabled state, so its tick stays.
    MenuPlotXIndex.setEnabled(std::fabs(SnapshotAt(snap.SurfNArr, k)) != 1 &&
                              !optics::TypeIs(SnapshotAt(snap.SurfTypeArr, k), SurfaceType::Iris));
  });
  step([&] {
    // With no Y caption on screen there is no plot to step through or reset; when one is shown,
    // Reset X is only switched on for a surface-value sweep and is otherwise left as it was.
    if (!s.drawing.Screen.yCaptionShown) {
      MenuPlotNextY.setEnabled(false);
      MenuPlotResetX.setEnabled(false);
    } else {
      if (plots::IsSurfaceValue(s.trace.PlotXParam)) MenuPlotResetX.setEnabled(true);
    }
  });
  // The HL item is offered only when the object lies off the axis.
  step([&] { MenuPlotHL.setEnabled(!plots::ObjectOnAxis(*this)); });
}

void MainForm::MenuPlotXR_Click() { plots::TickX(*this, MenuPlotXR, true); }
void MainForm::MenuPlotXEcc_Click() { plots::TickX(*this, MenuPlotXEcc, true); }
void MainForm::MenuPlotXB_Click() { plots::TickX(*this, MenuPlotXB, true); }
void MainForm::MenuPlotXC_Click() { plots::TickX(*this, MenuPlotXC, true); }
void MainForm::MenuPlotXD_Click() { plots::TickX(*this, MenuPlotXD, true); }
void MainForm::MenuPlotXThick_Click() { plots::TickX(*this, MenuPlotXThick, true); }
void MainForm::MenuPlotXIndex_Click() { plots::TickX(*this, MenuPlotXIndex, false); }
void MainForm::MenuPlotXObject_Click() { plots::TickX(*this, MenuPlotXObject, false); }
void MainForm::MenuPlotXZone_Click() { plots::TickX(*this, MenuPlotXZone, false); }

// With Index as X, opening Range re-ticks Min-to-Max through its own handler, so the group stays
// exclusive.
void MainForm::MenuPlotRange_Click() {
  if (!MenuPlotXIndex.checked()) return;
  MenuPlotRangeMinMax.setEnabled(true);
  MenuPlotRangeMinMax_Click();
}
void MainForm::MenuPlotRange1_Click() { plots::TickRange(*this, MenuPlotRange1); }
void MainForm::MenuPlotRange2_Click() { plots::TickRange(*this, MenuPlotRange2); }
void MainForm::MenuPlotRange5_Click() { plots::TickRange(*this, MenuPlotRange5); }
void MainForm::MenuPlotRange10_Click() { plots::TickRange(*this, MenuPlotRange10); }
void MainForm::MenuPlotRange25_Click() { plots::TickRange(*this, MenuPlotRange25); }
void MainForm::MenuPlotRange50_Click() { plots::TickRange(*this, MenuPlotRange50); }
void MainForm::MenuPlotRangeMinMax_Click() { plots::TickRange(*this, MenuPlotRangeMinMax); }

// Plain check-mark toggles.
void MainForm::MenuPlotYDst_Click() { MenuPlotYDst.setChecked(!MenuPlotYDst.checked()); }
void MainForm::MenuPlotYL_Click() { MenuPlotYL.setChecked(!MenuPlotYL.checked()); }
void MainForm::MenuPlotShowTol_Click() { MenuPlotShowTol.setChecked(!MenuPlotShowTol.checked()); }

void MainForm::MenuPlotYScale_Click() {
  MenuPlotYScale.setChecked(!MenuPlotYScale.checked());
  HiYAxisLabel.setLocked(MenuPlotYScale.checked());
  LoYAxisLabel.setLocked(MenuPlotYScale.checked());
}

void MainForm::MenuPlotXScale_Click() {
  MenuPlotXScale.setChecked(!MenuPlotXScale.checked());
  HiXAxisLabel.setLocked(MenuPlotXScale.checked());
  LoXAxisLabel.setLocked(MenuPlotXScale.checked());
  // X autoscale also sets the spot autoscale item of the Trace menu to the same state.
  MenuTraceSpotAutoscale.setChecked(MenuPlotXScale.checked());
}

// All of Plot's work happens in PlotSweep.
void MainForm::MenuPlotPlot_Click() { plots::PlotSweep(state, *this); }

void MainForm::MenuPlotNextY_Click() { plots::DrawNextY(state, *this); }

// This handler only shows the instruction; nothing is reset here.
void MainForm::MenuPlotResetX_Click() {
  state.dialogs->msgBox("Click on the plot area to reset " + state.plots.PlotXCaption + " for this Rx.",
                        vbOKOnly);
}

}  // namespace vm
