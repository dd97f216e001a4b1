// The publishing end of a trace: the ray columns of the working copy, the 24 read-outs under
// the drawing with their colours, the caption over the paraxial image distance, and the ray
// drawing.
#include "optics/trace_publish.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include "app/read_out_boxes.h"
#include "app/table_columns.h"
#include "optics/trace_state.h"
#include "platform/colors.h"
#include "platform/db/statement.h"
#include "platform/format.h"

namespace vm::optics {

namespace {

// Whether the snapshot's row holds the values the trace left for family f (a NaN as Null, as
// the table stores it).
bool Holds(const WorkingRow& w, const engine::RowRayColumns& row, int f) {
  // The same bits are the same values (the usual case: this trace computed them before).
  const engine::FamilyColumns& of = engine::kFamilyColumns[static_cast<size_t>(f)];
  const size_t first = static_cast<size_t>(of.first);
  if (std::memcmp(&w.ray.v[first], &row.value.v[first], static_cast<size_t>(of.count) * sizeof(double)) == 0)
    return true;
  for (size_t k = first; k < first + static_cast<size_t>(of.count); ++k) {
    const double held = w.ray.v[k];
    const double d = row.value.v[k];
    if (!(std::isnan(d) ? std::isnan(held) : held == d)) return false;
  }
  return true;
}

}  // namespace

void WriteRayColumns(AppState& state, WorkingCopy& copy) {
  TraceState& ts = state.trace;
  engine::TraceResults& r = ts.tracer.results();
  db::Database* db = state.app.ProgramDb.get();
  if (!db || (r.columnSurfaces[0] == 0 && r.columnSurfaces[1] == 0)) return;

  // The snapshot's row of each surface. While the snapshot is the working copy as it stands, a
  // family whose values its row already holds is not written again (a repeated trace of an
  // unchanged prescription writes nothing), and a surface it has no row of has none in the table
  // either. Otherwise every family the trace wrote is written.
  const bool current = IsCurrent(state, copy);
  std::array<WorkingRow*, engine::kMaxSurf + 1> rowOf{};
  for (WorkingRow& w : copy.rows)
    if (const int s = SurfaceNumberOf(w); s != 0 && !rowOf[static_cast<size_t>(s)]) rowOf[static_cast<size_t>(s)] = &w;
  struct RowWrite {
    int surf;
    unsigned mask;
  };
  std::array<RowWrite, engine::kMaxSurf> writes;
  int count = 0;
  // The surfaces written, in surface order, by the bits of columnSurfaces.
  for (size_t word = 0; word < r.columnSurfaces.size(); ++word)
    for (uint64_t bits = r.columnSurfaces[word]; bits; bits &= bits - 1) {
      const int s = static_cast<int>(word * 64) + std::countr_zero(bits);
      if (s < 1 || s > engine::kMaxSurf) continue;
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(s)];
      unsigned mask = row.writtenMask;
      if (current) {
        const WorkingRow* w = rowOf[static_cast<size_t>(s)];
        for (int f = 0; f < engine::kFamilyCount && w; ++f)
          if ((mask & (1u << f)) && Holds(*w, row, f)) mask &= ~(1u << f);
        if (!w) mask = 0;
      }
      if (mask) writes[static_cast<size_t>(count++)] = {s, mask};
    }

  // Held back by the connection: written inside its next transaction that writes the program
  // database (or reads these columns), so a trace makes no commit of its own. The snapshot
  // holds them from now on, and so does every later read of the working copy. The connection
  // changes nothing now: what was current stays current.
  if (count > 0) {
    HeldRayColumns& held = HeldRayColumns::heldBy(*db);
    for (int i = 0; i < count; ++i) {
      const RowWrite& wr = writes[static_cast<size_t>(i)];
      const engine::RowRayColumns& row = r.columns[static_cast<size_t>(wr.surf)];
      HeldRayColumns::Row& h = held.rows[static_cast<size_t>(wr.surf)];
      h.families |= wr.mask;
      ForEachColumnOf(wr.mask, [&](engine::RayColumn c) { h.value[c] = row.value[c]; });
      if (WorkingRow* w = rowOf[static_cast<size_t>(wr.surf)])
        ForEachColumnOf(wr.mask, [&](engine::RayColumn c) { w->ray[c] = row.value[c]; });
    }
  }
  ts.tracer.clearColumnWrites();
}

