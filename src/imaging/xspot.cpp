#include "imaging/xspot.h"

#include <cmath>
#include <thread>

#include "imaging/xspot_reduction.h"
#include "imaging/xspot_trace.h"
#include "platform/vb.h"

namespace vm::imaging {

namespace {

using engine::SkewPass;
using engine::SkewSetup;

// The checks and steps before any ray, in the order the imaging takes them. False, with the
// status set, when the run cannot go on.
bool Prepare(const XSpotInputs& in, XSpotResult& r) {
  auto fail = [&r](XSpotStatus s) {
    r.status = s;
    return false;
  };
  if (in.width < 1 || in.height < 1 || in.width > kMaxPictureSide || in.height > kMaxPictureSide)
    return fail(XSpotStatus::NoPicture);
  r.width = in.width;
  r.height = in.height;
  const auto focus = FocusZOf(in.plane, in.paraxImageZ, in.marginalZ, in.otherFocus);
  if (!focus) return fail(XSpotStatus::NoImagePlane);
  r.focusZ = *focus;

  r.sourceRows = in.map.rows;
  r.sourceColumns = in.map.columns;
  if (in.map.rows < 1 || in.map.columns < 1) return fail(XSpotStatus::MapEmpty);
  if (in.map.rows > kMaxMapSide || in.map.columns > kMaxMapSide) return fail(XSpotStatus::MapTooLarge);

  r.fieldDeg = FieldOfViewDeg(in.objectAtInfinity, in.objectAngleDeg, in.objectHeight, in.objectDistance);
  r.pixelDeg = r.fieldDeg / static_cast<float>(in.map.rows);
  if (!in.effectiveDiameter || !(*in.effectiveDiameter > 0)) return fail(XSpotStatus::NoDiameter);
  r.airyDeg = AiryAngleDeg(in.designNm, *in.effectiveDiameter, in.unitsMm);
  if (!(r.fieldDeg > 0) || !std::isfinite(r.fieldDeg)) return fail(XSpotStatus::NoField);
  const double k = ReductionFactor(r.airyDeg, r.pixelDeg);
  if (!(k <= in.map.rows && k <= in.map.columns)) {
    r.reduction = k <= kMaxMapSide + 1 ? static_cast<int>(k) : kMaxMapSide + 1;
    return fail(XSpotStatus::MapSmallerThanKernel);
  }
  r.reduction = static_cast<int>(k);
  r.reductionText = ReductionText(in.map.rows, r.reduction);

  // The scale: with Autoscale the rounded image size times k, through the text of the label.
  if (in.autoscale) {
    if (!in.imageHeight || !std::isfinite(*in.imageHeight)) return fail(XSpotStatus::NoImageHeight);
    const auto rounded = RoundedImageSize(*in.imageHeight);
    if (!rounded) return fail(XSpotStatus::ImageTooSmall);
    double size = 0;
    parseNumber(*rounded, &size);
    r.scaleText = CStr(std::fabs(size * r.reduction));
    parseNumber(r.scaleText, &r.scale);
  } else {
    if (!in.typedScale || !std::isfinite(*in.typedScale)) return fail(XSpotStatus::NoScale);
    r.scale = std::fabs(*in.typedScale);
  }
  if (!(r.scale > 0)) return fail(XSpotStatus::NoScale);

  r.reduced = ReduceMap(in.map, r.reduction);
  if (r.reduced.rows == 1) return fail(XSpotStatus::OneRow);
  if (r.reduced.columns == 1) return fail(XSpotStatus::OneColumn);
  return true;
}

// The surfaces of each pass; false (status set) when one cannot be traced.
bool PrepareSystems(const XSpotInputs& in, std::array<engine::SkewSystem, 3>& systems, XSpotResult& r) {
  const SkewPass passes[3] = {SkewPass::Design, SkewPass::Red, SkewPass::Blue};
  r.passes = in.redAndBlue ? 3 : 1;
  for (int p = 0; p < r.passes; ++p) {
    engine::SkewSystem& sys = systems[static_cast<std::size_t>(p)];
    const SkewSetup setup = engine::PrepareSkewSystem(in.rows, passes[p], sys, in.axisTurn);
    if (setup == SkewSetup::Ok) continue;
    r.failedSurf = sys.failedSurf;
    r.failedPass = passes[p];
    r.status = setup == SkewSetup::NoSurfaces ? XSpotStatus::NoSurfaces
               : setup == SkewSetup::NewRow   ? XSpotStatus::UntracedRow
                                              : XSpotStatus::MissingIndex;
    return false;
  }
  return true;
}

// The field point of every bright reduced pixel and where its rays are drawn, row after row.
void AddPixels(const XSpotInputs& in, const ObjectMap& reduced, XSpotJob& job) {
  const int rows = reduced.rows, columns = reduced.columns;
  const int r0 = rows / 2 + 1, c0 = columns / 2 + 1;
  const float q = static_cast<float>(columns) / static_cast<float>(rows);
  const double angle = in.objectAngleDeg * std::atan(1.0) / 45;  // A in radians
  const double halfPi = 2 * std::atan(1.0);
  for (int i = 1; i <= rows; ++i) {
    const double pr = 100.0 * (r0 - i) / (rows / 2);  // +100 at the top row, 0 at the centre
    for (int c = 1; c <= columns; ++c) {
      const std::uint8_t grey = reduced.at(i - 1, c - 1);
      if (grey <= in.blackThreshold) continue;
      const double pc = q * (100.0 * (c - 1) / (c0 - 1) - 100);  // -100 q at the left column
      engine::BundleSource src;
      XSpotPixel px;
      px.grey = grey;
      if (in.objectAtInfinity) {
        // The bundle is traced in the meridional plane at the pixel's field angle theta; its
        // points are turned to the pixel's azimuth psi on the picture.
        const double alpha = -(pr / 100) * angle;
        const double psi = pr == 0 ? halfPi : std::atan(pc / pr);
        const double theta = alpha != 0 ? alpha / std::cos(psi) : -(pc / 100) * angle;
        src.parallel = true;
        src.l = -std::sin(theta), src.m = 0, src.n = std::cos(theta);
        px.ax = std::sin(psi), px.bx = -std::cos(psi);
        px.ay = std::cos(psi), px.by = std::sin(psi);
      } else {
        src.parallel = false;
        src.x = in.objectHeight * pr / 100;  // along the object height
        src.y = in.objectHeight * pc / 100;  // sagittal
        src.z = in.objectDistance;
        px.ax = 0, px.bx = -1, px.ay = -1, px.by = 0;  // drawn at (-y, -x)
      }
      job.sources.push_back(src);
      job.pixels.push_back(px);
    }
  }
}

}  // namespace

std::vector<engine::BundleSource> XSpotSources(const XSpotInputs& in, const ObjectMap& reduced) {
  XSpotJob job;
  AddPixels(in, reduced, job);
  return job.sources;
}

XSpotResult XSpot(const XSpotInputs& in, const std::atomic<bool>& cancel,
                  const std::function<void(double fraction)>& progress) {
  XSpotResult r;
  if (!Prepare(in, r)) return r;
  std::array<engine::SkewSystem, 3> systems;
  if (!PrepareSystems(in, systems, r)) return r;

  XSpotJob job;
  AddPixels(in, r.reduced, job);
  job.pupil = engine::CirclePupilGrid(in.pupilDia, PupilHalfGrid(in.raysPerPoint));
  // Blue, red, then design light, so that the design image is drawn last.
  if (r.passes == 3) job.passes = {{&systems[kBluePlane], kBluePlane}, {&systems[kRedPlane], kRedPlane}};
  job.passes.push_back({&systems[kDesignPlane], kDesignPlane});
  job.focusZ = r.focusZ;
  job.scale = r.scale;
  job.width = r.width;
  job.height = r.height;
  job.threads = in.threads > 0 ? in.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  job.progressEvery = in.progressEvery;

  XSpotTraced traced = TraceXSpotJob(job, cancel, progress);
  r.planes = std::move(traced.planes);
  r.bundlesTotal = traced.bundlesTotal;
  r.bundlesDone = traced.bundlesDone;
  r.rays = traced.rays;
  r.pointSumX = traced.pointSumX;
  r.pointSumY = traced.pointSumY;
  r.threadsUsed = traced.threadsUsed;
  r.status = traced.cancelled ? XSpotStatus::Cancelled : XSpotStatus::Done;
  return r;
}

}  // namespace vm::imaging
