// The View menu and the switches between vlView and the trace display: View > vlView, the
// opening of the Trace and View menus, White Background Color, Refresh and the zoom; and the
// commands that hand the drawing on: File > Print (with the window's routines that draw each
// plot again on the page) and Trace > Extended Objects.
#include "display/display_modes.h"

#include <algorithm>

#include "app/main_form.h"
#include "app/no_prescription.h"
#include "app/program_control.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "display/axial_oblique.h"
#include "display/print_rx.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/trace_spot.h"
#include "optics/refractive_indices.h"
#include "optics/trace_publish.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::display {

namespace {

// Listing column of the drawing's scale.

void HideAxisBoxes(MainForm& f) {
  for (auto* box : {&f.HiYAxisLabel, &f.LoYAxisLabel, &f.YAxisLabel, &f.HiXAxisLabel,
                    &f.LoXAxisLabel, &f.XAxisLabel})
    box->setVisible(false);
  f.state.drawing.Screen.hideBoxes();
}

void HideSpotLegends(MainForm& f) {
  for (auto* legend : {&f.LegendParaxial, &f.LegendDLC, &f.LegendMidPoint}) legend->setVisible(false);
}

void EnableViewCommands(MainForm& f) {
  for (auto* item : {&f.MenuViewRefresh, &f.MenuViewMove, &f.MenuViewZoomIn, &f.MenuViewZoomOut})
    item->setEnabled(true);
}

std::optional<double> NumberOf(const Value& v) {
  if (v.isNumber()) return v.number();
  if (v.isNull() || v.isEmpty()) return std::nullopt;
  return NumberInBox(v.toString());
}

// Zoom In and Zoom Out: the new scale into the list's row of the prescription, the lens redrawn,
// and on the black trace display the rays traced again (without the marginal-ray hint).
void Zoom(MainForm& f, bool zoomIn) {
  AppState& s = f.state;
  SkipFailedStep(s.skippedSteps, [&] {
    const std::optional<Value> scale = ZoomedSFactor(f.listing(RxField::SFactor).value(), zoomIn);
    // The scale is kept with the prescription, as a value a crash may lose: no commit for it.
    if (scale) f.listing(RxField::SFactor).holdValue(*scale);
  });
  SkipFailedStep(s.skippedSteps, [&] { f.MenuViewRefresh_Click(); });
  if (!s.drawing.Screen.blackTraceDisplay()) return;
  struct Retrace {
    AppState& s;
    explicit Retrace(AppState& st) : s(st) { s.trace.ZoomRetrace = -1; }
    ~Retrace() { s.trace.ZoomRetrace = 0; }
  } retrace{s};
  SkipFailedStep(s.skippedSteps, [&] { f.MenuTraceAxialOblique_Click(); });
}

}  // namespace

void SetPlotMode(MainForm& form, PlotMode mode) {
  form.state.drawing.Screen.mode = mode;
  const OleColor color = mode == PlotMode::TraceDisplay ? vbBlack : vbWhite;
  form.Plot.setBackColor(color);
  if (Canvas* canvas = form.Plot.canvas()) canvas->setBackColor(color);
}

float TraceGridHeight(const app::LayoutPreset& preset, int rows) {
  const int shown = std::clamp(rows, 0, preset.detailRowsTrace);
  return static_cast<float>(shown + 1) * preset.detailRowHeightTrace;
}

std::optional<Value> ZoomedSFactor(const Value& sFactor, bool zoomIn) {
  const std::optional<double> v = NumberOf(sFactor);
  if (!v) return std::nullopt;
  return Value(zoomIn ? *v * 0.75 : *v * 4 / 3);
}

PlotRedraws MainWindowRedraws(AppState& state, MainForm& form) {
  PlotRedraws r;
  // A resolution test on the screen is traced again as the test, not as one star at the field
  // angle; its plane is the one the test was traced at.
  r.spotDiagram = [&state, &form](const QString& plane) {
    imaging::TraceSpot(state, form, state.imaging.ResolutionTest ? QStringLiteral("S") : plane, 3);
  };
  r.encircledEnergy = [&form] { form.MenuTraceSpotEncircled_Click(); };
  r.hTanU = [&form] { form.MenuPlotHTanU_Click(); };
  r.hL = [&form] { form.MenuPlotHL_Click(); };
  r.xyPlot = [&form] { form.MenuPlotNextY_Click(); };
  return r;
}

}  // namespace vm::display

