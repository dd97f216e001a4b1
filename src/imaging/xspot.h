#pragma once
// The extended-object image (`XSpot` of the object-map window): an object map reduced to the
// resolution that diffraction allows, every reduced pixel brighter than the black threshold
// sent as a bundle of skew rays through the prescription, and every ray's point on the image
// plane set into the picture of the window's image view. Pure computation on what the window
// read at the start (no database, no controls); the rays are traced in batches on all cores.
//
// Picture: width x height pixels showing the square -S..S of the image plane (left to right,
// bottom to top), the image view's user scale. A ray sets the pixel that contains its point to
// its reduced pixel's grey; where several rays fall, the brightest grey stays, so the picture
// does not depend on the order in which rays are traced (and so not on the thread count).
// Each wavelength pass has its own plane: with red and blue light the picture shows the red
// pass in its red channel, the design pass in green and the blue pass in blue, so that
// lateral colour appears as coloured fringes; one pass is drawn in grey.
#include <QImage>
#include <QString>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "imaging/object_map.h"
#include "optics/engine/skew_bundle.h"
#include "optics/engine/skew_system.h"

namespace vm::imaging {

// The image plane checked in the Spot Diagram menu.
enum class ImagePlane : uint8_t { Parax, DLC, Midpoint, Other };

// Everything a run reads, taken once by the window's handler before the call.
struct XSpotInputs {
  ObjectMap map;  // the map file of ObjectFile (MapFileOf), as read
  // The surface snapshot: every row with its design, red and blue index; rows.front().no is
  // the object-space index. axisTurn: the last meridional trace's turns, or empty.
  std::vector<engine::SurfaceRow> rows;
  std::vector<double> axisTurn;

  // The object: "-INF" in TextObjectDistance, TextObjectAngle, TextObjectHeight.
  bool objectAtInfinity = true;
  double objectAngleDeg = 0;  // A, the half field of an object at infinity
  double objectDistance = 0;  // d, from the vertex of surface 1 (negative in front of it)
  double objectHeight = 0;    // H, the half field of an object at a finite distance
  bool unitsMm = true;        // TextUnits is not "in" (optics::InInches)
  double designNm = 587.6;    // the leading number of ComboDesignNM

  // The last full trace; nullopt where a read-out is empty or holds no number.
  ImagePlane plane = ImagePlane::Parax;
  double paraxImageZ = 0;                   // ParaxImageZ
  std::optional<double> marginalZ;          // read-out MarginalL, for DLC and Midpoint
  double otherFocus = 0;                    // OtherFocus, for Other
  std::optional<double> imageHeight;        // read-out ImageHeight, for Autoscale
  std::optional<double> effectiveDiameter;  // read-out EffectiveDiameter
  double pupilDia = 0;                      // PupilDia

  // The window's options.
  int raysPerPoint = 5;   // the Number of Rays item checked: 80, 30, 15, otherwise 5
  bool redAndBlue = false;  // Include Red & Blue-light Imaging
  bool autoscale = true;
  std::optional<double> typedScale;  // the Top scale label without Autoscale
  int blackThreshold = 0;            // [Program Defaults].[BlackThreshhold]

  // The image view's picture in pixels.
  int width = 0, height = 0;

