// The left click on the drawing: the row checks, then the one armed move it applies (Move Rx,
// surface, train, element), or a plain redraw; and the Ctrl key on the Y read-out, which shifts
// the current surface vertically. Each move changes the working copy as one transaction.
#include <cmath>

#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/drawing_edit.h"
#include "editing/editing_state.h"
#include "editing/move_math.h"
#include "editing/plot_click.h"
#include "optics/refractive_indices.h"
#include "optics/special_medium_text.h"
#include "optics/surface_type_text.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"
#include "platform/dialogs.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm {

namespace editing {

namespace {

// The row checks: the first that fails names its column; the click then ends.
bool CheckCurrentRow(AppState& s, MainForm& f) {
  const auto refuse = [&](const QString& text, SurfaceField field) {
    s.dialogs->msgBox(text);
    SkipFailedStep(s.skippedSteps, [&] { f.GridDetail.setFocus(); });
    SkipFailedStep(s.skippedSteps, [&] {
      // The cursor is put into the cell to fill; the cell it leaves is not checked for that.
      catalogue::DetailRowChangeGuard quiet(s.catalogue);
      f.GridDetail.setCol(app::GridPosition(field));
    });
    return false;
  };
  if (CurrentDetail(f, SurfaceField::Medium).toString().isEmpty())
    return refuse(QStringLiteral("Enter a medium for this surface!"), SurfaceField::Medium);
  if (app::NzNum(CurrentDetail(f, SurfaceField::Diameter)) == 0)
    return refuse(QStringLiteral("Enter a diameter for this surface!"), SurfaceField::Diameter);
  if (optics::TypeIs(CurrentDetail(f, SurfaceField::Type).toString(), SurfaceType::Sphere) &&
      app::NzNum(CurrentDetail(f, SurfaceField::RofC)) == 0)
    return refuse(QStringLiteral("Enter a radius of curvature for this surface."), SurfaceField::RofC);
  return true;
}

// The clicked point as the pointer boxes show it (relative to the current surface's vertex).
double PointerCoordinate(const forms::TextBox& box) { return Val(box.text()); }

// The direction of the axis after surface k (radians), as the last trace left it.
double AxisAngle(AppState& s, int k) {
  const auto& axis = s.trace.results().axisAngle;
  if (k < 0 || static_cast<size_t>(k) >= axis.size()) return 0;
  return axis[static_cast<size_t>(k)];
}

void UpdateIndices(AppState& s) { SkipFailedStep(s.skippedSteps, [&] { optics::UpdateRxIndices(s); }); }
void RefreshDetail(AppState& s, MainForm& f) { SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); }); }
// `cur` is the surface the click acts on: the surface grid's row when it came, or the surface a
// move leaves the grid on.
void FindCurSurf(AppState& s, MainForm& f, int cur, int offset = 0) {
  SkipFailedStep(s.skippedSteps, [&] { catalogue::FindSurface(f, cur + offset); });
}
void RedrawCurSurf(AppState& s, MainForm& f, int cur) {
  SkipFailedStep(s.skippedSteps, [&] { Redraw(s, f, cur); });
}

void MoveRx(AppState& s, MainForm& f, float X, float Y, int cur) {
  SkipFailedStep(s.skippedSteps, [&] { SetListingField(f, RxField::Xo, static_cast<double>(X)); });
  SkipFailedStep(s.skippedSteps, [&] { SetListingField(f, RxField::Yo, static_cast<double>(Y)); });
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
  UpdateIndices(s);
  RedrawCurSurf(s, f, cur);
  s.editing.MoveRxArmed = 0;
}

