#include "display/draw_rx.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "app/main_form.h"
#include "app/program_db.h"
#include "display/lens_section.h"
#include "optics/refractive_indices.h"
#include "optics/trace_rx.h"
#include "platform/canvas.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm::display {

const QString kMsgObjectIndexMissing = QStringLiteral(
    "Glass Catalog index data for the Object Space Medium is not available or could not be "
    "calculated for the design wavelength.\r\n\r\nSelect a different wavelength or Medium.");
const QString kMsgTiltedFirstSurface = QStringLiteral(
    "Velmora does not permit the first surface of an Rx to be tilted.\r\n"
    "Change Surface 1 to 'Iris' and let Surface 2 be your first tilted surface.");
const QString kMsgSurfacesAfter99 = QStringLiteral("Surfaces after Surface # 99 have been deleted!");

QString RestoreTiltHint(int q, const QString& angle) {
  return QStringLiteral("    The optical path direction ahead of Surface ") + QString::number(q - 1) +
         QStringLiteral(" may be\r\n restored by entering the following Tilt Angle for Surface ") +
         QString::number(q) + QStringLiteral(":\r\n\r\n") + QString(40, QLatin1Char(' ')) + angle;
}

namespace {

// The program carries on past a step that fails: each step runs in here.
template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (const std::exception&) {
  }
}

// Listing columns the drawing reads and writes.
enum ListingColumn : int {
  kRxName = 0, kDesignFL = 3, kDia1 = 4, kUnits = 5, kSFactor = 9, kXo = 10, kYo = 11,
  kRelF = 12, kRelD = 13,
};

Value ListingValue(MainForm& form, int column) {
  Value v = Value::null();
  Step([&] { v = form.GridListing.column(column).value(); });
  return v;
}

void SetListing(MainForm& form, int column, const Value& v) {
  Step([&] { form.GridListing.column(column).setValue(v); });
}

int Message(AppState& state, const QString& text) {
  return state.dialogs ? state.dialogs->msgBox(text, vbOKOnly) : vbOK;
}

std::vector<SectionRow> ReadRows(AppState& state) {
  std::vector<SectionRow> rows;
  if (!state.app.ProgramDb) return rows;
  auto rs = state.app.ProgramDb->query("Select * from [Rx Detail Temp] ORDER BY Surf");
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    SectionRow r;
    r.Surf = rs->value("Surf");
    r.Type = rs->value("Type");
    r.Medium = rs->value("Medium");
    r.Diameter = rs->value("Diameter");
    r.R_of_C = rs->value("R_of_C");
    r.Ecc = rs->value("Ecc");
    r.BVal = rs->value("BVal");
    r.CVal = rs->value("CVal");
    r.DVal = rs->value("DVal");
    r.mAxis = rs->value("mAxis");
    r.XDist = rs->value("XDist");
    r.YDist = rs->value("YDist");
    r.N = rs->value("N");
    rows.push_back(std::move(r));
  }
  return rows;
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

}  // namespace

