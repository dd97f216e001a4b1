// What the window shows of an extended-object image: the messages of a run that could not
// start, the status-bar texts and the picture.
#include <algorithm>
#include <cmath>

#include "imaging/map_file.h"
#include "imaging/map_paths.h"
#include "imaging/skew_setup_message.h"
#include "imaging/xspot.h"
#include "platform/format.h"

namespace vm::imaging {

namespace {

// The default branch covers the design pass and any other value.
QString PassName(engine::SkewPass pass) {
  switch (pass) {
    case engine::SkewPass::Red: return "red";
    case engine::SkewPass::Blue: return "blue";
    default: return "design";
  }
}

// Appended to messages whose cause is a read-out that only a full trace fills in.
const QString kTraceFirst = "Run Trace > Axial & Oblique and try again.";
// Appended where the reduction by diffraction leaves too little of the map to image.
const QString kLargerField = "Use a map with more pixels, or a larger object angle or height.";

}  // namespace

// Ok yields an empty string, so a caller can treat an empty message as no error. A failedSurf of 0
// stands for the object space.
QString SkewSetupMessage(engine::SkewSetup setup, int16_t failedSurf, engine::SkewPass pass) {
  switch (setup) {
    case engine::SkewSetup::Ok: return {};
    case engine::SkewSetup::NoSurfaces: return "The prescription has no surfaces to trace.";
    case engine::SkewSetup::NewRow:
      return QString("Surface %1 is not complete (its type is New, or a value cannot be read). Complete it and "
                     "try again.").arg(failedSurf);
    case engine::SkewSetup::MissingIndex:
      return (failedSurf == 0 ? QString("The object space has") : QString("Surface %1 has").arg(failedSurf)) +
             " no refractive index at the " + PassName(pass) +
             " wavelength. Check its medium in the glass catalogue and try again.";
  }
  // Reached only for a value outside the enumeration.
  return {};
}

// Parax is the default branch, so any value not listed reads as Parax.
QString ImagePlaneName(ImagePlane plane) {
  switch (plane) {
    case ImagePlane::DLC: return "DLC";
    case ImagePlane::Midpoint: return "Midpoint";
    case ImagePlane::Other: return "Other";
    default: return "Parax";
  }
}

// Takes both inputs and result: some messages quote what the window supplied (the picture size,
// the plane, the object kind), others the counts the run filled in before stopping (map size,
// reduction).
QString XSpotMessage(const XSpotInputs& in, const XSpotResult& r) {
  switch (r.status) {
    case XSpotStatus::Done:
    case XSpotStatus::Cancelled: return {};
    case XSpotStatus::NoPicture:
      return QString("The image view is %1 x %2 pixels; it needs from 1 to %3 pixels each way to show the image.")
          .arg(in.width).arg(in.height).arg(kMaxPictureSide);
    case XSpotStatus::NoImagePlane:
      return "The " + ImagePlaneName(in.plane) +
             " image plane lies by the marginal image distance, which has not been traced. " + kTraceFirst;
    case XSpotStatus::MapEmpty: return "The object map holds no pixels to image.";
    case XSpotStatus::MapTooLarge:
      return QString("The object map has %1 rows and %2 columns; at most %3 of each can be imaged.")
          .arg(r.sourceRows).arg(r.sourceColumns).arg(kMaxMapSide);
    case XSpotStatus::NoDiameter:
      return "The effective diameter of the prescription is not known, so the blur by diffraction cannot be "
             "worked out. " + kTraceFirst;
    case XSpotStatus::NoField:
      // The field comes from the angle for an object at infinity and from height and distance
      // otherwise, so the message names the inputs that apply.
      if (in.objectAtInfinity)
        return "The object angle is 0, so the object map covers no field of view. Enter the half field angle "
               "of the object and try again.";
      return "The object height or the object distance is 0, so the object map covers no field of view. Enter "
             "both and try again.";
    case XSpotStatus::NoImageHeight:
      return "The image height of the prescription is not known, so Autoscale Image cannot size the picture. " +
             kTraceFirst + " Or turn Autoscale Image off and type the scale.";
    case XSpotStatus::ImageTooSmall:
      return "The image is too small for Autoscale Image to size the picture. Turn Autoscale Image off and type "
             "the scale, then try again.";
    case XSpotStatus::NoScale:
      return "The scale of the picture is missing or 0. Type the half-width of the picture at the top of its "
             "vertical axis and try again.";
    case XSpotStatus::MapSmallerThanKernel: {
      // A k above the side cap is written as "more than" the cap instead of its own value; k = 3
      // reads "every 3 x 3".
      const QString block = r.reduction > kMaxMapSide ? QString("more than %1 x %1").arg(kMaxMapSide)
                                                      : QString("every %1 x %1").arg(r.reduction);
      return QString("Diffraction blurs %1 pixels of the object map into one, and the map has only %2 rows and "
                     "%3 columns, so nothing is left to image. ")
                 .arg(block).arg(r.sourceRows).arg(r.sourceColumns) + kLargerField;
    }
    case XSpotStatus::OneRow:
      return "After the reduction by diffraction the object map has only one row; at least two are needed to "
             "place its pixels in the field. " + kLargerField;
    case XSpotStatus::OneColumn:
      return "After the reduction by diffraction the object map has only one column; at least two are needed to "
             "place its pixels in the field. " + kLargerField;
    // No surface is involved here, so surface 0 is passed; the pass is not used by this message.
    case XSpotStatus::NoSurfaces: return SkewSetupMessage(engine::SkewSetup::NoSurfaces, 0, r.failedPass);
    case XSpotStatus::UntracedRow: return SkewSetupMessage(engine::SkewSetup::NewRow, r.failedSurf, r.failedPass);
    case XSpotStatus::MissingIndex:
      return SkewSetupMessage(engine::SkewSetup::MissingIndex, r.failedSurf, r.failedPass);
  }
  return {};
}

QString XSpotRunningText(ImagePlane plane, double fraction) {
  // The fraction is clamped and then floored: 0.376 gives 37, 1.2 gives 100 and a negative value
  // gives 0.
  const int percent = static_cast<int>(std::floor(100 * std::clamp(fraction, 0.0, 1.0)));
  return ImagePlaneName(plane) + QString("   <Esc> to Cancel   %1%").arg(percent);
}

QString XSpotFinishText(ImagePlane plane, const XSpotInputs& in, const XSpotResult& r) {
  QString text = ImagePlaneName(plane);
  const float p = r.pixelDeg;
  if (in.objectAngleDeg != 0) {
    // Pixels below 0.1 degree are shown in arcseconds: p = 0.05 gives 180 arcsec.
    if (p < 0.1f) return text + ", one pix = " + Format(3600 * p, "#,###.##") + " arcsec";
    return text + ", one pix = " + Format(p, "#,###.##") + " deg";
  }
  // The row check keeps the division below from dividing by zero when no map was read.
  if (in.objectHeight != 0 && r.sourceRows > 0) {
    // An object at a finite distance: the size of one map pixel on the object, in the lens's
    // unit, or in thousandths of it (micrometres, mils) when it is below 0.1.
    const float size = static_cast<float>(std::fabs(2 * in.objectHeight / r.sourceRows));
    if (size < 0.1f) return text + ", one pix = " + Format(1000 * size, "#,###.##") + (in.unitsMm ? " µm" : " mil");
    return text + ", one pix = " + Format(size, "#,###.##") + (in.unitsMm ? " mm" : " in");
  }
  // With neither an angle nor a height, only the plane's name is shown.
  return text;
}

QImage XSpotPicture(const XSpotResult& r) {
  // A result without a picture, such as a run stopped before tracing, gives an empty image.
  if (r.width < 1 || r.height < 1) return {};
  QImage picture(r.width, r.height, QImage::Format_RGB32);
  // Pixels that no ray reached stay black, and so does a picture returned early below.
  picture.fill(Qt::black);
  const auto& design = r.planes[kDesignPlane];
  // A design plane of the wrong size would be indexed out of range, so the picture is left all
  // black.
  if (design.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height)) return picture;
  // Colour needs both the red and the blue plane; otherwise the design plane alone is drawn in
  // grey.
  const bool colour = !r.planes[kRedPlane].empty() && !r.planes[kBluePlane].empty();
  for (int row = 0; row < r.height; ++row) {
    // Each Format_RGB32 scan line holds one QRgb per pixel, and row 0 is the top row, as in the
    // planes.
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
    const std::size_t base = static_cast<std::size_t>(row) * static_cast<std::size_t>(r.width);
    for (int col = 0; col < r.width; ++col) {
      const std::size_t i = base + static_cast<std::size_t>(col);
      const int g = design[i];
      // The red pass goes into the red channel, the design pass into green and the blue pass into
      // blue.
      line[col] = colour ? qRgb(r.planes[kRedPlane][i], g, r.planes[kBluePlane][i]) : qRgb(g, g, g);
    }
  }
  return picture;
}

// MapFileOf picks the map for the object file, whether it is a map file or a picture with a map
// beside it, and LoadMapFile reads that map.
MapRead LoadXSpotMap(const QString& objectFile) { return LoadMapFile(MapFileOf(objectFile)); }

}  // namespace vm::imaging