void SurfaceMove(AppState& s, MainForm& f, int cur) {
  EditingState& e = s.editing;
  const int n = e.MoveSurfNo;
  const double dist = e.MoveSurfDist;
  const int inserted = e.InsertedSurf;
  SkipFailedStep(s.skippedSteps, [&] { Redraw(s, f, n - 1); });
  double d = 0;
  SkipFailedStep(s.skippedSteps, [&] {
    if (inserted > 0) {
      // The distance typed into the inserted row (stored before the row checks), whichever row
      // is current.
      const optics::WorkingRow* row = optics::CurrentWorkingCopy(s)->surface(inserted);
      d = row ? app::NzNum(row->XDist) : 0;
    } else {
      d = SurfaceShift(PointerCoordinate(f.TextThisX), PointerCoordinate(f.TextThisY), dist, AxisAngle(s, n - 1));
    }
  });
  ApplyMove(s, [&](db::Database& db) {
    if (inserted > 0) {
      // The inserted surface ends at the distance typed, whether or not the grid wrote it.
      optics::SetDistance(db, n, d);
    } else {
      optics::AddToDistance(db, n, d);
    }
    // The surfaces behind keep their places, or, behind a reflecting surface, follow it.
    optics::AddToDistance(db, n + 1, e.MoveSurfReflective != 0 ? d : -d);
    // Behind a newly inserted mirror the rest of the prescription is turned round.
    if (inserted > 0 && optics::MediumIs(optics::MediumOf(db, inserted).toString(), SpecialMedium::Mirror))
      optics::TurnRoundBehind(db, inserted);
  });
  RefreshDetail(s, f);
  UpdateIndices(s);
  e.MoveSurfArmed = 0;
  e.MoveSurfNo = 0;
  if (inserted > 0) {
    SkipFailedStep(s.skippedSteps, [&] { Redraw(s, f, inserted); });
    e.InsertedSurf = 0;
    cur = inserted - 1;
  }
  FindCurSurf(s, f, cur, 1);
}

void TrainMove(AppState& s, MainForm& f, int cur) {
  EditingState& e = s.editing;
  const int t = e.MoveTrainSurf;
  double v = 0;
  bool read = SkipFailedStep(s.skippedSteps, [&] {
    v = TrainDistance(PointerCoordinate(f.TextThisX), PointerCoordinate(f.TextThisY), e.MoveSurfDist, AxisAngle(s, t - 1));
  });
  if (read)
    ApplyMove(s, [&](db::Database& db) {
      optics::SetDistance(db, t, v);
    });
  RefreshDetail(s, f);
  e.MoveTrainSurf = 0;
  RedrawCurSurf(s, f, cur);
  FindCurSurf(s, f, cur);
}

void ElementMove(AppState& s, MainForm& f) {
  EditingState& e = s.editing;
  const int el = e.MoveElementSurf;
  double d = 0;
  SkipFailedStep(s.skippedSteps, [&] {
    d = SurfaceShift(PointerCoordinate(f.TextThisX), PointerCoordinate(f.TextThisY), e.MoveSurfDist, AxisAngle(s, el - 1));
  });
  ApplyMove(s, [&](db::Database& db) {
    optics::AddToDistance(db, el, d);
    optics::AddToDistance(db, el + 2, -d);
  });
  RefreshDetail(s, f);
  e.MoveElementSurf = 0;
  FindCurSurf(s, f, el);
}

void PlainClick(AppState& s, MainForm& f, int cur) {
  RefreshDetail(s, f);
  RedrawCurSurf(s, f, cur);
  FindCurSurf(s, f, cur);
}

// An element whose first surface is now a mirror moves as a surface.
void ElementToSurfaceMove(AppState& s, MainForm& f) {
  EditingState& e = s.editing;
  if (e.MoveElementSurf < 1) return;
  SkipFailedStep(s.skippedSteps, [&] {
    const db::Recordset* rs = f.DataDetail.recordset();
    if (!rs || rs->eof()) return;
    const Value next = rs->valueAt(rs->absolutePosition() + 1, rs->fieldIndex(SurfaceField::Medium));
    if (!optics::MediumIs(next.toString(), SpecialMedium::Mirror)) return;
    e.MoveSurfNo = e.MoveElementSurf;
    e.MoveElementSurf = 0;
    e.MoveSurfArmed = -1;
  });
}

}  // namespace