namespace {

// What the read-outs show of the results of the last plain trace.
ReadOutValues ReadOutValuesOf(const TraceState& ts) {
  const engine::TraceResults& r = ts.results();
  ReadOutValues v;
  v.designIndexMissing = r.designIndexMissing;
  v.paraxialL = r.rayResult(RayCode::Paraxial, 0);
  v.marginalL = r.rayResult(RayCode::Marginal, 0);
  v.zonalL = r.rayResult(RayCode::Zonal, 0);
  v.redL = r.rayResult(RayCode::Red, 0);
  v.blueL = r.rayResult(RayCode::Blue, 0);
  v.efl = ts.EFL();
  v.marginalSpherical = r.marginalSpherical[0];
  v.zonalSpherical = r.zonalSpherical[0];
  v.sineOffense = r.sineOffense[0];
  v.longitudinalColor = r.longitudinalColor[0];
  v.tangentialComa = r.tangentialComa[0];
  v.distortionPct = r.distortionPct[0];
  v.fieldCurvature = r.fieldCurvature[0];
  v.chiefImageHeight = r.chiefImageHeight[0];
  v.marginalTolerance = r.marginalTolerance;
  v.zonalTolerance = r.zonalTolerance;
  v.colorTolerance = r.colorTolerance;
  v.comaTolerance = r.comaTolerance;
  v.secondarySpectrum = r.secondarySpectrum;
  v.lateralColor = r.lateralColor;
  v.effectiveDiameter = r.effectiveDiameter;
  v.fNumber = r.fNumber;
  v.redBlueMsgShown = r.redBlueMsgShown;
  v.tracedOblique = r.tracedOblique;
  v.redIndexMissing = r.redIndexMissing;
  v.blueIndexMissing = r.blueIndexMissing;
  v.parabasal = r.parabasalLabel;
  // The rays a plain trace runs for the read-outs: the axial ones, and the oblique ones with them.
  using enum RayCode;
  constexpr uint32_t kAxial = engine::CodeBits({Paraxial, Parabasal, Marginal, Zonal, Red, Blue, FocalLength, StopImaging});
  constexpr uint32_t kOblique = engine::CodeBits({ObliqueTop, ObliqueBottom, Chief, ChiefRed, ChiefBlue});
  const uint32_t wanted = kAxial | (r.tracedOblique ? kOblique : 0u);
  v.lostCodes = wanted & ~r.tracedCodes;
  return v;
}

// The read-outs of the results of a plain trace, with their colours.
ReadOuts ReadOutsOf(const ReadOutValues& r) {
  ReadOuts out;
  // A design index missing (-2) was traced through after its message had been shown once: the
  // numbers would be computed with n = -2, so the boxes are left empty rather than showing them.
  if (r.designIndexMissing) return out;

  // Each value goes to Format as the type it has: a Single shows its seven significant digits.
  const auto show = [&out](ReadOut k, auto v, const QString& format) { out.setText(k, Format(v, format)); };
  static const QString f6 = QStringLiteral("0.#####0"), f4 = QStringLiteral("0.###0"),
                       f3 = QStringLiteral("0.###"), f2 = QStringLiteral("0.##");
  show(ReadOut::ParaxialL, r.paraxialL, f6);
  show(ReadOut::MarginalL, r.marginalL, f6);
  show(ReadOut::ZonalL, r.zonalL, f6);
  show(ReadOut::RedL, r.redL, f6);
  show(ReadOut::BlueL, r.blueL, f6);
  show(ReadOut::FocalLength, r.efl, f3);
  show(ReadOut::MarginalSpherical, r.marginalSpherical, f6);
  show(ReadOut::ZonalSpherical, r.zonalSpherical, f6);
  show(ReadOut::Osc, r.sineOffense, f6);
  show(ReadOut::Chromatic, r.longitudinalColor, f6);
  show(ReadOut::TangentialComa, r.tangentialComa, f4);
  show(ReadOut::Distortion, r.distortionPct, f4);
  show(ReadOut::MarginalSphericalTolerance, r.marginalTolerance, f4);
  show(ReadOut::ZonalSphericalTolerance, r.zonalTolerance, f4);
  out.setText(ReadOut::OscTolerance, QStringLiteral("0.0025"));
  show(ReadOut::ChromaticTolerance, r.colorTolerance, f4);
  show(ReadOut::ComaTolerance, r.comaTolerance, f4);
  out.setText(ReadOut::DistortionTolerance, QStringLiteral("1.0"));
  show(ReadOut::SecondarySpectrum, r.secondarySpectrum, f4);
  show(ReadOut::FieldCurvature, r.fieldCurvature, f4);
  show(ReadOut::LateralColor, r.lateralColor, f4);
  show(ReadOut::ImageHeight, r.chiefImageHeight, f4);
  show(ReadOut::EffectiveDiameter, r.effectiveDiameter, f2);
  show(ReadOut::FNumber, r.fNumber, f2);

  // Colours: the quantity as the reduction left it (a Single), not the rounded text; a value
  // equal to its tolerance is within it.
  const auto judge = [&out](ReadOut k, bool beyond) { out.setColour(k, beyond ? kLightRed : kGreen); };
  const bool sphericalBeyond = std::abs(r.marginalSpherical) > r.marginalTolerance;
  judge(ReadOut::MarginalSpherical, sphericalBeyond);
  if (sphericalBeyond)
    out.setText(ReadOut::ZonalSpherical, QString());
  else
    judge(ReadOut::ZonalSpherical, std::abs(r.zonalSpherical) > r.zonalTolerance);
  judge(ReadOut::Osc, !(std::abs(r.sineOffense) <= 0.0025f));
  const bool colourBeyond = std::abs(r.longitudinalColor) > r.colorTolerance;
  judge(ReadOut::Chromatic, colourBeyond);
  if (colourBeyond) out.setText(ReadOut::SecondarySpectrum, QString());

  // The oblique quantities come from the oblique rays. A trace that did not trace them (the axial
  // rays alone) would show what the zeroed arrays give, or values of an earlier trace; their boxes
  // stay empty and neutral instead.
  if (r.tracedOblique) {
    judge(ReadOut::TangentialComa, std::abs(r.tangentialComa) > r.comaTolerance);
    judge(ReadOut::Distortion, std::abs(r.distortionPct) > 1.0f);
  } else {
    for (ReadOut k : {ReadOut::TangentialComa, ReadOut::Distortion, ReadOut::FieldCurvature, ReadOut::LateralColor,
                      ReadOut::ImageHeight})
      out.setText(k, QString());
  }

  if (r.redBlueMsgShown == -1)
    for (ReadOut k : {ReadOut::Chromatic, ReadOut::SecondarySpectrum, ReadOut::LateralColor}) out.setText(k, QString());
  // The image distance of a colour traced through a missing index (n = -2) is no result.
  if (r.redIndexMissing) out.setText(ReadOut::RedL, QString());
  if (r.blueIndexMissing) out.setText(ReadOut::BlueL, QString());
  if (out.text(ReadOut::FocalLength).contains(QLatin1String("INF")))
    for (ReadOut k : {ReadOut::Osc, ReadOut::Chromatic, ReadOut::TangentialComa, ReadOut::Distortion})
      out.setText(k, QString());

  // A read-out that needs a ray which was lost is no result: empty and neutral (the trace has
  // told the user why).
  if (r.lostCodes != 0) {
    using enum RayCode;
    const RayCode paraxial = r.parabasal ? Parabasal : Paraxial;
    struct Need {
      ReadOut readOut;
      std::initializer_list<RayCode> codes;
    };
    const Need needs[] = {
        {ReadOut::ParaxialL, {paraxial}},
        {ReadOut::MarginalL, {Marginal}},
        {ReadOut::ZonalL, {Zonal}},
        {ReadOut::RedL, {Red}},
        {ReadOut::BlueL, {Blue}},
        {ReadOut::FocalLength, {FocalLength, paraxial}},
        {ReadOut::MarginalSpherical, {paraxial, Marginal}},
        {ReadOut::ZonalSpherical, {paraxial, Zonal}},
        {ReadOut::Osc, {Paraxial, paraxial, Marginal, StopImaging}},
        {ReadOut::Chromatic, {Red, Blue}},
        {ReadOut::TangentialComa, {Marginal, ObliqueTop, ObliqueBottom, Chief}},
        {ReadOut::Distortion, {Paraxial, paraxial, FocalLength, Chief}},
        {ReadOut::MarginalSphericalTolerance, {Marginal}},
        {ReadOut::ZonalSphericalTolerance, {Marginal}},
        {ReadOut::ChromaticTolerance, {Zonal}},
        {ReadOut::ComaTolerance, {Marginal}},
        {ReadOut::SecondarySpectrum, {Zonal, Red, Blue}},
        {ReadOut::FieldCurvature, {Marginal, ObliqueTop, ObliqueBottom}},
        {ReadOut::LateralColor, {paraxial, ChiefRed, ChiefBlue}},
        {ReadOut::ImageHeight, {paraxial, Chief}},
        {ReadOut::EffectiveDiameter, {Marginal}},
        {ReadOut::FNumber, {Marginal, FocalLength, paraxial}},
    };
    for (const Need& n : needs)
      for (RayCode code : n.codes)
        if (r.lostCodes & engine::CodeBit(code)) {
          out.setText(n.readOut, QString());
          out.setColour(n.readOut, vbButtonFace);
          break;
        }
  }
  return out;
}

}  // namespace