void DrawRx(AppState& state, MainForm& form, int16_t& curSurf, Printer* page) {
  DrawingState& ds = state.drawing;
  optics::TraceState& ts = state.trace;
  Canvas* plot = form.Plot.canvas();

  // Step 1.
  for (auto* label : {&form.HiYAxisLabel, &form.LoYAxisLabel, &form.YAxisLabel,
                      &form.HiXAxisLabel, &form.LoXAxisLabel, &form.XAxisLabel})
    label->setVisible(false);

  // Step 2: the object-space index.
  Value objIndex = app::DLookup(state, "No", "Rx Detail Temp", "[Surf] = 1", -2.0);
  if (IsMinusTwo(objIndex)) {
    if (form.ComboDesignNM.text().isEmpty()) {
      Step([&] {
        form.ComboDesignNM.setText(
            app::DLookup(state, "NewDesignNM", "Program Defaults", "", QString()).toString());
      });
    }
    Step([&] { optics::UpdateRxIndices(state); });
    objIndex = app::DLookup(state, "No", "Rx Detail Temp", "[Surf] = 1", -2.0);
    if (IsMinusTwo(objIndex)) {
      Message(state, kMsgObjectIndexMissing);
      return;
    }
  }

  // Step 3.
  Step([&] { optics::TraceRx(state, 0, 1); });
  if (ts.TraceStatus() == -4) return;

  // Step 4.
  ds.SkipRowRedraw = 0;
  if (curSurf == 0) curSurf = 1;

  // Steps 5 to 7: clear and scale.
  if (plot) plot->Cls();
  const bool inch = form.TextUnits.text() == QLatin1String("in");
  const Value sFactorField = ListingValue(form, kSFactor);
  if (sFactorField.isNull() || sFactorField.isEmpty() ||
      (sFactorField.isText() && sFactorField.toString().isEmpty())) {
    Step([&] {
      const double dia = CDbl(form.GridDetail.column(4).value());
      SetListing(form, kSFactor, SFactorFromDiameter(dia, inch));
    });
  }
  ds.PlotSpan = PlotSpanFor(app::NzNum(ListingValue(form, kSFactor)), inch);
  const double span = ds.PlotSpan;
  const double aspect = state.app.PlotAspect;
  if (plot) plot->Scale(-aspect * span, span / 2, aspect * span, -span / 2);

  // Steps 8 and 10: the printed page.
  Printer* printPage = ts.Printing == -1 ? (page ? page : state.app.printer.get()) : nullptr;
  if (printPage) {
    Step([&] { SetUpPage(ds, *printPage, span); });
    Step([&] { DrawPageFrame(*printPage, aspect, span); });
  }

  // Steps 9, 11 to 22: the section.
  SectionInput in;
  Step([&] { in.rows = ReadRows(state); });
  in.axisAngle = ts.results().axisAngle;
  in.xo = app::NzNum(ListingValue(form, kXo));
  in.yo = app::NzNum(ListingValue(form, kYo));
  in.objIndex = app::NzNum(objIndex);
  in.plotAspect = aspect;
  in.plotSpan = span;
  const bool plotBlack = plot && resolveColor(plot->BackColor()) == vbBlack;
  in.marker = {curSurf, plotBlack, false};

  Canvas scratch(1, 1);  // without a picture box the walk still places the vertices
  CurrentSurfaceValues cur;
  // A failing walk leaves the result of an empty section.
  const SectionResult res = [&] {
    try {
      return DrawSection(plot ? static_cast<Surface&>(*plot) : scratch, printPage, in, ds,
                         ts.tracer.results().direction, cur);
    } catch (const std::exception&) {
      return SectionResult{};
    }
  }();
  ts.TiltedRefractor = res.tiltedRefractor;
  if (res.n > 0 || res.end == WalkEnd::Rows) form.TextSurf.setText(QString::number(curSurf));
  if (res.hasDia1) {
    SetListing(form, kDia1, res.dia1);
    const bool mm = ListingValue(form, kUnits).toString() == QLatin1String("mm");
    SetListing(form, kRelD, mm ? res.dia1 : res.dia1 * 25.4);
  }

  switch (res.end) {
    case WalkEnd::Rows:
      break;
    case WalkEnd::NewRow:
    case WalkEnd::TiltLimit:
    case WalkEnd::NullIndex:
      return;
    case WalkEnd::TiltedFirst: {
      // Refused once: the saved rows are brought back and drawn. When those have surface 1
      // tilted themselves, refusing again would only repeat at every redraw, so the drawing
      // then stops before surface 1 and the user mends it in the surface table.
      const QString rx = ListingValue(form, kRxName).toString();
      if (ds.InTiltRefusal) {
        ds.TiltedFirstRx = rx;
        return;
      }
      if (!rx.isEmpty() && rx == ds.TiltedFirstRx) return;
      Message(state, kMsgTiltedFirstSurface);
      ds.InTiltRefusal = true;
      Step([&] { form.MenuEditUndo_Click(); });
      ds.InTiltRefusal = false;
      // Whatever the undo brought back: a surface 1 still tilted is not refused again.
      Step([&] {
        if (app::NzNum(app::DLookup(state, "mAxis", "Rx Detail Temp", "[Surf] = 1", 0.0)) != 0)
          ds.TiltedFirstRx = rx;
      });
      return;
    }
  }
  // Surface 1 is drawn untilted: the prescription no longer needs the quiet stop.
  if (res.n >= 1) ds.TiltedFirstRx.clear();

  // Step 23.
  if (res.beyond99) {
    Step([&] { app::RunSQL(state, "DELETE FROM [Rx Detail Temp] WHERE Surf > 99"); });
    Step([&] { form.DataDetail.refresh(); });
    Message(state, kMsgSurfacesAfter99);
    Step([&] { form.LockControls(0); });
  }

  // Step 24.
  ds.SurfCount = res.n;
  if (printPage) {
    Step([&] {
      printPage->setCurrentX(ds.PrintX0);
      printPage->setCurrentY(ds.PrintY0);
      printPage->Print(ListingValue(form, kRxName).toString());
    });
  }

  // Step 25: a prescription being built by clicks ends at its row under construction, with no
  // focal-length trace, write-back or hint.
  if (state.catalogue.NewRxMode == -1) return;
  Step([&] { optics::TraceRx(state, 6, 6); });

  // Step 26: the focal length back into the listing, on a white plot only.
  const int16_t status = ts.TraceStatus();
  if (status == -3 || status == -4) return;
  if (!plotBlack) {
    const Value efl = ts.EFL();
    const double eflNum = Val(efl.toString());
    if (eflNum != 0) {
      SetListing(form, kDesignFL, efl);
      SetListing(form, kRelF, inch ? efl.number() * 25.4 : efl.number());
    } else {
      SetListing(form, kDesignFL, Value::null());
      SetListing(form, kRelF, 1e11);
    }
  }

  // Step 27.
  if (res.restoreFlag && ds.TiltHintShown == 0) {
    const int q = res.n;
    const Value& angle = ds.RestoreTiltDeg[static_cast<size_t>(std::clamp(q, 0, kMaxDrawnSurf))];
    Message(state, RestoreTiltHint(q, angle.isNumber() ? CStr(angle.number()) : angle.toString()));
    ds.TiltHintShown = -1;
  }
}

}  // namespace vm::display

namespace vm {

void MainForm::DrawRx(int16_t CurSurf) { display::DrawRx(state, *this, CurSurf); }

}  // namespace vm