void PlotLeftClick(AppState& s, MainForm& f, float X, float Y) {
  EditingState& e = s.editing;
  catalogue::CatalogueState& c = s.catalogue;
  if (s.drawing.Screen.blackTraceDisplay() && e.MoveRxArmed == 0) return;
  // The placing of a surface just inserted is of that row, whichever row the user went on to
  // while filling it in: the edit the grid still holds is stored, and the inserted row is the one
  // checked and placed.
  if (e.MoveSurfArmed == -1 && e.InsertedSurf > 0 && c.NewRxMode != -1 && e.MoveRxArmed == 0) {
    SkipFailedStep(s.skippedSteps, [&] {
      if (f.GridDetail.editing()) f.GridDetail.commitEdit();
    });
    SkipFailedStep(s.skippedSteps, [&] {
      if (catalogue::SurfaceInField(CurrentDetail(f, SurfaceField::Surf)) == e.InsertedSurf) return;
      catalogue::DetailRowChangeGuard quiet(c);
      catalogue::FindSurface(f, e.InsertedSurf);
    });
  }
  const int cur = catalogue::SurfaceInField(CurrentDetail(f, SurfaceField::Surf)).value_or(0);
  if (!CheckCurrentRow(s, f)) return;
  // A medium typed into the grid since the last drawing gets its index before the redraws.
  SkipFailedStep(s.skippedSteps, [&] { catalogue::RefreshStaleIndices(f); });
  if (c.NewRxMode == -1) UpdateIndices(s);
  ElementToSurfaceMove(s, f);

  if (e.MoveRxArmed == -1 || c.NewRxMode == -1) {
    if (c.NewRxMode == -1) {
      if (!NewRxPlaceSurfaceOne(s, f, X, Y, cur)) return;
    } else {
      MoveRx(s, f, X, Y, cur);
    }
  } else if (e.MoveSurfArmed == -1) {
    SurfaceMove(s, f, cur);
  } else if (e.MoveTrainSurf > 0) {
    TrainMove(s, f, cur);
  } else if (e.MoveElementSurf >= 1) {
    ElementMove(s, f);
  } else {
    PlainClick(s, f, cur);
  }

  if (c.NewRxMode == -1) NewRxAppendSurface(s, f);
  SkipFailedStep(s.skippedSteps, [&] { f.LockControls(0); });
  f.MenuTrace.setEnabled(c.RxModified != -1);
}

}  // namespace editing

void MainForm::Plot_MouseDown(int16_t Button, int16_t, float X, float Y) {
  if (Button == forms::vbRightButton) {
    editing::PlotRightClick(state, *this, X, Y);
    return;
  }
  editing::PlotLeftClick(state, *this, X, Y);
}

void MainForm::TextThisY_KeyDown(int16_t& KeyCode, int16_t) {
  constexpr int16_t kKeyControl = 17;
  if (KeyCode != kKeyControl) return;
  AppState& s = state;
  s.catalogue.RxModified = -1;
  const double current = app::NzNum(editing::CurrentDetail(*this, SurfaceField::YDist));
  const QString answer = s.dialogs->inputBox(
      QStringLiteral("Enter the vertical distance to shift the Current Surface >"), QStringLiteral("Enter Shift Distance"),
      CStr(current));
  if (answer.isEmpty()) {
    KeyCode = 0;
    return;
  }
  double shift = 0;
  const NumberEntry entry = ReadNumberEntry(answer.trimmed(), &shift);
  if (entry != NumberEntry::Number) {
    const QString caption = detail(SurfaceField::YDist).caption();
    s.dialogs->msgBox(entry == NumberEntry::NotNumber ? catalogue::NumberNeeded(caption) : NumberOutOfRange(caption));
    KeyCode = 0;
    return;
  }
  SkipFailedStep(s.skippedSteps, [&] { detail(SurfaceField::YDist).setValue(shift); });
  MenuFileSave.setEnabled(true);
  Plot_MouseDown(1, 0, 0, 0);
}

}  // namespace vm
