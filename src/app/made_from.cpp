/*
 * Builds records of the inputs that a shown or armed thing was made from, and compares a record
 * with the present. Common fills the fields that are read the same way for a record and for now:
 * the prescription name, the load fill count, the working-copy snapshot and the units text.
 * MadeFromNow then reads the wavelength, the ticked lines and the object boxes from the main form,
 * while MadeFromTrace takes them from the trace state as its last trace used them. operator==
 * compares only the inputs whose bits are set in `of`, and StillCurrent compares a record with a
 * fresh MadeFromNow built from the record's own bits and except surface.
 */
#include "app/made_from.h"

#include "app/app_state.h"
#include "app/object_boxes.h"
#include "app/trace_menu_items.h"
#include "catalogue/catalogue_state.h"
#include "optics/refractive_indices.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"

namespace vm::app {

namespace {

// The fields a user enters into a row of the working copy (the ray columns are the trace's).
bool SameUserFields(const optics::WorkingRow& a, const optics::WorkingRow& b) {
  return a.RxName == b.RxName && a.Surf == b.Surf && a.Type == b.Type && a.Medium == b.Medium &&
         a.Diameter == b.Diameter && a.R_of_C == b.R_of_C && a.Ecc == b.Ecc && a.BVal == b.BVal &&
         a.CVal == b.CVal && a.DVal == b.DVal && a.mAxis == b.mAxis && a.XDist == b.XDist && a.YDist == b.YDist;
}

bool SameIndices(const optics::WorkingRow& a, const optics::WorkingRow& b) {
  return a.N == b.N && a.No == b.No && a.Nred == b.Nred && a.Nblue == b.Nblue;
}

// The rows of two snapshots alike: the same surfaces in the same places, each with the same
// fields, but for the row of surface `except`, of which only the place counts.
bool SameRows(const optics::WorkingCopy* a, const optics::WorkingCopy* b, bool indices, int except) {
  // The same pointer, including two nulls, is equal without walking the rows.
  if (a == b) return true;
  if (!a || !b || a->rows.size() != b->rows.size()) return false;
  for (size_t k = 0; k < a->rows.size(); ++k) {
    const optics::WorkingRow& ra = a->rows[k];
    const optics::WorkingRow& rb = b->rows[k];
    // An exceptSurf of 0 or less means no exception. For the excepted surface, b must hold that
    // same surface at the same index, but its fields are skipped. So edits to the inserted surface
    // while its placing is armed leave the record matching.
    if (except > 0 && optics::SurfaceNumberOf(ra) == except) {
      if (optics::SurfaceNumberOf(rb) != except) return false;
      continue;
    }
    if (!SameUserFields(ra, rb) || (indices && !SameIndices(ra, rb))) return false;
  }
  return true;
}

// Values that are not valid are stored as 0. Two records with an invalid zone therefore compare
// equal whatever stale number the trace inputs held.
void ObjectAndZone(MadeFrom& m, const engine::TraceInputs& in) {
  m.zoneValid = in.zoneValid;
  m.zone = in.zoneValid ? in.zone : 0;
  // The kind comes first because an infinite distance carries no number. For example, an infinite
  // distance gives kind 2 and distance 0, and a typed 500 gives kind 1 and distance 500.
  m.objectKind = in.objectDistance.isInfinite() ? 2 : in.objectDistance.isNumber() ? 1 : 0;
  m.objectDistance = in.objectDistance.isNumber() ? in.objectDistance.value : 0;
  m.angleValid = in.objectAngleValid;
  m.angle = in.objectAngleValid ? in.objectAngleDeg : 0;
  m.heightValid = in.objectHeightValid;
  m.height = in.objectHeightValid ? in.objectHeight : 0;
}

// The inputs of `of` that hold for a record and for the present alike.
MadeFrom Common(AppState& state, unsigned of, int exceptSurf, std::shared_ptr<const optics::WorkingCopy> rows) {
  MadeFrom m;
  m.of = of;
  m.exceptSurf = exceptSurf;
  if (of & kPrescription) m.rxName = state.catalogue.CurRxName;
  if (of & kLoad) m.fills = state.catalogue.WorkingCopyFills;
  // Rows handed in by a trace are kept as its snapshot; otherwise the working copy is taken as it
  // is now.
  if (of & (kSurfaces | kIndices)) m.surfaces = rows ? std::move(rows) : optics::CurrentWorkingCopy(state);
  // With no main form the units stay an empty string on both sides of a comparison.
  if ((of & kUnits) && state.app.mainForm) m.units = ObjectBoxes(*state.app.mainForm).TextUnits.text();
  return m;
}

}  // namespace

bool MadeFrom::operator==(const MadeFrom& o) const {
  // Records built for different bits or a different excepted surface never match, whatever their
  // fields hold.
  if (of != o.of || exceptSurf != o.exceptSurf) return false;
  if ((of & kPrescription) && rxName != o.rxName) return false;
  if ((of & kLoad) && fills != o.fills) return false;
  if ((of & (kSurfaces | kIndices)) &&
      !SameRows(surfaces.get(), o.surfaces.get(), (of & kIndices) != 0, exceptSurf))
    return false;
  if ((of & kWavelengths) && (nm != o.nm || red != o.red || blue != o.blue)) return false;
  if ((of & kZone) && (zoneValid != o.zoneValid || zone != o.zone)) return false;
  if ((of & kObject) && (objectMedium != o.objectMedium || objectKind != o.objectKind || objectDistance != o.objectDistance ||
                         angleValid != o.angleValid || angle != o.angle || heightValid != o.heightValid ||
                         height != o.height))
    return false;
  if ((of & kUnits) && units != o.units) return false;
  return true;
}

MadeFrom MadeFromNow(AppState& state, unsigned of, int exceptSurf) {
  MadeFrom m = Common(state, of, exceptSurf, nullptr);
  // With no main form, the wavelength and object fields keep their defaults.
  if (!state.app.mainForm) return m;
  MainForm& form = *state.app.mainForm;
  if (of & kWavelengths) {
    m.nm = optics::DesignBoxNm(ObjectBoxes(form).ComboDesignNM.text());
    const TraceMenuItems menus(form);
    m.red = optics::CheckedItem(menus.MenuViewOptionsHydrogenRed);
    m.blue = optics::CheckedItem(menus.MenuViewOptionsCadmiumBlue);
  }
  // Zone and object fields are read together, so with only kZone set the object fields are filled
  // too, but operator== ignores them.
  if (of & (kZone | kObject)) ObjectAndZone(m, optics::ObjectAndZoneOf(optics::ReadTraceControls(state)));
  if (of & kObject) m.objectMedium = ObjectBoxes(form).TextObjectMedium.text();
  return m;
}

MadeFrom MadeFromTrace(AppState& state, std::shared_ptr<const optics::WorkingCopy> traced) {
  // A trace record always holds every trace input and never excepts a surface.
  MadeFrom m = Common(state, kTraceInputs, 0, std::move(traced));
  const optics::TraceState& ts = state.trace;
  m.nm = ts.indicesNm;
  m.red = ts.indicesRed;
  m.blue = ts.indicesBlue;
  m.objectMedium = ts.indicesObjectMedium;
  // The boxes as the trace parsed them.
  ObjectAndZone(m, ts.parsedBoxes.valid ? ts.parsedBoxes.inputs
                                        : optics::ObjectAndZoneOf(optics::ReadTraceControls(state)));
  return m;
}

bool StillCurrent(AppState& state, const MadeFrom& made) {
  // A record with no bits set compares nothing and so always stays current.
  return made.of == 0 || made == MadeFromNow(state, made.of, made.exceptSurf);
}

}  // namespace vm::app