void WriteReadOuts(AppState& state, const WorkingCopy* traced) {
  TraceState::MadeReadOuts& made = state.trace.madeReadOuts;
  const ReadOutValues values = ReadOutValuesOf(state.trace);
  if (!made.valid || !(made.values == values)) {
    made.readOuts = ReadOutsOf(values);
    made.values = values;
    made.valid = true;
  }
  // The snapshot traced is kept with the record: the cache's own, or a copy of another.
  std::shared_ptr<const WorkingCopy> rows;
  if (traced) {
    const std::shared_ptr<WorkingCopy>& kept = state.trace.workingCopy.copy;
    rows = kept.get() == traced ? kept : std::make_shared<const WorkingCopy>(*traced);
  }
  made.from = app::MadeFromTrace(state, std::move(rows));
  ShowReadOuts(state, made.readOuts);
}

void ShowReadOuts(AppState& state, const ReadOuts& shown) {
  state.trace.readOuts = shown;
  state.trace.paraxialReadOutShown = true;
  if (!state.app.mainForm) return;
  const app::ReadOutBoxes form(*state.app.mainForm);
  for (int k = 0; k < kReadOutCount; ++k) {
    const auto r = static_cast<ReadOut>(k);
    form.readOutBox(r).setText(shown.text(r));
    form.readOutBox(r).setBackColor(shown.colour(r));
  }
}

