#include "display/draw_rx.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "display/lens_section.h"
#include "editing/editing_state.h"
#include "optics/stored_rows_match.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "optics/units_text.h"
#include "optics/working_copy_rows.h"
#include "platform/canvas.h"
#include "platform/vb.h"

namespace vm::display {


const QString kMsgObjectIndexMissing = QStringLiteral(
    "Glass Catalog index data for the Object Space Medium is not available or could not be "
    "calculated for the design wavelength.\r\n\r\nSelect a different wavelength or Medium.");
const QString kMsgTiltedFirstSurface = QStringLiteral(
    "Velmora does not permit the first surface of an Rx to be tilted.\r\n"
    "Change Surface 1 to 'Iris' and let Surface 2 be your first tilted surface.");
const QString kMsgSurfacesAfter99 = QStringLiteral("Surfaces after Surface # 99 have been deleted!");

QString RestoreTiltHint(int p, int q, const QString& angle) {
  return QStringLiteral("    The optical path direction ahead of Surface ") + QString::number(p) +
         QStringLiteral(" may be\r\n restored by entering the following Tilt Angle for Surface ") +
         QString::number(q) + QStringLiteral(":\r\n\r\n") + QString(40, QLatin1Char(' ')) + angle;
}

namespace {

Value ListingValue(MainForm& form, RxField field) {
  Value v = Value::null();
  SkipFailedStep(form.state.skippedSteps, [&] { v = form.listing(field).value(); });
  return v;
}

// A value the drawing derives for the list's row: shown there, never stored by the drawing (the
// commands that store the prescription store it, optics/derived_values.h).
bool ShowListing(MainForm& form, RxField field, const Value& v) {
  return SkipFailedStep(form.state.skippedSteps, [&] { form.listing(field).showValue(v); });
}

// What the list's row describes, as far as the drawing's derived values go: the stored surfaces
// of the prescription it lists (the working copy holds them), edits of that prescription (the
// row shows the edit's values and the traces take the edit's pupil), or another prescription
// (the row shows nothing of the drawing).
enum class ListedRows { Stored, Edited, Other };

ListedRows ListedRowsOf(AppState& state, MainForm& form, const optics::WorkingCopy& copy) {
  const QString listed = ListingValue(form, RxField::RxName).toString();
  bool stored = false;
  SkipFailedStep(state.skippedSteps, [&] { stored = optics::HoldsStoredRows(app::ProgramDb(state), copy, listed); });
  if (stored) {
    // Edits shown in any row are gone: what the rows show is what is stored again, with the scale
    // this drawing made for the row, which is not stored yet.
    SkipFailedStep(state.skippedSteps, [&] { form.DataListing.dropShownValues(); });
    const DrawnRx& drawn = state.drawing.drawn;
    if (drawn.sFactor && drawn.rxName == listed) ShowListing(form, RxField::SFactor, *drawn.sFactor);
    return ListedRows::Stored;
  }
  return !listed.isEmpty() && listed == state.catalogue.CurRxName ? ListedRows::Edited : ListedRows::Other;
}

// The Surf of the surface grid's current row; 1 without one.
int16_t GridSurface(MainForm& form) {
  int16_t surf = 1;
  SkipFailedStep(form.state.skippedSteps, [&] {
    if (!form.DataDetail.hasCurrentRecord()) return;
    const Value v = form.DataDetail.field(SurfaceField::Surf);
    if (v.isNumber() && v.number() >= 1 && v.number() <= engine::kMaxSurf) surf = static_cast<int16_t>(v.number());
  });
  return surf;
}

int Message(AppState& state, const QString& text) {
  return state.dialogs ? state.dialogs->msgBox(text, vbOKOnly) : vbOK;
}

// No of surface 1 in the snapshot (the object-space index), -2 without a surface 1.
Value ObjectIndex(const optics::WorkingCopy& copy) {
  const optics::WorkingRow* first = copy.surface(1);
  return first ? first->No : Value(-2.0);
}

bool IsMinusTwo(const Value& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && d == -2;
}

// The printed page: its scale by orientation, the text origin, and the frame of the drawing.
void SetUpPage(DrawingState& ds, Printer& page, double span) {
  if (page.Orientation() == vbPRORPortrait) page.Scale(-1.8 * span, -span, 1.8 * span, 3.7 * span);
  if (page.Orientation() == vbPRORLandscape)
    page.Scale(-1.8 * span, -0.7 * span, 1.8 * span, 2.08 * span);
  ds.PrintX0 = static_cast<float>(-1.61 * span);
  ds.PrintY0 = static_cast<float>(-0.65 * span);
  page.setCurrentX(ds.PrintX0);
  page.setCurrentY(ds.PrintY0);
  page.Print(QString());
}

void DrawPageFrame(Printer& page, double aspect, double span) {
  page.setDrawStyle(vbSolid);
  page.setDrawWidth(6);
  page.Line(-aspect * span, span / 2, aspect * span, -span / 2, vbBlack, LineKind::Box);
  page.setCurrentX(0);
  page.setCurrentY(0);
}

// The inputs of one redraw, taken once: the working copy's rows with their object-space index,
// the fields of the list's row the drawing reads, and what they were made from.
struct RedrawInputs {
  std::shared_ptr<optics::WorkingCopy> copy;
  Value objIndex;
  QString rxName;  // the list's row
  Value sFactor, xo, yo;
  bool mmListed = false;  // the row's Units: how RelD is made
  bool inch = false;      // the units box: how the plot is scaled
  ListedRows listed = ListedRows::Other;
};

// The working copy as the redraw reads it, afresh as a plain trace does, and its object-space
// index. The index columns are computed by the commands that put rows into the working copy or
// change a medium or a wavelength; a redraw only reads them. Without an object-space index the
// user is told and there is nothing to draw.
std::shared_ptr<optics::WorkingCopy> ReadWithObjectIndex(AppState& state, Value& objIndex) {
  std::shared_ptr<optics::WorkingCopy> copy = optics::ReadWorkingCopyAfresh(state);
  objIndex = ObjectIndex(*copy);
  if (IsMinusTwo(objIndex)) {
    Message(state, kMsgObjectIndexMissing);
    return nullptr;
  }
  return copy;
}

std::optional<RedrawInputs> TakeInputs(AppState& state, MainForm& form) {
  RedrawInputs in;
  in.copy = ReadWithObjectIndex(state, in.objIndex);
  if (!in.copy) return std::nullopt;
  in.rxName = ListingValue(form, RxField::RxName).toString();
  in.sFactor = ListingValue(form, RxField::SFactor);
  in.xo = ListingValue(form, RxField::Xo);
  in.yo = ListingValue(form, RxField::Yo);
  in.mmListed = ListingValue(form, RxField::Units).toString() == QLatin1String("mm");
  in.inch = optics::InInches(form.TextUnits.text());
  DrawnRx& drawn = state.drawing.drawn;
  // A scale an earlier drawing made for this row, which it shows and no command has stored yet,
  // is still the drawing's own.
  const std::optional<Value> madeScale =
      drawn.rxName == in.rxName && drawn.sFactor && in.sFactor == *drawn.sFactor ? drawn.sFactor : std::nullopt;
  drawn = {};
  drawn.sFactor = madeScale;
  drawn.from = app::MadeFromNow(state, app::kTraceInputs);
  drawn.rxName = in.rxName;
  return in;
}

// Clear and scale: the plot spans SFactor, made from the surface grid's current row where the
// list's row has none (shown there).
void ClearAndScale(AppState& state, MainForm& form, Canvas* plot, const RedrawInputs& in) {
  DrawingState& ds = state.drawing;
  if (plot) {
    plot->Cls();
    ds.Screen.raysMadeFrom = {};  // no rays over the lens until a trace draws them
  }
  Value sFactor = in.sFactor;
  if (sFactor.isNull() || sFactor.isEmpty() || (sFactor.isText() && sFactor.toString().isEmpty())) {
    SkipFailedStep(state.skippedSteps, [&] {
      const Value made = SFactorFromDiameter(CDbl(form.detail(SurfaceField::Diameter).value()), in.inch);
      // Without a row to show it in, the plot takes no scale from it either.
      if (!ShowListing(form, RxField::SFactor, made)) return;
      sFactor = made;
      ds.drawn.sFactor = made;
    });
  }
  ds.PlotSpan = PlotSpanFor(app::NzNum(sFactor), in.inch);
  const double span = ds.PlotSpan;
  const double aspect = state.app.PlotAspect;
  if (plot) plot->Scale(-aspect * span, span / 2, aspect * span, -span / 2);
}

// The printed page while printing: set up and framed. None otherwise.
Printer* SetUpPrintedPage(AppState& state, Printer* page) {
  DrawingState& ds = state.drawing;
  Printer* printPage = state.trace.Printing == -1 ? (page ? page : state.app.printer.get()) : nullptr;
  if (printPage) {
    SkipFailedStep(state.skippedSteps, [&] { SetUpPage(ds, *printPage, ds.PlotSpan); });
    SkipFailedStep(state.skippedSteps, [&] { DrawPageFrame(*printPage, state.app.PlotAspect, ds.PlotSpan); });
  }
  return printPage;
}

// Surface 1's diameter the walk found: recorded, shown in the list's row of the prescription
// drawn, and the pupil the traces take (an edit's from here on, a stored prescription's from its
// row).
void ShowPupil(AppState& state, MainForm& form, const RedrawInputs& in, double dia1) {
  DrawnRx& drawn = state.drawing.drawn;
  drawn.dia1 = dia1;
  drawn.relD = in.mmListed ? dia1 : dia1 * 25.4;
  if (in.listed != ListedRows::Other) {
    ShowListing(form, RxField::Dia1, *drawn.dia1);
    ShowListing(form, RxField::RelD, *drawn.relD);
  }
  // The traces take the pupil drawn, which the row shows: a stored record another tool left with
  // another Dia(1) is traced as drawn, as it is shown.
  if (in.listed != ListedRows::Other) state.trace.editedPupil = {state.catalogue.CurRxName, dia1, true};
}

// The section of the working copy on the plot (and the page), with curSurf marked; the current
// surface's box and surface 1's diameter in the list follow it.
SectionResult WalkSection(AppState& state, MainForm& form, Canvas* plot, Printer* printPage,
                          const RedrawInputs& in, int16_t curSurf, bool plotBlack) {
  DrawingState& ds = state.drawing;
  optics::TraceState& ts = state.trace;
  SectionInput section;
  section.rows = in.copy->rows;
  section.axisAngle = ts.results().axisAngle;
  section.xo = app::NzNum(in.xo);
  section.yo = app::NzNum(in.yo);
  section.objIndex = app::NzNum(in.objIndex);
  section.plotAspect = state.app.PlotAspect;
  section.plotSpan = ds.PlotSpan;
  // An armed move of a surface, element or train leaves the current surface unmarked.
  const editing::EditingState& moves = state.editing;
  section.marker = {curSurf, plotBlack, moves.MoveElementSurf + moves.MoveTrainSurf + moves.MoveSurfNo != 0};

  Canvas scratch(1, 1);  // without a picture box the walk still places the vertices
  CurrentSurfaceValues cur;
  // A failing walk leaves the result of an empty section.
  std::optional<SectionResult> walked;
  SkipFailedStep(state.skippedSteps, [&] {
    walked = DrawSection(plot ? static_cast<Surface&>(*plot) : scratch, printPage, section, ds,
                         ts.tracer.results().direction, cur);
  });
  const SectionResult res = walked.value_or(SectionResult{});
  ts.TiltedRefractor = res.tiltedRefractor;
  if (res.n > 0 || res.end == WalkEnd::Rows) catalogue::SetCurrentSurface(form, curSurf);
  if (res.hasDia1) ShowPupil(state, form, in, res.dia1);
  return res;
}

// Surface 1 tilted, refused once: the saved rows are brought back and drawn. When those have
// surface 1 tilted themselves, refusing again would only repeat at every redraw, so the drawing
// then stops before surface 1 and the user mends it in the surface table.
void RefuseTiltedFirstSurface(AppState& state, MainForm& form) {
  DrawingState& ds = state.drawing;
  const QString rx = ListingValue(form, RxField::RxName).toString();
  if (ds.InTiltRefusal) {
    ds.TiltedFirstRx = rx;
    return;
  }
  if (!rx.isEmpty() && rx == ds.TiltedFirstRx) return;
  Message(state, kMsgTiltedFirstSurface);
  ds.InTiltRefusal = true;
  SkipFailedStep(state.skippedSteps, [&] { form.MenuEditUndo_Click(); });
  ds.InTiltRefusal = false;
  // Whatever the undo brought back: a surface 1 still tilted is not refused again.
  SkipFailedStep(state.skippedSteps, [&] {
    const optics::WorkingRow* first = optics::CurrentWorkingCopy(state)->surface(1);
    if (first && app::NzNum(first->mAxis) != 0)
      ds.TiltedFirstRx = rx;
  });
}

// Whether the walk drew every row: it ends the redraw otherwise (a tilted surface 1 refused).
bool WalkedToTheEnd(AppState& state, MainForm& form, const SectionResult& res) {
  switch (res.end) {
    case WalkEnd::Rows:
      return true;
    case WalkEnd::NewRow:
    case WalkEnd::TiltLimit:
    case WalkEnd::NullIndex:
      return false;
    case WalkEnd::TiltedFirst:
      RefuseTiltedFirstSurface(state, form);
      return false;
  }
  return false;
}

// A prescription holds at most 99 surfaces: the rows beyond, which no command of the program
// puts into the working copy, are deleted, and the user told.
void CutRowsBeyond99(AppState& state, MainForm& form, RedrawInputs& in) {
  SkipFailedStep(state.skippedSteps, [&] { optics::DeleteSurfacesAfter(app::ProgramDb(state), engine::kMaxSurf); });
  in.copy = optics::CurrentWorkingCopy(state);
  state.drawing.drawn.from = app::MadeFromNow(state, app::kTraceInputs);
  in.listed = ListedRowsOf(state, form, *in.copy);
  SkipFailedStep(state.skippedSteps, [&] { form.DataDetail.refresh(); });
  Message(state, kMsgSurfacesAfter99);
  SkipFailedStep(state.skippedSteps, [&] { form.LockControls(0); });
}

// How the focal length is shown: a trace at a wavelength other than the stored Design nm (one
// chosen on the trace display, typed and not applied) describes no stored prescription, and is
// shown as an edit's.
ListedRows FocalLengthShownAs(AppState& state, MainForm& form, ListedRows listed) {
  if (listed != ListedRows::Stored) return listed;
  const Value stored = ListingValue(form, RxField::DesignNm);
  const std::optional<float> traced = state.trace.indicesNm;
  return traced && stored.isNumber() && static_cast<float>(stored.number()) == *traced ? listed : ListedRows::Edited;
}

// The focal length of the last trace: recorded, and shown in the list's row on a white plot; on
// the trace display only while the working copy holds the stored surfaces (after a save there),
// so that the row never shows the focal length of surfaces no longer stored.
void ShowFocalLength(AppState& state, MainForm& form, const RedrawInputs& in, bool plotBlack) {
  const Value efl = state.trace.EFL();
  const bool finite = Val(efl.toString()) != 0;
  DrawnRx& drawn = state.drawing.drawn;
  if (finite) {
    drawn.designFL = efl;
    drawn.relF = Value(in.inch ? efl.number() * 25.4 : efl.number());
  } else {
    drawn.designFL = Value::null();
    drawn.relF = Value(1e11);
  }
  drawn.indicesNm = state.trace.indicesNm;
  const ListedRows shownAs = FocalLengthShownAs(state, form, in.listed);
  if (shownAs == ListedRows::Other || (plotBlack && shownAs != ListedRows::Stored)) return;
  ShowListing(form, RxField::DesignFL, *drawn.designFL);
  ShowListing(form, RxField::RelF, *drawn.relF);
}

// The surfaces drawn; the page gets the prescription's name.
void EndSection(AppState& state, Printer* printPage, const RedrawInputs& in, const SectionResult& res) {
  DrawingState& ds = state.drawing;
  ds.SurfCount = res.n;
  if (!printPage) return;
  SkipFailedStep(state.skippedSteps, [&] {
    printPage->setCurrentX(ds.PrintX0);
    printPage->setCurrentY(ds.PrintY0);
    printPage->Print(in.rxName);
  });
}

// A path turned by tilts that a later tilt could restore: the hint says which, once. It names
// the tilted surface and the surface whose tilt restores the axis behind its element.
void OfferRestoreTiltHint(AppState& state, const SectionResult& res) {
  DrawingState& ds = state.drawing;
  if (!res.restoreFlag || res.restoreAt == 0 || ds.TiltHintShown != 0) return;
  Message(state, RestoreTiltHint(res.restoreFrom, res.restoreAt, CStr(res.restoreDeg)));
  ds.TiltHintShown = -1;
}

// The current surface: the one asked for, else the one the surface grid highlights (surface 1
// when it has none), so that the Current Surface box and the grid never name two surfaces and the
// next command acts on the surface the user chose. While a library prescription waits to be
// inserted, the surface it goes after is current.
int16_t CurrentSurface(AppState& state, MainForm& form, int16_t asked) {
  const int16_t surf = asked == 0 ? GridSurface(form) : asked;
  return state.catalogue.LibInsertAfter > 0 ? state.catalogue.LibInsertAfter : surf;
}

void HideAxisBoxes(AppState& state, MainForm& form) {
  for (auto* label : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.YAxisLabel,
                      &form.HiXAxisLabel, &form.LoXAxisLabel, &form.XAxisLabel})
    label->setVisible(false);
  state.drawing.Screen.hideBoxes();
}

}  // namespace

