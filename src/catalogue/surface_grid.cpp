// The surface grid GridDetail: the type letters and the type cycle, the checks that run when the
// cursor leaves a cell and the values they write back, the keys it refuses, the hand-over to the
// glass catalogue for the Medium cell, the marking of the prescription as modified, the redraw
// when the current surface changes, and the grid's data errors.
//
// Choices made on purpose:
// - The checks look at the cell just left, in the row it belongs to. When the cursor left it for
//   another row, the check still judges (and corrects) that cell, and a refused value brings the
//   cursor back to it: checking the row arrived at instead would let a wrong value through and
//   name a cell the user never touched.
// - Leaving the Type cell enables Save only when the type check corrected Rc or Ecc: a click
//   that changes nothing leaves nothing to save (and the Trace menu usable).
// - A medium typed or picked brings the working copy's indices up to date before the next
//   drawing: it would otherwise trace the surface with the index of the medium it had before.
// - A type changed by a double-click or by its letter marks the prescription modified as a typed
//   change does, so that leaving it asks to save the change.
// - The working copy holds numbers only in its number columns, so a cell is stored when it is
//   left: a radius typed as a fraction ("1/4") becomes its value before it is stored, and text
//   that is no number is refused with a message, the stored value staying.
// - A number cell's own checks (a number the program can store, the radius, eccentricity, tilt
//   and surface-1 distance rules) judge the typed text before it is stored: a refused value is
//   never in the working copy, so no command (Save, a trace) can take it from there. The checks
//   of the cell left judge the stored value again on every move (a value stored by another
//   way); the diameter and medium a row still lacks are asked for there.
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "catalogue/surface_checks.h"
#include "catalogue/surface_grid.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "optics/refractive_indices.h"
#include "optics/surface_type_text.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm {

using namespace forms;

namespace {

// Runs fn with row as the grid's current row (so that its cells can be written), then goes back
// to the row that was current. The surface grid's row change ignores these moves.
template <class Fn>
void onRow(MainForm& f, int row, Fn fn) {
  const int now = f.GridDetail.row();
  if (row == now) {
    fn();
    return;
  }
  f.DataDetail.setBookmark(row);
  fn();
  f.DataDetail.setBookmark(now);
}

// Writes v into a cell of the current row when it holds another value; true when it wrote.
bool writeCell(GridColumn& cell, double v) {
  const Value now = cell.value();
  if (now.isNumber() && now.number() == v) return false;
  cell.setValue(Value(v));
  return true;
}

// The check of the cell (row, col) just left. Returns the message of a refusal, with what it
// writes when the cursor is back in the cell; nothing when the cell passes (its corrections
// written).
struct Refusal {
  QString message;
  std::optional<double> write;  // the refused cell's new value
};

std::optional<Refusal> checkCellLeft(MainForm& f, int row, int col) {
  const auto at = [&](SurfaceField k) { return f.GridDetail.cellValue(row, app::GridPosition(k)); };
  const QString type = at(SurfaceField::Type).toString();
  const auto refused = [](const QString& message, std::optional<double> write = {}) -> std::optional<Refusal> {
    if (message.isEmpty()) return std::nullopt;
    return Refusal{message, write};
  };
  const std::optional<SurfaceField> field = app::GridField(col);
  if (!field) return std::nullopt;
  switch (*field) {
    case SurfaceField::Type: {
      // A row still "New", or a text that names no type (what is left after deleting letters).
      if (!catalogue::IsSurfaceType(type)) return Refusal{catalogue::kMsgSelectSurfaceType, {}};
      const catalogue::SurfaceWrites w = catalogue::TypeRule(type, app::NzNum(at(SurfaceField::Ecc)));
      bool wrote = false;
      onRow(f, row, [&] {
        if (w.rc) wrote = writeCell(f.detail(SurfaceField::RofC), *w.rc) || wrote;
        if (w.ecc) wrote = writeCell(f.detail(SurfaceField::Ecc), *w.ecc) || wrote;
      });
      // A type check that corrects nothing leaves the prescription as it was: nothing to save.
      if (wrote) f.MenuFileSave.setEnabled(true);
      return std::nullopt;
    }
    case SurfaceField::Medium: return refused(catalogue::MediumRefusal(at(SurfaceField::Medium).toString(), type));
    case SurfaceField::Diameter: return refused(catalogue::DiameterRefusal(app::NzNum(at(SurfaceField::Diameter)), type));
    case SurfaceField::Ecc: return refused(catalogue::EccentricityRefusal(app::NzNum(at(SurfaceField::Ecc))));
    case SurfaceField::RofC: return refused(catalogue::RadiusRefusal(app::NzNum(at(SurfaceField::RofC)), type));
    case SurfaceField::mAxis: {
      const QString message =
          catalogue::TiltRefusal(app::NzNum(at(SurfaceField::mAxis)), app::NzNum(at(SurfaceField::Surf)));
      // A tilt on surface 1 is put back to 0; one beyond the limit stays for the user to mend.
      return refused(message, message == catalogue::kMsgTiltSurface1 ? std::optional(0.0) : std::nullopt);
    }
    default: return std::nullopt;  // Distance and B-, C-, D-Val have no check
  }
}

}  // namespace

