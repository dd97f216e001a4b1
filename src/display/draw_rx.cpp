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
#include "optics/refractive_indices.h"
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

void SetListing(MainForm& form, RxField field, const Value& v) {
  SkipFailedStep(form.state.skippedSteps, [&] { form.listing(field).setValue(v); });
}

// A field the drawing derives and a crash may lose (the scale, the focal length): the list shows
// it at once, the file gets it with the next change the program makes to it.
void HoldListing(MainForm& form, RxField field, const Value& v) {
  SkipFailedStep(form.state.skippedSteps, [&] { form.listing(field).holdValue(v); });
}

// How the focal length and surface 1's diameter go back to the list's row: stored (held back)
// while the working copy holds that prescription's stored surfaces; shown only while it holds
// edits of the prescription the row lists, which the file gets when they are saved; not at all
// while the row lists another prescription.
enum class WriteBack { Store, Show, None };

WriteBack WriteBackFor(AppState& state, MainForm& form, const optics::WorkingCopy& copy) {
  const QString listed = ListingValue(form, RxField::RxName).toString();
  bool stored = false;
  SkipFailedStep(state.skippedSteps, [&] { stored = optics::HoldsStoredRows(app::ProgramDb(state), copy, listed); });
  if (stored) {
    // Edits shown in any row are gone: what the rows show is what is stored again.
    SkipFailedStep(state.skippedSteps, [&] { form.DataListing.dropShownValues(); });
    return WriteBack::Store;
  }
  return !listed.isEmpty() && listed == state.catalogue.CurRxName ? WriteBack::Show : WriteBack::None;
}

