// The table of the XY plot's Y quantities.
#include "plots/y_quantities.h"

#include <array>

namespace vm::plots {

namespace {

using optics::PlotColumn;
using Q = YQuantity;
using Tol = ToleranceRule::Kind;

constexpr ToleranceRule FromReadOut(ReadOut r) { return {Tol::FromReadOut, r, 0}; }
constexpr ToleranceRule kNoBand{};
constexpr NextStep To(Q q) { return {NextRule::Always, q}; }

// In the enumeration's order. The cycle of Next Y with every group on and the object off the
// axis: LA', LZA', OSC, Chr', Coma, Dst %, FldCurv, L', Lz', LA' again; after a zone sweep LZA',
// Chr', Lz' (the L group ticked), LZA' again.
constexpr std::array<YQuantityRow, kYQuantityCount> kRows{{
    {Q::MarginalSpherical, "LA'", PlotColumn::MarginalSpherical, ReadOut::MarginalSpherical, false,
     FromReadOut(ReadOut::MarginalSphericalTolerance), false, YGroup::Aberrations, To(Q::ZonalSpherical),
     To(Q::ZonalSpherical)},
    {Q::ZonalSpherical, "LZA'", PlotColumn::ZonalSpherical, ReadOut::ZonalSpherical, true,
     FromReadOut(ReadOut::ZonalSphericalTolerance), false, YGroup::Aberrations, To(Q::Osc), To(Q::Chromatic)},
    {Q::Osc, "OSC", PlotColumn::Osc, ReadOut::Osc, false, {Tol::Fixed, ReadOut::OscTolerance, 0.0025f}, false,
     YGroup::Aberrations, To(Q::Chromatic), To(Q::Chromatic)},
    {Q::Chromatic, "Chr'", PlotColumn::Chromatic, ReadOut::Chromatic, true, FromReadOut(ReadOut::ChromaticTolerance),
     true, YGroup::Aberrations, {NextRule::IfOffAxis, Q::TangentialComa}, To(Q::ZonalL)},
    {Q::TangentialComa, "Coma", PlotColumn::TangentialComa, ReadOut::TangentialComa, false,
     FromReadOut(ReadOut::ComaTolerance), false, YGroup::ComaDistortion, To(Q::Distortion), To(Q::Distortion)},
    {Q::Distortion, "Dst %", PlotColumn::Distortion, ReadOut::Distortion, false,
     FromReadOut(ReadOut::DistortionTolerance), false, YGroup::ComaDistortion, To(Q::FieldCurvature),
     To(Q::FieldCurvature)},
    {Q::FieldCurvature, "FldCurv", PlotColumn::FieldCurvature, ReadOut::FieldCurvature, false, kNoBand, false,
     YGroup::ComaDistortion, {NextRule::IfLGroup, Q::MarginalL}, {NextRule::IfLGroup, Q::MarginalL}},
    {Q::MarginalL, "L'", PlotColumn::MarginalL, ReadOut::MarginalL, false, kNoBand, false, YGroup::ImageDistances,
     To(Q::ZonalL), To(Q::ZonalL)},
    {Q::ZonalL, "Lz'", PlotColumn::ZonalL, ReadOut::ZonalL, false, kNoBand, false, YGroup::ImageDistances,
     To(Q::MarginalSpherical), To(Q::ZonalSpherical)},
    // Never shown by Next Y: from it, as from no quantity at all, the cycle starts at LA'.
    {Q::PupilH, "H'", PlotColumn::PupilH, std::nullopt, false, kNoBand, false, YGroup::NotInCycle,
     To(Q::MarginalSpherical), To(Q::MarginalSpherical)},
}};

constexpr bool EachRowAtItsQuantity() {
  for (size_t k = 0; k < kRows.size(); ++k)
    if (static_cast<size_t>(kRows[k].quantity) != k) return false;
  return true;
}
static_assert(EachRowAtItsQuantity(), "each quantity's row stands at its place in the enumeration");

}  // namespace

const YQuantityRow& RowOf(YQuantity q) { return kRows.at(static_cast<size_t>(q)); }

QString CaptionOf(YQuantity q) { return QString::fromLatin1(RowOf(q).caption); }

}  // namespace vm::plots