  // 0: every core of the machine. The result is the same for every count.
  int threads = 0;
  // The least time between two calls of the progress callback.
  std::chrono::steady_clock::duration progressEvery = std::chrono::milliseconds(40);
};

// How a run ended. Every status but Done and Cancelled stops it before any ray is traced and
// has a message (XSpotMessage).
enum class XSpotStatus : uint8_t {
  Done,
  Cancelled,         // the cancel flag was set (Esc, or the window closing)
  NoPicture,         // width or height outside 1..kMaxPictureSide
  NoImagePlane,      // DLC or Midpoint without a marginal image distance
  MapEmpty,          // a map without rows or columns
  MapTooLarge,       // more than kMaxMapSide rows or columns
  NoDiameter,        // the effective diameter is missing, 0 or negative
  NoField,           // the object subtends no angle (angle, height or distance 0)
  NoImageHeight,     // Autoscale without an image height
  ImageTooSmall,     // Autoscale with an image height of at most 0.00001
  NoScale,           // without Autoscale, a scale that is missing or 0
  MapSmallerThanKernel,  // fewer rows or columns than k: nothing is left after the reduction
  OneRow,            // the reduced map has one row
  OneColumn,         // the reduced map has one column
  NoSurfaces,        // the prescription has no surfaces
  UntracedRow,       // a surface row of type "New" or that could not be read
  MissingIndex,      // a surface without an index for one of the passes
};

inline constexpr int kMaxPictureSide = 4096;

// Planes of the picture, by pass.
enum PassPlane : int { kDesignPlane = 0, kRedPlane = 1, kBluePlane = 2 };

struct XSpotResult {
  XSpotStatus status = XSpotStatus::Done;
  int16_t failedSurf = 0;  // UntracedRow and MissingIndex: the surface (0: object space)
  engine::SkewPass failedPass = engine::SkewPass::Design;  // MissingIndex: the pass

  // The reduction.
  int sourceRows = 0, sourceColumns = 0;  // R0, C0
  float fieldDeg = 0;                     // F, the full field along the map's rows
  float pixelDeg = 0;                     // P = F / R0
  double airyDeg = 0;                     // the angular diameter of the Airy disk
  int reduction = 0;                      // k
  ObjectMap reduced;                      // R x C block means (for temp.txt)
  QString reductionText;                  // StatusBar2

  // The picture's scale: S, and with Autoscale the text for the Top scale label (else empty).
  double scale = 0;
  QString scaleText;
  double focusZ = 0;  // the image plane's distance from the last vertex (FocusZ)

  // The picture: width x height, row 0 at the top; planes[kDesignPlane] always, the red and
  // blue planes with red and blue light (else empty).
  int width = 0, height = 0;
  int passes = 0;
  std::array<std::vector<std::uint8_t>, 3> planes;

  // What was traced.
  std::int64_t bundlesTotal = 0;  // bright reduced pixels x passes
  std::int64_t bundlesDone = 0;
  engine::BundleCounts rays;
  // The points of those rays on the image plane, summed: with rays.landed a checksum of the
  // image (the benchmark compares it with its yardstick's).
  double pointSumX = 0, pointSumY = 0;
  int threadsUsed = 0;
};

// Runs the imaging. progress (may be empty) is called on the calling thread, at most once per
// progressEvery, with the fraction done (0..1); the caller may let window events run in it.
// cancel is read throughout by every thread: once it is set the run stops within one chunk of
// rays per thread, returns Cancelled and keeps what was traced. Clear it before the call.
XSpotResult XSpot(const XSpotInputs& in, const std::atomic<bool>& cancel,
                  const std::function<void(double fraction)>& progress = {});

// The object points XSpot sends its bundles from, for the reduced map (result.reduced of a
// run on the same inputs): every bright pixel, row after row.
std::vector<engine::BundleSource> XSpotSources(const XSpotInputs& in, const ObjectMap& reduced);

// The picture to show in the image view (black where nothing fell).
QImage XSpotPicture(const XSpotResult& result);

// The message for a status that stopped the run; empty for Done and Cancelled.
QString XSpotMessage(const XSpotInputs& in, const XSpotResult& result);

// The object map of ObjectFile (a map file, or the map beside a picture), read with every
// check of the map reader: a grey level above 255, uneven rows or a map over the size cap get
// the reader's message and no map.
MapRead LoadXSpotMap(const QString& objectFile);

// The status bar while the run goes: the plane's name, "   <Esc> to Cancel" and the share done
// ("Parax   <Esc> to Cancel   37%").
QString XSpotRunningText(ImagePlane plane, double fraction);

// The status bar at the end (after Esc too): the plane's name and the size of one map pixel.
QString XSpotFinishText(ImagePlane plane, const XSpotInputs& in, const XSpotResult& result);

// "Parax", "DLC", "Midpoint" or "Other".
QString ImagePlaneName(ImagePlane plane);

}  // namespace vm::imaging
