// A new prescription built by clicks on the drawing: the first click sizes the view from
// surface 1 and, a tenth of a second later (Timer1), places its vertex; every click redraws and
// adds the next row of type "New" once none is left.
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/draw_rx.h"
#include "display/drawing_state.h"
#include "editing/drawing_edit.h"
#include "editing/editing_state.h"
#include "editing/move_math.h"
#include "editing/plot_click.h"
#include "optics/refractive_indices.h"
#include "optics/units_text.h"
#include "optics/working_copy_rows.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm {

namespace editing {

namespace {


// The list's Dia(1) as a new record holds it: 0 until the first click sets it.
bool Dia1IsZero(MainForm& f) {
  const Value v = ListingField(f, RxField::Dia1);
  return v.isNumber() && v.number() == 0;
}

// Surface 1 alone, and the grid not on its line for a new record.
bool OnlySurfaceOne(MainForm& f) { return f.DataDetail.recordCount() == 1 && !f.GridDetail.onNewRow(); }

// X, Y: the click, in the view's scale before the sizing.
void SizeViewFromSurfaceOne(AppState& s, MainForm& f, float X, float Y) {
  const double dia = app::NzNum(CurrentDetail(f, SurfaceField::Diameter));
  SkipFailedStep(s.skippedSteps, [&] { SetListingField(f, RxField::Dia1, dia); });
  const NewRxView view = NewRxViewFor(dia, optics::InInches(f.TextUnits.text()));
  SkipFailedStep(s.skippedSteps, [&] { SetListingField(f, RxField::SFactor, view.sFactor); });
  s.drawing.PlotSpan = static_cast<float>(view.plotSpan);
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  if (Canvas* plot = f.Plot.canvas()) {
    const double px = plot->toDeviceX(X), py = plot->toDeviceY(Y);
    const double span = s.drawing.PlotSpan;
    const double aspect = s.app.PlotAspect;
    plot->Scale(-aspect * span, span * 0.5, aspect * span, -span * 0.5);
    // The read-outs follow the pointer into the new scale at once, so that the replayed click
    // places surface 1 where the user clicked even when the pointer does not move meanwhile.
    f.Plot_MouseMove(0, 0, static_cast<float>(plot->fromDeviceX(px)), static_cast<float>(plot->fromDeviceY(py)));
  }
}

// The read-out's text as a number; nothing when it holds none (the vertex then stays).
void SetFromReadOut(AppState& s, MainForm& f, RxField field, const forms::TextBox& box) {
  double v = 0;
  if (parseNumber(box.text().trimmed(), &v) != NumberParse::Ok) return;
  SkipFailedStep(s.skippedSteps, [&] { SetListingField(f, field, v); });
}

}  // namespace

bool NewRxPlaceSurfaceOne(AppState& s, MainForm& f, float X, float Y, int cur) {
  if (OnlySurfaceOne(f)) {
    if (Dia1IsZero(f)) {
      SizeViewFromSurfaceOne(s, f, X, Y);
      f.Timer1.setEnabled(true);
      return false;
    }
    // The replayed click: the read-outs are the plot's own coordinates while a new
    // prescription is built.
    SetFromReadOut(s, f, RxField::Xo, f.TextThisX);
    SetFromReadOut(s, f, RxField::Yo, f.TextThisY);
  }
  f.MenuEdit.setEnabled(false);
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  SkipFailedStep(s.skippedSteps, [&] { optics::UpdateRxIndices(s); });
  SkipFailedStep(s.skippedSteps, [&] { Redraw(s, f, cur); });
  s.editing.MoveRxArmed = 0;
  return true;
}

void NewRxAppendSurface(AppState& s, MainForm& f) {
  catalogue::CatalogueState& c = s.catalogue;
  // A view never sized (the first click did not find surface 1 alone): the diameter sets it.
  SkipFailedStep(s.skippedSteps, [&] {
    if (app::NzNum(CurrentDetail(f, SurfaceField::Surf)) == 1 && Dia1IsZero(f)) {
      const double dia = app::NzNum(CurrentDetail(f, SurfaceField::Diameter));
      SetListingField(f, RxField::Dia1, dia);
      SetListingField(f, RxField::SFactor, dia * s.app.PlotAspect);
    }
  });
  SkipFailedStep(s.skippedSteps, [&] {
    db::Database& db = *s.app.ProgramDb;
    if (optics::NewRowCount(db) > 0) return;
    c.SurfRowCount = static_cast<int16_t>(f.DataDetail.recordCount());
    f.DataDetail.moveLast();
    s.editing.LastDiameter = app::NzNum(CurrentDetail(f, SurfaceField::Diameter));
    optics::AppendNewRow(db, c.CurRxName, c.SurfRowCount + 1, s.editing.LastDiameter);
    f.DataDetail.refresh();
    f.GridDetail.refresh();
  });
  SkipFailedStep(s.skippedSteps, [&] {
    f.DataDetail.moveLast();
    f.GridDetail.setFocus();
    catalogue::TabTwice(f);
  });
  f.MenuEdit.setEnabled(false);
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
}

}  // namespace editing

void MainForm::Timer1_Timer() {
  Timer1.setEnabled(false);
  Plot_MouseDown(1, 0, 0, 0);
}

}  // namespace vm