void ClearReadOutTexts(AppState& state) {
  ReadOuts shown = state.trace.readOuts;
  shown.clearTexts();
  ShowReadOuts(state, shown);
}

void ClearReadOutColours(AppState& state) {
  ReadOuts shown = state.trace.readOuts;
  shown.clearColours();
  ShowReadOuts(state, shown);
}

void PublishTracePass(AppState& state, const engine::TraceCall& call, WorkingCopy& copy) {
  const engine::TraceResults& r = state.trace.results();
  // The ray columns of this pass, before the drawing reads them.
  WriteRayColumns(state, copy);
  if (MainForm* form = state.app.mainForm; form && r.labelSet)
    app::ReadOutBoxes(*form).readOutCaption(ReadOut::ParaxialL).setCaption(r.parabasalLabel ? QStringLiteral("Parabasal l'")
                                                : QStringLiteral("Paraxial l'"));
  if (call.pointIdx == 0 && call.firstRay == RayCode::Paraxial &&
      (call.lastRay == RayCode::ChiefBlue || call.lastRay == RayCode::StopImaging) && state.trace.FanMode == 0)
    WriteReadOuts(state, &copy);
  if (call.pointIdx == 0 && r.partialTrace == 0 && state.trace.drawRays) state.trace.drawRays(state, copy);
}

}  // namespace vm::optics