void MainForm::GridDetail_RowColChange(int LastRow, int LastCol) {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  if (c.InDetailRowChange) return;  // the handler's own moves
  catalogue::DetailRowChangeGuard guard(c);
  const bool reread = GridDetail.rowsReread();

  // The surface number is never edited in the grid: on to Type.
  SkipFailedStep(s.skippedSteps, [&] {
    if (GridDetail.col() == app::GridPosition(SurfaceField::Surf)) GridDetail.setCol(app::GridPosition(SurfaceField::Type));
  });

  // After a re-read the row left belongs to the records before it: there is no cell to check;
  // nor is there when the program moved the cursor, not the user.
  if (!reread && !c.ProgramMovesCursor && LastRow >= 0 && LastRow < GridDetail.rowCount()) {
    std::optional<Refusal> refusal;
    SkipFailedStep(s.skippedSteps, [&] { refusal = checkCellLeft(*this, LastRow, LastCol); });
    if (refusal) {
      s.dialogs->msgBox(refusal->message);
      SkipFailedStep(s.skippedSteps, [&] { GridDetail.setCurrentCell(LastRow, LastCol); });
      if (refusal->write) SkipFailedStep(s.skippedSteps, [&] { writeCell(GridDetail.column(LastCol), *refusal->write); });
      return;
    }
  }

  if (GridDetail.row() == LastRow) return;  // only the column changed
  if (GridDetail.rowCount() == 0) return;

  const auto showCurrentSurface = [&] {
    SkipFailedStep(s.skippedSteps, [&] {
      catalogue::SetCurrentSurface(*this, catalogue::SurfaceInField(detail(SurfaceField::Surf).value()).value_or(1));
    });
  };
  const auto redraw = [&] {
    catalogue::RefreshStaleIndices(*this);
    SkipFailedStep(s.skippedSteps, [&] { DrawRx(static_cast<int16_t>(s.catalogue.CurSurf.value_or(0))); });
  };
  if (MenuTrace.enabled()) {
    showCurrentSurface();
    if (!s.drawing.Screen.blackTraceDisplay()) redraw();
    return;
  }
  // The Trace menu is disabled after a change of the working copy: the redraw marks it modified.
  if (s.drawing.SkipRowRedraw == -1) {
    s.drawing.SkipRowRedraw = 0;
    // Not redrawn, but the Current Surface box still names the row the grid highlights.
    showCurrentSurface();
    return;
  }
  showCurrentSurface();
  redraw();
  c.RxModified = -1;
}

void MainForm::GridDetail_KeyPress(int16_t& KeyAscii) {
  AppState& s = state;
  if (KeyAscii > 0) KeyAscii = static_cast<int16_t>(QChar(static_cast<char16_t>(KeyAscii)).toUpper().unicode());
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
  SkipFailedStep(s.skippedSteps, [&] {
    const std::optional<SurfaceField> field = app::GridField(GridDetail.col());
    const auto refuseWithMove = [&](const QString& message) {
      KeyAscii = 0;
      s.dialogs->msgBox(message);
      GridDetail.column(GridDetail.col()).setValue(Value(0.0));  // shown as "0.000"
      catalogue::TabToNextCell(GridDetail);
    };
    if (field == SurfaceField::Type) {
      const QString type = catalogue::SurfaceTypeOfLetter(QChar(static_cast<char16_t>(KeyAscii)));
      KeyAscii = 0;
      app::DoEvents(s);
      if (!type.isEmpty()) {
        const bool changed = detail(SurfaceField::Type).value().toString() != type;
        detail(SurfaceField::Type).setValue(Value(type));
        // Another type is a cell change like a typed one: the prescription is modified and Save
        // offered, so that leaving it asks to save (a new prescription's first type too).
        if (changed) GridDetail_Change();
      }
      catalogue::TabToNextCell(GridDetail);  // the Type check runs at once
    } else if (field == SurfaceField::XDist && KeyAscii != 8 && app::NzNum(detail(SurfaceField::Surf).value()) == 1) {
      refuseWithMove(catalogue::kMsgDistanceSurface1);
    } else if (field == SurfaceField::RofC && KeyAscii != 8) {
      const std::optional<SurfaceType> type = optics::SurfaceTypeOf(detail(SurfaceField::Type).value().toString());
      if (type && engine::IsPlane(*type)) refuseWithMove(catalogue::kMsgFlatIrisRc);
    }
  });
  s.catalogue.RxModifiedBeforeKey = s.catalogue.RxModified;
  s.catalogue.RxModified = -1;
}

