// Trace > Spot Diagram: opening the submenu, the image planes, encircled energy, the
// resolution test and the options. Every trace goes through TraceSpot; the ray counts are in
// spot_ray_count.cpp.
#include <QString>

#include "app/app_state.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "display/drawing_state.h"
#include "imaging/imaging_state.h"
#include "imaging/spot_plot_common.h"
#include "imaging/spot_scale.h"
#include "imaging/trace_spot.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"
#include "platform/format.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm {

namespace {

bool IndexMissing(double n) { return n == -2 || n == engine::kNullIndex; }

// Whether a row of the working copy lacks an index at the design, red or blue line (or, on
// the first row, in object space).
bool WorkingCopyLacksIndex(AppState& state) {
  const auto copy = optics::CurrentWorkingCopy(state);
  if (!copy) return false;
  const auto& rows = optics::ExactRowsOf(state, *copy);
  if (!rows.empty() && IndexMissing(rows.front().no)) return true;
  for (const engine::SurfaceRow& r : rows)
    if (IndexMissing(r.n) || IndexMissing(r.nred) || IndexMissing(r.nblue)) return true;
  return false;
}

void HideLegends(MainForm& form) {
  for (auto* legend : {&form.LegendParaxial, &form.LegendDLC, &form.LegendMidPoint}) legend->setVisible(false);
}

void CheckPlane(MainForm& form, forms::MenuItem& chosen) {
  for (auto* item : {&form.MenuTraceSpotParaxial, &form.MenuTraceSpotDLC, &form.MenuTraceSpotMidpoint,
                     &form.MenuTraceSpotOther})
    item->setChecked(item == &chosen);
}

// Arc-second scaling off. The axis boxes of an arc-second diagram go back to lens units (its
// window, which stayed in lens units), so that a diagram with a locked scale reads lengths.
void LeaveArcsecScaling(AppState& state, MainForm& form) {
  form.MenuTraceSpotArcsec.setChecked(false);
  auto& ds = state.drawing;
  if (!ds.Screen.xLimitsInArcsec) return;
  form.LoXAxisLabel.setText(Format(ds.PlotXLo, QStringLiteral("0.######")) + QStringLiteral(" ") +
                            form.TextUnits.text());
  form.HiXAxisLabel.setText(Format(ds.PlotXHi, QStringLiteral("0.######")));
  ds.Screen.xLimitsInArcsec = false;
}

void SpotDiagramAt(AppState& state, MainForm& form, forms::MenuItem& item, const QString& plane) {
  HideLegends(form);
  CheckPlane(form, item);
  imaging::TraceSpot(state, form, plane, 3);
}

}  // namespace

void MainForm::MenuTraceSpot_Click() {
  state.trace.FromSpotMenu = -1;
  // A missing index: the Axial & Oblique trace works the indices out first.
  bool lacking = false;
  SkipFailedStep(state.skippedSteps, [&] { lacking = WorkingCopyLacksIndex(state); });
  if (lacking) SkipFailedStep(state.skippedSteps, [&] { MenuTraceAxialOblique_Click(); });

  SkipFailedStep(state.skippedSteps, [&] { MenuPlotResetX.setEnabled(false); });
  SkipFailedStep(state.skippedSteps, [&] { LoYAxisLabel.setText(QString()); });
  SkipFailedStep(state.skippedSteps, [&] {
    if (TextObjectDistance.text().trimmed().compare(QLatin1String("-INF"), Qt::CaseInsensitive) != 0)
      MenuTraceSpotDouble.setEnabled(false);
    else if (!MenuTraceSpotPoly.checked())
      MenuTraceSpotDouble.setEnabled(true);
  });
  SkipFailedStep(state.skippedSteps, [&] { MenuTraceSpotParaxial.setEnabled(state.trace.paraxialReadOutShown); });
  app::DoEvents(state);
  SkipFailedStep(state.skippedSteps, [&] {
    const bool marginal = !state.trace.readOuts.text(ReadOut::MarginalL).isEmpty();
    MenuTraceSpotDLC.setEnabled(marginal);
    MenuTraceSpotMidpoint.setEnabled(marginal);
  });
  SkipFailedStep(state.skippedSteps, [&] {
    if (MenuTraceDrawMultiple.checked()) MenuTraceDrawMultiple_Click();
  });
  app::DoEvents(state);
}