namespace vm {

using display::PlotMode;
using display::SetPlotMode;

void MainForm::MenuView_Click() {
  AppState& s = state;
  auto step = [&s](auto&& body) { SkipFailedStep(s.skippedSteps, body); };
  step([&] { display::HideSpotLegends(*this); });
  step([&] {
    for (auto* item : {&MenuViewvlView, &MenuViewMove, &MenuViewFilter, &MenuViewSort}) item->setEnabled(true);
  });
  step([&] {
    if (!s.drawing.Screen.blackTraceDisplay()) return;
    MenuViewFilter.setEnabled(false);
    MenuViewSort.setEnabled(false);
  });
  step([&] {
    if (s.catalogue.NewRxMode != -1 && s.catalogue.InsertLibraryMode != -1) return;
    MenuViewvlView.setEnabled(false);
    MenuViewMove.setEnabled(false);
  });
  step([&] {
    if (app::ShowsNoPrescription(*this)) app::WithholdRxCommands(*this);
  });
}

void MainForm::MenuViewvlView_Click() {
  AppState& s = state;
  auto step = [&s](auto&& body) { SkipFailedStep(s.skippedSteps, body); };
  // The fan and Multiple Uo go off.
  step([&] {
    if (!MenuTraceDrawFan.checked()) return;
    MenuTraceDrawFan_Click();
    MenuTraceDrawZonal.setChecked(false);
  });
  step([&] {
    if (!MenuTraceDrawMultiple.checked()) return;
    MenuTraceDrawMultiple_Click();
    MenuTraceDrawZonal.setChecked(false);
  });
  // No extended image, no plot, no read-outs: the white drawing of the lens with its list.
  step([&] { MenuTraceExtended.setEnabled(false); });
  step([&] {
    XAxisLabel.setText(QString());
    s.drawing.Screen.xCaption.clear();
  });
  step([&] { optics::ClearReadOutTexts(s); });
  step([&] {
    TextUnits.setEnabled(true);
    MenuFilePrint.setEnabled(true);
  });
  step([&] { display::HideAxisBoxes(*this); });
  step([&] {
    GridDetail.setVisible(true);
    MenuPlot.setEnabled(false);
    SetPlotMode(*this, PlotMode::LensView);
    MenuViewFilter.setEnabled(true);
    MenuViewSort.setEnabled(true);
    TextZone.setVisible(false);
  });
  // The lens to scale, surface 1 current.
  step([&] { DrawRx(0); });
  // The View commands of the drawing; the spot diagram's DLC and midpoint planes wait for a trace.
  step([&] {
    display::EnableViewCommands(*this);
    HiYAxisLabel.setText(QString());
    s.drawing.Screen.setTopY(display::ScreenShows::Lens);
  });
  step([&] {
    MenuTraceSpotMidpoint.setEnabled(false);
    MenuTraceSpotDLC.setEnabled(false);
  });
  s.imaging.SpotFocus = QStringLiteral("Parax");
  // The list back, the surface table collapsed below it.
  step([&] {
    GridListing.setVisible(true);
    catalogue::SetGridExpanded(*this, true);
  });
  app::DoEvents(s);
  step([&] { CommandExpand_Click(); });
  // The list has the focus; XY Plot waits for a trace.
  step([&] { GridListing.setFocus(); });
  step([&] { MenuPlot.setEnabled(false); });
}

void MainForm::MenuTrace_Click() {
  AppState& s = state;
  auto step = [&s](auto&& body) { SkipFailedStep(s.skippedSteps, body); };
  // Axial & Oblique checks Zonal again for a fan of an object on the axis.
  step([&] {
    if (MenuTraceDrawFan.checked()) MenuTraceDrawZonal.setChecked(false);
  });
  // The current surface is kept to come back to: the redraw below may make another one current.
  const std::optional<int> back = s.catalogue.CurSurf;
  step([&] { GridDetail.setVisible(true); });
  if (s.drawing.Screen.blackTraceDisplay()) {
    // Already the trace display or a plot: a modified prescription is drawn again.
    step([&] {
      if (s.catalogue.RxModified != -1) return;
      DataDetail.refresh();
      MenuViewRefresh_Click();
    });
  } else {
    // The switch to the trace display.
    step([&] { catalogue::SetGridExpanded(*this, true); });
    step([&] { GridDetail.setHeight(display::TraceGridHeight(preset, DataDetail.recordCount())); });
    step([&] { GridListing.setVisible(false); });
    step([&] {
      SetPlotMode(*this, MenuTraceWhiteBackground.checked() ? PlotMode::WhiteTraceDisplay : PlotMode::TraceDisplay);
    });
    step([&] { MenuViewRefresh_Click(); });
    step([&] { setCaption(QStringLiteral("Velmora ") + s.catalogue.CurRxName); });
  }
  // XY Plot and Spot Diagram need a finite focal length from a full trace.
  step([&] {
    const QString fl = s.trace.readOuts.text(ReadOut::FocalLength);
    if (!fl.isEmpty() && !fl.contains(QLatin1String("INF"))) return;
    MenuPlot.setEnabled(false);
    MenuTraceSpot.setEnabled(false);
  });
  // The zone box shows; what would change the prescription's units or rows waits.
  step([&] {
    TextZone.setVisible(true);
    MenuEdit.setEnabled(false);
    TextUnits.setEnabled(false);
    CommandExpand.setEnabled(false);
    if (s.settings.LibraryLocked == 0) GridDetail.setEnabled(true);
  });
  // On the trace display the indices are brought up to date and the read-outs' colours reset.
  if (s.drawing.Screen.blackTraceDisplay()) {
    step([&] { optics::UpdateRxIndices(s); });
    step([&] { optics::ClearReadOutColours(s); });
  }
  // The surface table back on the current surface: the program's move, no cell left by the user.
  step([&] {
    if (!back) return;
    const catalogue::ProgramCursorMove programMove(s.catalogue);
    DataDetail.findFirst([&](const db::Recordset& rs) {
      bool ok = false;
      const double v = rs.value(SurfaceField::Surf).toDouble(&ok);
      return ok && v == *back;
    });
  });
}

void MainForm::MenuTraceWhiteBackground_Click() {
  AppState& s = state;
  if (MenuTraceWhiteBackground.checked()) {
    MenuTraceWhiteBackground.setChecked(false);
    SetPlotMode(*this, PlotMode::TraceDisplay);
    SkipFailedStep(s.skippedSteps, [&] { MenuViewRefresh_Click(); });
  } else {
    MenuTraceWhiteBackground.setChecked(true);
    SetPlotMode(*this, PlotMode::WhiteTraceDisplay);
  }
  SkipFailedStep(s.skippedSteps, [&] { MenuTrace_Click(); });
}

void MainForm::MenuViewRefresh_Click() {
  AppState& s = state;
  auto step = [&s](auto&& body) { SkipFailedStep(s.skippedSteps, body); };
  step([&] { MenuFilePrint.setEnabled(true); });
  step([&] {
    if (Canvas* canvas = Plot.canvas()) canvas->Cls();
  });
  step([&] {
    display::HideAxisBoxes(*this);
    if (s.drawing.Screen.blackTraceDisplay()) display::HideSpotLegends(*this);
  });
  s.catalogue.LibInsertAfter = 0;
  // A typed custom wavelength recomputes the indices and redraws through the wavelength
  // box; a listed one redraws with the current surface.
  step([&] {
    if (ComboDesignNM.text().size() < 7) {
      ComboDesignNM_Click();
      return;
    }
    if (const std::optional<int> surf = s.catalogue.CurSurf) DrawRx(static_cast<int16_t>(*surf));
  });
  step([&] {
    const int16_t status = s.trace.TraceStatus();
    if (status == engine::kNoAxialRay || status == engine::kIndexMissing) DataDetail.moveFirst();
  });
  step([&] { display::EnableViewCommands(*this); });
  s.imaging.SpotFocus = QStringLiteral("Parax");
}

void MainForm::MenuViewZoomIn_Click() { display::Zoom(*this, true); }

void MainForm::MenuViewZoomOut_Click() { display::Zoom(*this, false); }

// File > Print.
void MainForm::MenuFilePrint_Click() { display::PrintRx(state, *this); }

// Trace > Extended Objects: the object-map window, modal over the main window.
void MainForm::MenuTraceExtended_Click() { imaging::ShowObjectMapWindow(state, this); }

}  // namespace vm