void MainForm::GridDetail_DblClick() {
  AppState& s = state;
  const std::optional<SurfaceField> field = app::GridField(GridDetail.col());
  if (field == SurfaceField::Medium) {
    if (s.drawing.Screen.blackTraceDisplay()) return;
    s.catalogue.PickGlassByIndex = -1;
    SkipFailedStep(s.skippedSteps, [&] { catalogue::OpenGlassCatalog(*this); });
  } else if (field == SurfaceField::Type) {
    bool changed = false;
    SkipFailedStep(s.skippedSteps, [&] {
      const auto step = catalogue::NextInTypeCycle(detail(SurfaceField::Type).value().toString());
      if (!step) return;
      detail(SurfaceField::Type).setValue(Value(step->type));
      changed = true;
      if (step->writes.rc) writeCell(detail(SurfaceField::RofC), *step->writes.rc);
      if (step->writes.ecc) writeCell(detail(SurfaceField::Ecc), *step->writes.ecc);
    });
    // A step of the cycle is a cell change like a typed one: the prescription is modified.
    if (changed) GridDetail_Change();
  }
}

// The surface grid is never sorted.
void MainForm::GridDetail_HeadClick(int /*ColIndex*/) {}

void MainForm::GridDetail_KeyDown(int16_t& KeyCode, int16_t /*Shift*/) {
  AppState& s = state;
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
  // While a new prescription is built its rows are made by clicks on the drawing.
  if (s.catalogue.NewRxMode == -1 && KeyCode >= 37 && KeyCode <= 40) KeyCode = 0;
  // Esc leaves a surface just inserted where it is: the next click on the drawing only redraws.
  constexpr int16_t kKeyEscape = 27;
  if (KeyCode == kKeyEscape && s.editing.InsertedSurf > 0) s.editing.endArmedMoves();
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
}

void MainForm::GridDetail_Change() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  bool refused = false;
  SkipFailedStep(s.skippedSteps, [&] {
    // The key that made the change has marked the prescription already: what counts is the mark
    // before it, which the refusal puts back.
    if (s.drawing.Screen.blackTraceDisplay() && c.RxModifiedBeforeKey == 0 &&
        app::GridField(GridDetail.col()) == SurfaceField::Diameter &&
        app::NzNum(detail(SurfaceField::Surf).value()) == 1) {
      refused = true;
      c.RxModified = c.RxModifiedBeforeKey;
      const Value dia1 = listing(RxField::Dia1).value();
      s.dialogs->msgBox(catalogue::kMsgDiameterOnlyInVlView);
      detail(SurfaceField::Diameter).setValue(dia1);
    }
  });
  if (refused) return;
  c.RxModified = -1;
  MenuPlot.setEnabled(false);
  MenuEditUndo.setEnabled(true);
  MenuFileSave.setEnabled(true);
}

void MainForm::GridDetail_BeforeColUpdate(int ColIndex, const Value& /*OldValue*/, int16_t& Cancel) {
  AppState& s = state;
  const std::optional<SurfaceField> field = app::GridField(ColIndex);
  if (!field || !catalogue::IsNumberField(*field)) return;
  QString refusal;
  SkipFailedStep(s.skippedSteps, [&] {
    GridColumn& cell = GridDetail.column(ColIndex);
    Value typed(cell.text());
    if (*field == SurfaceField::RofC)
      if (const auto v = catalogue::FractionValue(typed.toString())) typed = Value(*v);
    refusal = catalogue::TypedNumberRefusal(*field, cell.caption(), typed, detail(SurfaceField::Type).value().toString(),
                                            app::NzNum(detail(SurfaceField::Surf).value()));
    if (refusal.isEmpty() && typed.isNumber()) cell.setValue(typed);  // the fraction's value is stored
  });
  if (refusal.isEmpty()) return;
  // Refused before anything is written: the working copy and the cell keep the old value, and
  // the cursor stays in the cell.
  Cancel = -1;
  s.dialogs->msgBox(refusal);
}