void WriteListing(MainForm& form, WriteBack how, RxField field, const Value& v) {
  switch (how) {
    case WriteBack::Store:
      if (field == RxField::Dia1)
        SetListing(form, field, v);
      else
        HoldListing(form, field, v);
      break;
    case WriteBack::Show:
      SkipFailedStep(form.state.skippedSteps, [&] { form.listing(field).showValue(v); });
      break;
    case WriteBack::None:
      break;
  }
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

// The working copy as the redraw reads it, afresh as a plain trace does, and its object-space
// index into objIndex. A missing index is looked up once for the design wavelength (the
// default's when the box shows none); still missing, the user is told and there is no copy.
std::shared_ptr<optics::WorkingCopy> ReadWithObjectIndex(AppState& state, MainForm& form, Value& objIndex) {
  std::shared_ptr<optics::WorkingCopy> copy = optics::ReadWorkingCopyAfresh(state);
  objIndex = ObjectIndex(*copy);
  if (IsMinusTwo(objIndex)) {
    if (form.ComboDesignNM.text().isEmpty()) {
      SkipFailedStep(state.skippedSteps, [&] {
        form.ComboDesignNM.setText(
            app::DLookup(state, app::FieldName(app::DefaultsField::NewDesignNM), "Program Defaults", "", QString()).toString());
      });
    }
    SkipFailedStep(state.skippedSteps, [&] { optics::UpdateRxIndices(state); });
    copy = optics::CurrentWorkingCopy(state);
    objIndex = ObjectIndex(*copy);
    if (IsMinusTwo(objIndex)) {
      Message(state, kMsgObjectIndexMissing);
      return nullptr;
    }
  }
  return copy;
}

// Clear and scale: the plot spans SFactor, made from surface 1 where the list has none.
void ClearAndScale(AppState& state, MainForm& form, Canvas* plot, bool inch) {
  DrawingState& ds = state.drawing;
  if (plot) plot->Cls();
  const Value sFactorField = ListingValue(form, RxField::SFactor);
  if (sFactorField.isNull() || sFactorField.isEmpty() ||
      (sFactorField.isText() && sFactorField.toString().isEmpty())) {
    SkipFailedStep(state.skippedSteps, [&] {
      const double dia = CDbl(form.detail(SurfaceField::Diameter).value());
      HoldListing(form, RxField::SFactor, SFactorFromDiameter(dia, inch));
    });
  }
  ds.PlotSpan = PlotSpanFor(app::NzNum(ListingValue(form, RxField::SFactor)), inch);
  const double span = ds.PlotSpan;
  const double aspect = state.app.PlotAspect;
  if (plot) plot->Scale(-aspect * span, span / 2, aspect * span, -span / 2);
}

// The section of the working copy on the plot (and the page), with surface curSurf marked; the
// current surface's box and surface 1's diameter in the list follow it.
SectionResult WalkSection(AppState& state, MainForm& form, Canvas* plot, Printer* printPage,
                          const optics::WorkingCopy& copy, const Value& objIndex, int16_t curSurf, bool plotBlack,
                          WriteBack writeBack) {
  DrawingState& ds = state.drawing;
  optics::TraceState& ts = state.trace;
  SectionInput in;
  in.rows = copy.rows;
  in.axisAngle = ts.results().axisAngle;
  in.xo = app::NzNum(ListingValue(form, RxField::Xo));
  in.yo = app::NzNum(ListingValue(form, RxField::Yo));
  in.objIndex = app::NzNum(objIndex);
  in.plotAspect = state.app.PlotAspect;
  in.plotSpan = ds.PlotSpan;
  // An armed move of a surface, element or train leaves the current surface unmarked.
  const editing::EditingState& moves = state.editing;
  in.marker = {curSurf, plotBlack, moves.MoveElementSurf + moves.MoveTrainSurf + moves.MoveSurfNo != 0};

  Canvas scratch(1, 1);  // without a picture box the walk still places the vertices
  CurrentSurfaceValues cur;
  // A failing walk leaves the result of an empty section.
  std::optional<SectionResult> walked;
  SkipFailedStep(state.skippedSteps, [&] {
    walked = DrawSection(plot ? static_cast<Surface&>(*plot) : scratch, printPage, in, ds,
                         ts.tracer.results().direction, cur);
  });
  const SectionResult res = walked.value_or(SectionResult{});
  ts.TiltedRefractor = res.tiltedRefractor;
  if (res.n > 0 || res.end == WalkEnd::Rows) catalogue::SetCurrentSurface(form, curSurf);
  if (res.hasDia1) {
    WriteListing(form, writeBack, RxField::Dia1, res.dia1);
    const bool inches = optics::InInches(ListingValue(form, RxField::Units).toString());
    WriteListing(form, writeBack, RxField::RelD, inches ? res.dia1 * 25.4 : res.dia1);
    // The traces take the pupil drawn: an edit's from here on, a stored prescription's from its row.
    if (writeBack == WriteBack::Show)
      ts.editedPupil = {state.catalogue.CurRxName, res.dia1, true};
    else if (writeBack == WriteBack::Store)
      ts.editedPupil = {};
  }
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

// How the focal length goes back: a trace at a wavelength other than the stored Design nm (one
// chosen on the trace display, typed and not applied) describes no stored prescription, and is
// only shown.
WriteBack FocalLengthWriteBack(AppState& state, MainForm& form, WriteBack how) {
  if (how != WriteBack::Store) return how;
  const Value stored = ListingValue(form, RxField::DesignNm);
  const std::optional<float> traced = state.trace.indicesNm;
  return traced && stored.isNumber() && static_cast<float>(stored.number()) == *traced ? how : WriteBack::Show;
}

// The focal length back into the listing.
void WriteFocalLength(AppState& state, MainForm& form, bool inch, WriteBack how) {
  const Value efl = state.trace.EFL();
  const double eflNum = Val(efl.toString());
  if (eflNum != 0) {
    WriteListing(form, how, RxField::DesignFL, efl);
    WriteListing(form, how, RxField::RelF, inch ? efl.number() * 25.4 : efl.number());
  } else {
    WriteListing(form, how, RxField::DesignFL, Value::null());
    WriteListing(form, how, RxField::RelF, 1e11);
  }
}

// A focal length stored for the stored surfaces is also what No on the save question puts back:
// it follows the stored Design nm.
void KeepStoredFocalLength(AppState& state, MainForm& form) {
  catalogue::CatalogueState::StoredListingValues& k = state.catalogue.StoredListing;
  if (k.rxName.isEmpty() || k.rxName != ListingValue(form, RxField::RxName).toString()) return;
  k.designFL = ListingValue(form, RxField::DesignFL);
  k.relF = ListingValue(form, RxField::RelF);
}

}  // namespace

void DrawRx(AppState& state, MainForm& form, int16_t& curSurf, Printer* page) {
  DrawingState& ds = state.drawing;
  optics::TraceState& ts = state.trace;
  Canvas* plot = form.Plot.canvas();

  // The plots' axis boxes go: the drawing is the lens.
  for (auto* label : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.YAxisLabel,
                      &form.HiXAxisLabel, &form.LoXAxisLabel, &form.XAxisLabel})
    label->setVisible(false);
  ds.Screen.hideBoxes();

  // The object-space index. The redraw reads the working copy once and hands that snapshot to
  // its traces and its section; it reads again only after changing the rows itself.
  Value objIndex;
  std::shared_ptr<optics::WorkingCopy> copy = ReadWithObjectIndex(state, form, objIndex);
  if (!copy) return;

  // The paraxial and parabasal rays fix the axis angles the section is drawn along.
  const optics::TraceControls controls = optics::ReadTraceControls(state);
  SkipFailedStep(state.skippedSteps,
                 [&] { optics::TraceRxOn(state, *copy, controls, RayCode::Paraxial, RayCode::Parabasal); });
  if (ts.TraceStatus() == engine::kIndexMissing) return;

  // The current surface: the one asked for, else the one the surface grid highlights (surface 1
  // when it has none), so that the Current Surface box and the grid never name two surfaces and
  // the next command acts on the surface the user chose.
  ds.SkipRowRedraw = 0;
  if (curSurf == 0) curSurf = GridSurface(form);
  // While a library prescription waits to be inserted, the surface it goes after is current.
  if (state.catalogue.LibInsertAfter > 0) curSurf = state.catalogue.LibInsertAfter;

  const bool inch = optics::InInches(form.TextUnits.text());
  ClearAndScale(state, form, plot, inch);
  const double span = ds.PlotSpan;
  const double aspect = state.app.PlotAspect;

  // The printed page.
  Printer* printPage = ts.Printing == -1 ? (page ? page : state.app.printer.get()) : nullptr;
  if (printPage) {
    SkipFailedStep(state.skippedSteps, [&] { SetUpPage(ds, *printPage, span); });
    SkipFailedStep(state.skippedSteps, [&] { DrawPageFrame(*printPage, aspect, span); });
  }

  // The section. On the black trace display (its mode, not the Plot's colour) the current surface
  // is not marked and the focal length not written back.
  const bool plotBlack = plot && ds.Screen.blackTraceDisplay();
  WriteBack writeBack = WriteBackFor(state, form, *copy);
  const SectionResult res = WalkSection(state, form, plot, printPage, *copy, objIndex, curSurf, plotBlack, writeBack);

  switch (res.end) {
    case WalkEnd::Rows:
      break;
    case WalkEnd::NewRow:
    case WalkEnd::TiltLimit:
    case WalkEnd::NullIndex:
      return;
    case WalkEnd::TiltedFirst:
      RefuseTiltedFirstSurface(state, form);
      return;
  }
  // Surface 1 is drawn untilted: the prescription no longer needs the quiet stop.
  if (res.n >= 1) ds.TiltedFirstRx.clear();

  // A prescription holds at most 99 surfaces: the rows beyond are deleted, and the user told.
  if (res.beyond99) {
    SkipFailedStep(state.skippedSteps, [&] { optics::DeleteSurfacesAfter(app::ProgramDb(state), engine::kMaxSurf); });
    copy = optics::CurrentWorkingCopy(state);
    writeBack = WriteBackFor(state, form, *copy);
    SkipFailedStep(state.skippedSteps, [&] { form.DataDetail.refresh(); });
    Message(state, kMsgSurfacesAfter99);
    SkipFailedStep(state.skippedSteps, [&] { form.LockControls(0); });
  }

  // The surfaces drawn; the page gets the prescription's name.
  ds.SurfCount = res.n;
  if (printPage) {
    SkipFailedStep(state.skippedSteps, [&] {
      printPage->setCurrentX(ds.PrintX0);
      printPage->setCurrentY(ds.PrintY0);
      printPage->Print(ListingValue(form, RxField::RxName).toString());
    });
  }

  // A prescription being built by clicks ends at its row under construction, with no
  // focal-length trace, write-back or hint.
  if (state.catalogue.NewRxMode == -1) return;
  SkipFailedStep(state.skippedSteps, [&] {
    optics::TraceRxOn(state, *copy, optics::ReadTraceControls(state), RayCode::FocalLength, RayCode::FocalLength);
  });

  // The focal length back into the listing, on a white plot; on the trace display only when the
  // working copy holds the stored surfaces (after a save there), so that the row never keeps the
  // focal length of surfaces no longer stored.
  const int16_t status = ts.TraceStatus();
  if (status == engine::kNoAxialRay || status == engine::kIndexMissing) return;
  writeBack = FocalLengthWriteBack(state, form, writeBack);
  if (!plotBlack || writeBack == WriteBack::Store) WriteFocalLength(state, form, inch, writeBack);
  if (writeBack == WriteBack::Store) KeepStoredFocalLength(state, form);

  // A path turned by tilts that a later tilt could restore: the hint says which, once.
  // It names the tilted surface and the surface whose tilt restores the axis behind its element.
  if (res.restoreFlag && res.restoreAt != 0 && ds.TiltHintShown == 0) {
    Message(state, RestoreTiltHint(res.restoreFrom, res.restoreAt, CStr(res.restoreDeg)));
    ds.TiltHintShown = -1;
  }
}

}  // namespace vm::display

namespace vm {

void MainForm::DrawRx(int16_t CurSurf) { display::DrawRx(state, *this, CurSurf); }

}  // namespace vm