void DrawRx(AppState& state, MainForm& form, int16_t& curSurf, Printer* page) {
  DrawingState& ds = state.drawing;
  optics::TraceState& ts = state.trace;
  Canvas* plot = form.Plot.canvas();

  // The plots' axis boxes go: the drawing is the lens.
  HideAxisBoxes(state, form);

  // The inputs, taken once: the redraw reads the working copy once and hands that snapshot to its
  // traces and its section. It writes nothing of what it derives: the list's row shows it.
  std::optional<RedrawInputs> in = TakeInputs(state, form);
  if (!in) return;

  // The paraxial and parabasal rays fix the axis angles the section is drawn along.
  SkipFailedStep(state.skippedSteps, [&] {
    optics::TraceRxOn(state, *in->copy, optics::ReadTraceControls(state), RayCode::Paraxial, RayCode::Parabasal);
  });
  if (ts.TraceStatus() == engine::kIndexMissing) return;

  ds.SkipRowRedraw = 0;
  curSurf = CurrentSurface(state, form, curSurf);
  // What the row lists is settled before anything is shown in it: settling it may put back what
  // the row showed.
  in->listed = ListedRowsOf(state, form, *in->copy);
  ClearAndScale(state, form, plot, *in);
  Printer* printPage = SetUpPrintedPage(state, page);

  // The section. On the black trace display (its mode, not the Plot's colour) the current surface
  // is not marked and the focal length of edits not shown.
  const bool plotBlack = plot && ds.Screen.blackTraceDisplay();
  const SectionResult res = WalkSection(state, form, plot, printPage, *in, curSurf, plotBlack);
  if (!WalkedToTheEnd(state, form, res)) return;
  // Surface 1 is drawn untilted: the prescription no longer needs the quiet stop.
  if (res.n >= 1) ds.TiltedFirstRx.clear();
  if (res.beyond99) CutRowsBeyond99(state, form, *in);
  EndSection(state, printPage, *in, res);

  // A prescription being built by clicks ends at its row under construction, with no
  // focal-length trace or hint.
  if (state.catalogue.NewRxMode == -1) return;
  SkipFailedStep(state.skippedSteps, [&] {
    optics::TraceRxOn(state, *in->copy, optics::ReadTraceControls(state), RayCode::FocalLength, RayCode::FocalLength);
  });
  const int16_t status = ts.TraceStatus();
  if (status == engine::kNoAxialRay || status == engine::kIndexMissing) return;
  ShowFocalLength(state, form, *in, plotBlack);
  OfferRestoreTiltHint(state, res);
}

}  // namespace vm::display

namespace vm {

void MainForm::DrawRx(int16_t CurSurf) { display::DrawRx(state, *this, CurSurf); }

}  // namespace vm