void MainForm::GridDetail_AfterColUpdate(int ColIndex) {
  if (app::GridField(ColIndex) == SurfaceField::Medium) state.catalogue.IndicesStale = true;
}

void MainForm::GridDetail_Error(int16_t, int16_t& Response) {
  AppState& s = state;
  const QString text = GridDetail.lastError();
  if (text.contains(QLatin1String("cascading"))) {
    s.dialogs->msgBox(catalogue::kMsgNameInUse);
    Response = 0;
  } else if (text.contains(QLatin1String("zero-length"))) {
    s.dialogs->msgBox(catalogue::kMsgBlankField);
    Response = 0;
    SkipFailedStep(s.skippedSteps, [&] {
      if (Control* active = activeControl()) active->setFocus();
    });
  } else if (text.contains(QLatin1String("associated object"))) {
    Response = 0;
  } else {
    // The grid's own message: what was refused, in plain words. The stored value stays.
    Response = -1;
    const ErrorKind kind = GridDetail.lastErrorKind();
    const QString caption = GridDetail.column(GridDetail.col()).caption();
    s.dialogs->msgBox(kind == db::ErrorKind::ValueRefused
                          ? QStringLiteral("Please enter a number for ") + caption + QStringLiteral(".")
                          : QStringLiteral("The change could not be stored: ") + app::PlainDbReason(kind, text) +
                                QStringLiteral("."));
  }
}

namespace catalogue {

void RefreshStaleIndices(MainForm& f) {
  AppState& s = f.state;
  if (!s.catalogue.IndicesStale) return;
  s.catalogue.IndicesStale = false;
  const int row = f.GridDetail.row();
  const int col = f.GridDetail.col();
  DetailRowChangeGuard quiet(s.catalogue);
  SkipFailedStep(s.skippedSteps, [&] { optics::UpdateRxIndices(s); });
  SkipFailedStep(s.skippedSteps, [&] {
    if (row >= 0 && row < f.GridDetail.rowCount()) f.GridDetail.setCurrentCell(row, col);
  });
}

void TabTwice(MainForm& f) {
  const ProgramCursorMove tabs(f.state.catalogue);
  TabToNextCell(f.GridDetail);
  TabToNextCell(f.GridDetail);
}

void TabIntoNewRow(MainForm& f) {
  AppState& s = f.state;
  f.GridDetail.setFocus();
  app::DoEvents(s);
  TabTwice(f);
  app::DoEvents(s);
}

void TabToNextCell(DataGrid& g) {
  for (int k = g.col() + 1; k < g.columnCount(); ++k) {
    if (g.column(k).visible()) {
      g.setCol(k);
      return;
    }
  }
  if (g.row() + 1 >= g.rowCount()) return;
  for (int k = 0; k < g.columnCount(); ++k) {
    if (g.column(k).visible()) {
      g.setCurrentCell(g.row() + 1, k);
      return;
    }
  }
}

bool FindSurface(MainForm& form, int n) {
  return form.DataDetail.findFirst([n](const db::Recordset& rs) {
    const Value surf = rs.value(app::FieldName(SurfaceField::Surf));
    return surf.isNumber() && surf.number() == n;
  });
}

bool AskTypeOfUntypedRow(MainForm& form) {
  AppState& s = form.state;
  const int untyped = optics::FirstSurfaceOfNoType(*s.app.ProgramDb);
  if (untyped == 0) return false;
  s.dialogs->msgBox(kMsgSelectSurfaceType);
  SkipFailedStep(s.skippedSteps, [&] {
    if (!FindSurface(form, untyped)) return;
    form.GridDetail.setCol(app::GridPosition(SurfaceField::Type));
    // The letter the user types next goes to that cell.
    form.GridDetail.setFocus();
  });
  return true;
}

}  // namespace catalogue

}  // namespace vm