void MainForm::MenuTraceSpotParaxial_Click() {
  SpotDiagramAt(state, *this, MenuTraceSpotParaxial, QStringLiteral("Parax"));
}
void MainForm::MenuTraceSpotDLC_Click() { SpotDiagramAt(state, *this, MenuTraceSpotDLC, QStringLiteral("DLC")); }
void MainForm::MenuTraceSpotMidpoint_Click() {
  SpotDiagramAt(state, *this, MenuTraceSpotMidpoint, QStringLiteral("Midpoint"));
}

void MainForm::MenuTraceSpotOther_Click() {
  HideLegends(*this);
  imaging::ImagingState& st = state.imaging;
  const QString typed = state.dialogs->inputBox(QStringLiteral("Specify final image distance for spot diagram."),
                                                QStringLiteral("Other Image Plane"), Str(st.OtherFocus).trimmed());
  // A distance the Single it is kept in cannot hold (it would be Infinity or a denormal) is told,
  // and no plane is traced at it.
  if (const NumberEntry e = ReadSingleEntry(typed); e == NumberEntry::TooLarge || e == NumberEntry::TooSmall) {
    state.dialogs->msgBox(SingleOutOfRange(QStringLiteral("the image distance")), vbOKOnly | vbExclamation);
    return;
  }
  st.OtherFocus = 0;
  if (auto v = imaging::NumberInBox(typed)) st.OtherFocus = static_cast<float>(*v);
  SpotDiagramAt(state, *this, MenuTraceSpotOther, typed);
}

void MainForm::MenuTraceSpotEncircled_Click() {
  LeaveArcsecScaling(state, *this);
  MenuTraceSpotAutoscale.setEnabled(true);
  if (preset.size == app::LayoutSize::MediumWide) MenuTraceSpotAutoscale.setChecked(true);
  imaging::TraceSpot(state, *this, QStringLiteral("EE"), imaging::IsNamedPlane(state.imaging.SpotFocus) ? 5 : 3);
}

void MainForm::MenuTraceSpotDouble_Click() {
  HideLegends(*this);
  MenuTraceSpotPoly.setChecked(false);
  MenuTraceSpotEncircled.setEnabled(!MenuTraceSpotArcsec.checked());
  imaging::TraceSpot(state, *this, QStringLiteral("S"), 3);
}

void MainForm::MenuTraceSpotArcsec_Click() {
  if (MenuTraceSpotArcsec.checked()) {
    LeaveArcsecScaling(state, *this);
  } else {
    MenuTraceSpotArcsec.setChecked(true);
  }
  MenuTraceSpotAutoscale.setEnabled(!MenuTraceSpotArcsec.checked());
  MenuTraceSpotEncircled.setEnabled(!MenuTraceSpotArcsec.checked() && !MenuTraceSpotPoly.checked());
}

void MainForm::MenuTraceSpotAutoscale_Click() {
  if (MenuTraceSpotAutoscale.checked()) {
    LeaveArcsecScaling(state, *this);
    MenuTraceSpotAutoscale.setChecked(false);
    LoXAxisLabel.setLocked(false);
    HiXAxisLabel.setLocked(false);
    const QString lo = LoXAxisLabel.text();
    const qsizetype blank = lo.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
      LoXAxisLabel.setText(lo.left(blank));
      state.drawing.Screen.xLimitsInArcsec = false;
    }
    MenuTraceSpotArcsec.setEnabled(false);
  } else {
    MenuTraceSpotAutoscale.setChecked(true);
    LoXAxisLabel.setLocked(true);
    HiXAxisLabel.setLocked(true);
    MenuTraceSpotArcsec.setEnabled(true);
  }
}

void MainForm::MenuTraceSpotPoly_Click() {
  MenuTraceSpotPoly.setChecked(!MenuTraceSpotPoly.checked());
  MenuTraceSpotDouble.setEnabled(!MenuTraceSpotPoly.checked());
  MenuTraceSpotEncircled.setEnabled(!MenuTraceSpotPoly.checked() && !MenuTraceSpotArcsec.checked());
}

void MainForm::MenuTraceSpotAiry_Click() { MenuTraceSpotAiry.setChecked(!MenuTraceSpotAiry.checked()); }

}  // namespace vm
