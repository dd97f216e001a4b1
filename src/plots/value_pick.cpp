// A click on the XY plot sets the swept parameter to the X value under the pointer: a surface
// value is written into the working copy with the values the sweep coupled to it, in one
// transaction, and the prescription is traced again, with the offer to scale it back to its former
// focal length; an object distance goes into the object box; an index opens the glass catalogue
// as a picker for the surface's medium.
#include <cmath>

#include "app/main_form.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/glass_catalog.h"
#include "display/drawing_state.h"
#include "optics/trace_state.h"
#include "optics/working_copy_rows.h"
#include "platform/db/database.h"
#include "plots/plot_state.h"
#include "plots/sweep_parameter.h"
#include "plots/value_pick.h"
#include "plots/xy_plot.h"
#include "platform/format.h"
#include "platform/stored_number.h"
#include "platform/vb.h"

namespace vm::plots {

namespace {

using engine::Sweep;

constexpr int16_t kRightButton = 2;
// The X-Val box's format: the value asked about and written is the one the box shows.
const QString kPointerFormat = QStringLiteral("####0.000");
const QString kAccessError = QStringLiteral("An unspecified data access error has occurred!");
const QString kNotAdmissible = QStringLiteral("The selected value is not admissible.");

bool AskYesNo(AppState& s, const QString& question) { return s.dialogs->msgBox(question, vbYesNo) == vbYes; }

// One field of one working-copy row; a row that is not there fails the pick.
void SetField(AppState& s, int surf, SurfaceField field, const Value& v) {
  const int changed = optics::SetSurfaceField(app::ProgramDb(s), surf, field, v);
  if (changed == 0) throw VbError(3021, QStringLiteral("No current record."));
}

// The field a surface value writes on the picked row.
SurfaceField FieldOf(Sweep param) {
  switch (param) {
    case Sweep::R: return SurfaceField::RofC;
    case Sweep::E: return SurfaceField::Ecc;
    case Sweep::B: return SurfaceField::BVal;
    case Sweep::C: return SurfaceField::CVal;
    case Sweep::D: return SurfaceField::DVal;
    default: return SurfaceField::XDist;  // T: the distance in front of the surface
  }
}

// The picked value and the values the sweep coupled to it, all or none.
void WritePick(AppState& s, Sweep param, int surf, double x, std::optional<SurfaceType> eccType) {
  const optics::TraceState& ts = s.trace;
  db::Transaction transaction(*s.app.ProgramDb);
  if (param == Sweep::E) SetField(s, surf, SurfaceField::Type, Value(optics::TypeText(*eccType)));
  SetField(s, surf, FieldOf(param), Value(x));
  const int count = static_cast<int>(app::NzNum(s.drawing.SurfCount));
  if (surf < count) {
    if (ts.HoldElementCurvature == -1) {
      // The element keeps its curvature: the second radius follows the first.
      const double dir = surf >= 0 && surf <= engine::kMaxSurf ? ts.results().direction[static_cast<size_t>(surf)] : 1;
      const float t = 1.0f / static_cast<float>(x) - ts.HeldCurvature / static_cast<float>(dir);
      const float r2 = t == 0 ? 999999.0f : 1.0f / t;
      if (!IsStorableNumber(r2)) throw VbError(6, QStringLiteral("Overflow"));  // all of the pick undone
      SetField(s, surf + 1, SurfaceField::RofC, Value(static_cast<double>(r2)));
      if (r2 != 999999.0f) SetField(s, surf + 1, SurfaceField::Type, Value(optics::TypeText(SurfaceType::Sphere)));
    } else if (ts.HoldEqualRadii == -1) {
      SetField(s, surf + 1, SurfaceField::RofC, Value(x));
    }
    if (ts.HoldOppositeDist == -1) SetField(s, surf + 1, SurfaceField::XDist, Value(-x));
  }
  if (ts.HoldEqualSurfaces == -1 && param != Sweep::T) {
    // The light passes the surface twice: its second pass takes the same value.
    if (param == Sweep::E) SetField(s, surf + 2, SurfaceField::Type, Value(optics::TypeText(*eccType)));
    SetField(s, surf + 2, FieldOf(param), Value(x));
  }
  transaction.commit();
}

std::optional<double> NumberIn(const QString& text) {
  double v = 0;
  if (parseNumber(text, &v) != NumberParse::Ok) return std::nullopt;
  return v;
}

// The offer to scale the prescription back to its former focal length f0 after a surface pick;
// none for an afocal design before or after (a focal length that is no number). True when the
// prescription was scaled.
bool OfferFocalLengthRestore(AppState& s, MainForm& f, const QString& f0Text) {
  const std::optional<double> f1 = NumberIn(s.trace.readOuts.text(ReadOut::FocalLength));
  const std::optional<double> f0 = NumberIn(f0Text);
  if (!f1 || !f0 || *f1 == 0 || *f0 == 0) return false;
  bool scaled = false;
  if (*f0 * *f1 > 0) {
    if (AskYesNo(s, QStringLiteral("The original system focal length may have changed. Would you like to restore it?"))) {
      const double k = std::fabs(*f0 / *f1);
      optics::ScaleToFocalLength(app::ProgramDb(s), k);
      scaled = true;
    }
    f.DataDetail.refresh();
  } else {
    s.dialogs->msgBox("Note that resetting " + f.XAxisLabel.text() +
                          "has resulted in a sign change in the system focal length.",
                      vbOKOnly);
  }
  return scaled;
}

// A surface value: false when it was refused.
bool PickSurfaceValue(AppState& s, MainForm& f, Sweep param, float pointerX) {
  const QString text = PickText(pointerX, s.trace.PlotXParam);
  if (!AskYesNo(s, "Reset " + f.XAxisLabel.text() + " = " + text + " ?")) return true;
  const double x = Val(text);
  // A value no field could hold (the pointer far out on a plot of typed limits) is not written.
  if (NumberEntryOf(x) != NumberEntry::Number) {
    s.dialogs->msgBox(kNotAdmissible, vbOKOnly);
    return false;
  }
  std::optional<SurfaceType> eccType;
  if (param == Sweep::E) {
    eccType = EccentricityType(x);
    if (!eccType) {
      s.dialogs->msgBox(kNotAdmissible, vbOKOnly);
      return false;
    }
  }
  f.MenuPlotYScale.setChecked(true);
  f.MenuFileSave.setEnabled(true);
  s.catalogue.RxModified = -1;
  const QString f0 = s.trace.readOuts.text(ReadOut::FocalLength);
  WritePick(s, param, PickedSurface(s), x, eccType);
  // From here the working copy holds the pick: it is traced again however the rest ends. The
  // trace after the offer runs only when the prescription was scaled: tracing the same rows
  // again would only repeat the first trace's messages.
  bool scaled = false;
  try {
    f.DataDetail.refresh();
    f.MenuTraceAxialOblique_Click();
    scaled = OfferFocalLengthRestore(s, f, f0);
  } catch (const RuntimeError&) {
    f.MenuTraceAxialOblique_Click();
    throw;
  }
  if (scaled) f.MenuTraceAxialOblique_Click();
  return true;
}

void PickObjectDistance(AppState& s, MainForm& f, float pointerX) {
  const QString text = PickText(pointerX, s.trace.PlotXParam);
  if (!AskYesNo(s, "Reset Object Distance for this Rx to " + text + " ?")) return;
  f.TextObjectDistance.setText(text);
  f.MenuTraceAxialOblique_Click();
}

void PickMedium(AppState& s, MainForm& f, float pointerX) {
  const QString nm = Str(Val(f.ComboDesignNM.text())).trimmed();
  if (!AskYesNo(s, "Do you wish to pick a medium with Index = " + PickText(pointerX, s.trace.PlotXParam) + " for " + nm + " nm?"))
    return;
  // The picker writes into the surface grid's current row: the swept surface's.
  const int surf = PickedSurface(s);
  f.DataDetail.findFirst([&](const db::Recordset& rs) { return rs.value(SurfaceField::Surf).toDouble() == surf; });
  catalogue::ShowGlassCatalog(s, true);
}

// The pick on the sweep plot shown; false when it ended early.
bool ApplyPick(AppState& s, MainForm& f, float pointerX) {
  const Sweep param = s.trace.PlotXParam;
  // A pointer beyond a Single (a plot scaled to limits no Single holds) has no value to write.
  if (!std::isfinite(pointerX)) {
    s.dialogs->msgBox(kNotAdmissible, vbOKOnly);
    return false;
  }
  if (IsSurfaceValue(param)) return PickSurfaceValue(s, f, param, pointerX);
  if (param == Sweep::O) PickObjectDistance(s, f, pointerX);
  else if (param == Sweep::I) PickMedium(s, f, pointerX);
  return true;
}

}  // namespace

std::optional<SurfaceType> EccentricityType(double ecc) {
  if (ecc < 0) return std::nullopt;
  if (ecc == 0) return SurfaceType::Sphere;
  if (ecc < 1) return SurfaceType::Ellipse;
  if (ecc == 1) return SurfaceType::Parabola;
  return SurfaceType::Hyperbola;
}

QString PickText(float x, engine::Sweep param) {
  // An aspheric coefficient is far below the box's three decimals: it keeps the plot's precision.
  if (IsAsphericCoefficient(param)) return Str(x).trimmed();
  return Format(x, kPointerFormat);
}

bool SweepPlotShown(const AppState& state) {
  const optics::TraceState& ts = state.trace;
  const display::ScreenState& screen = state.drawing.Screen;
  if (ts.PlotXParam == Sweep::None || ts.PlotXParam == Sweep::HTanU || !screen.yCaptionShown) return false;
  // The plot on the screen drew the quantity shown of the sweep the pick writes into: its
  // parameter at its surface (a Plot that stopped short may have moved PlotSurf).
  return state.plots.PlotYName && screen.yCaption.quantity == state.plots.PlotYName &&
         screen.xCaption.sweep == ts.PlotXParam && screen.xCaption.sweptSurface == ts.PlotSurf;
}

int PickedSurface(const AppState& state) {
  const optics::TraceState& ts = state.trace;
  return ts.PlotSurf + (ts.PlotXParam == Sweep::T ? 1 : 0);
}

}  // namespace vm::plots

namespace vm {

void MainForm::Plot_MouseUp(int16_t Button, int16_t, float X, float) {
  AppState& s = state;
  LabelXVal.setCaption(QStringLiteral("X-Val"));
  if (Button == plots::kRightButton) return;
  const display::DrawingState& lim = s.drawing;
  if (!(X >= lim.PlotXLo && X <= lim.PlotXHi)) return;
  bool completed = true;
  // The pick's traces say a missing index once.
  const optics::OneMissingIndexMessage once(s.trace);
  if (plots::SweepPlotShown(s)) {
    try {
      completed = plots::ApplyPick(s, *this, X);
    } catch (const RuntimeError&) {
      s.dialogs->msgBox(plots::kAccessError, vbOKOnly);
      completed = false;
    }
  }
  // A left click within the plot's X range gives up a pending library insertion.
  if (completed) s.catalogue.LibInsertAfter = 0;
}

}  // namespace vm
