// The steps of the extended-object image before any ray: reduction by diffraction, the scale,
// the image plane, the status texts, and the runs that cannot start with their messages.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/map_file.h"
#include "imaging/xspot_reduction.h"
#include "support/temp_folder.h"
#include "file_bytes.h"
#include "xspot_fixtures.h"

namespace vm::test {
namespace {

using imaging::ImagePlane;
using imaging::ObjectMap;
using imaging::XSpotStatus;

// The factor is the ratio of Airy angle to pixel angle plus one half, rounded half to even, and
// the expected values never fall below 1. For example, 2.7 gives 3.2 and so 3, 2.0 gives the tie
// 2.5 and so 2, and 3.0 gives 3.5 and so 4. A ratio of 0 gives 0.5, which would round to 0 but is
// expected as 1.
TEST(XSpotReduction, FactorRoundsTheRatioPlusAHalfToEven) {
  struct Case {
    double ratio;
    double k;
  } cases[] = {{2.7, 3}, {2.0, 2}, {3.0, 4}, {0.4, 1}, {0.99, 1}, {0, 1}, {1.2, 2}, {6.5, 7}, {4.0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    // A pixel of 0.25 degree and an Airy disk of ratio times that.
    EXPECT_EQ(imaging::ReductionFactor(c.ratio * 0.25, 0.25f), c.k);
  }
}

// A 41 by 41 map reduced by 3 keeps 13 whole blocks each way. The last two rows and columns fill
// no 3 by 3 block, so they are dropped rather than averaged.
TEST(XSpotReduction, BlockMeansTruncateAndDropThePartialBands) {
  ObjectMap map(41, 41);
  for (int r = 0; r < 41; ++r)
    for (int c = 0; c < 41; ++c) map.at(r, c) = static_cast<std::uint8_t>((r * 41 + c) % 256);
  const ObjectMap reduced = imaging::ReduceMap(map, 3);
  ASSERT_EQ(reduced.rows, 13);
  ASSERT_EQ(reduced.columns, 13);
  for (int rr = 0; rr < 13; ++rr)
    for (int cc = 0; cc < 13; ++cc) {
      int sum = 0;
      for (int r = 3 * rr; r < 3 * rr + 3; ++r)
        for (int c = 3 * cc; c < 3 * cc + 3; ++c) sum += (r * 41 + c) % 256;
      // Integer division truncates the mean. The block at 0,0 holds 0, 1, 2, 41, 42, 43, 82, 83
      // and 84, a sum of 378 and a mean of exactly 42; blocks whose sum is not a multiple of 9
      // lose the fraction.
      ASSERT_EQ(reduced.at(rr, cc), sum / 9) << rr << "," << cc;
    }
  // The reduced map's file: 13 lines of 13 four-character fields.
  const QByteArray text = imaging::MapText(reduced);
  // Splitting on LF alone leaves each CR on its piece and gives 13 lines plus one empty piece
  // after the last line end.
  const QList<QByteArray> lines = text.split('\n');
  EXPECT_EQ(lines.size(), 14);  // the last line end leaves an empty piece
  // Thirteen fields of four characters make 52 characters, plus the CR.
  EXPECT_EQ(lines[0].size(), 52 + 1);  // with its CR
  // k = 1 gives the map itself.
  EXPECT_EQ(imaging::ReduceMap(map, 1), map);
}

TEST(XSpotReduction, Texts) {
  // The reduced count is the integer quotient 41 / 3 = 13, the same size ReduceMap gives.
  EXPECT_EQ(imaging::ReductionText(41, 1), "No reduction in 41 object lines from diffraction.");
  EXPECT_EQ(imaging::ReductionText(41, 3), "Diffraction reduces 41 object lines to 13.");
  EXPECT_EQ(imaging::ImagePlaneName(ImagePlane::Midpoint), "Midpoint");
  // The fraction 0.376 shows as 37%, so the percentage is cut, not rounded to 38.
  EXPECT_EQ(imaging::XSpotRunningText(ImagePlane::DLC, 0.376), "DLC   <Esc> to Cancel   37%");

  imaging::XSpotInputs in;
  imaging::XSpotResult r;
  // Object at infinity, A = 0.5, a 41-line map: F = 1 degree, one pixel 1/41 degree.
  in.objectAngleDeg = 0.5;
  r.sourceRows = 41;
  r.pixelDeg = 1.0f / 41;
  // The field of 1 degree over 41 rows makes a pixel of 3600 / 41 = 87.80 arcsec, shown to one
  // decimal.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::Parax, in, r), "Parax, one pix = 87.8 arcsec");
  r.pixelDeg = 0.5f;
  // A pixel of half a degree is given in degrees, written without a leading zero.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::Other, in, r), "Other, one pix = .5 deg");
  r.pixelDeg = 30.0f;
  // A whole number of degrees keeps its trailing point.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::Other, in, r), "Other, one pix = 30. deg");
  // An object at a finite distance: a map pixel's size on the object.
  in.objectAngleDeg = 0;
  in.objectHeight = 10;
  // For an object at a finite distance the size comes from the height, not from pixelDeg, which is
  // still 30 here: 2 × 10 / 41 = 0.4878 mm, shown as .49.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::DLC, in, r), "DLC, one pix = .49 mm");
  in.objectHeight = 1;
  in.unitsMm = false;
  // In inch units the same rule gives 2 × 1 / 41 = 0.04878 inch, written as 48.78 mil, thousandths
  // of an inch.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::DLC, in, r), "DLC, one pix = 48.78 mil");
  in.objectHeight = 0;
  // With no angle and no height there is no pixel size, and only the plane's name is left.
  EXPECT_EQ(imaging::XSpotFinishText(ImagePlane::DLC, in, r), "DLC");
}

// A negative height is not rounded as the mirror of a positive one: 0.37 gives 0.8 but -0.37 gives
// -0.6. Very small sizes switch to exponent form, and a height of 0.00001 or 0 yields no rounded
// size at all.
TEST(XSpotReduction, RoundedImageSize) {
  struct Case {
    double h;
    const char* text;
  } cases[] = {{0.37, "0.8"}, {-0.37, "-0.6"}, {1, "2.2"}, {12, "40"}, {0.35, "0.8"}, {250000, "600000"},
               {0.00002, "6E-05"}, {0.00001, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    const auto text = imaging::RoundedImageSize(c.h);
    if (!c.text) {
      EXPECT_FALSE(text);
    } else {
      ASSERT_TRUE(text);
      EXPECT_EQ(*text, c.text);
    }
  }
}

TEST(XSpotReduction, FieldAiryAndImagePlane) {
  // An object at infinity covers twice its half field angle whatever its sign, so -0.5 gives 1
  // degree; height and distance are not read.
  EXPECT_FLOAT_EQ(imaging::FieldOfViewDeg(true, -0.5, 0, 0), 1.0f);
  // A finite object of height 10 at distance -100 spans 2 atan(10 / 100), and the result is
  // positive although the distance is negative.
  EXPECT_NEAR(imaging::FieldOfViewDeg(false, 0, 10, -100), 2 * std::atan(0.1) / kRadPerDeg, 1e-5);
  // A distance of 0 yields a field of 0.
  EXPECT_EQ(imaging::FieldOfViewDeg(false, 0, 10, 0), 0.0f);
  // 1.22 lambda / D for 587.6 nm and 12.5 mm, 0.4921 inch.
  EXPECT_NEAR(imaging::AiryAngleDeg(587.6, 12.5, true), 2 * std::atan(1.22 * 587.6e-6 / 12.5) / kRadPerDeg, 1e-15);
  // With the unit flag false the diameter is in inches, and 0.5 inch is taken as 12.7 mm.
  EXPECT_NEAR(imaging::AiryAngleDeg(587.6, 0.5, false), 2 * std::atan(1.22 * 587.6e-6 / 12.7) / kRadPerDeg, 1e-15);
  EXPECT_DOUBLE_EQ(*imaging::FocusZOf(ImagePlane::Parax, 100, std::nullopt, 7), 100);
  // With these numbers DLC lands at 92.5, a quarter of the way from the marginal 90 to the
  // paraxial 100.
  EXPECT_DOUBLE_EQ(*imaging::FocusZOf(ImagePlane::DLC, 100, 90, 7), 92.5);
  // Midpoint lands at 96.25, halfway between that DLC distance and the paraxial 100.
  EXPECT_DOUBLE_EQ(*imaging::FocusZOf(ImagePlane::Midpoint, 100, 90, 7), 96.25);
  // Other takes the typed distance, 7, and needs no marginal distance.
  EXPECT_DOUBLE_EQ(*imaging::FocusZOf(ImagePlane::Other, 100, std::nullopt, 7), 7);
  // DLC without a marginal distance yields no plane; the refused runs below report this as
  // NoImagePlane.
  EXPECT_FALSE(imaging::FocusZOf(ImagePlane::DLC, 100, std::nullopt, 7));
}

// The effective diameter that makes the Airy disk ratio x one map pixel of an object at
// infinity of half field A seen over rows lines.
double DiameterForRatio(double ratio, double angleDeg, int rows) {
  // This inverts AiryAngleDeg. The map spans the full field 2A over rows lines, the Airy disk is
  // ratio pixels wide, and D follows from tan(half Airy angle) = 1.22 lambda / D with lambda in
  // millimetres. For A = 0.5 and 41 rows, a ratio of 2.7 gives a factor of 3.
  const double pixelDeg = 2 * angleDeg / rows;
  return 1.22 * 587.6e-6 / std::tan(ratio * pixelDeg / 2 * kRadPerDeg);
}

TEST(XSpotReduction, RunReducesTheMapAndScalesThePicture) {
  imaging::XSpotInputs in = AtInfinity(Paraboloid(), Uniform(41, 41, 90), 0.5, -100, 20, 1, 11);
  // A ratio of 2.7 makes the factor 3, as in the factor test, so the 41 lines reduce to 13.
  in.effectiveDiameter = DiameterForRatio(2.7, 0.5, 41);
  in.autoscale = true;
  in.imageHeight = 0.37;
  const std::atomic<bool> cancel{false};
  const imaging::XSpotResult r = imaging::XSpot(in, cancel);
  ASSERT_EQ(r.status, XSpotStatus::Done);
  EXPECT_EQ(r.reduction, 3);
  // A uniform map keeps its grey level, 90, through the block means.
  EXPECT_EQ(r.reduced, Uniform(13, 13, 90));
  EXPECT_EQ(r.reductionText, "Diffraction reduces 41 object lines to 13.");
  // With autoscale on, the scale comes from the image height of 0.37 and not from a typed scale.
  EXPECT_EQ(r.scaleText, "2.4");
  EXPECT_DOUBLE_EQ(r.scale, 2.4);
  EXPECT_EQ(r.bundlesTotal, 13 * 13);
  // There is one bundle for each reduced pixel, 169 in all, and this setup traces 81 rays for
  // each.
  EXPECT_EQ(r.rays.traced, 13 * 13 * 81);
  // The size is rounded on the signed image height, and the picture takes its size.
  in.imageHeight = -0.37;
  // Turning the height negative changes the rounded size and so the scale, giving 1.8 instead of
  // 2.4.
  EXPECT_EQ(imaging::XSpot(in, cancel).scaleText, "1.8");
}

// Runs that cannot start, each with its status and message.
TEST(XSpotReduction, RunsThatCannotStartSaySoInPlainWords) {
  const imaging::XSpotInputs base = AtInfinity(Paraboloid(), Uniform(41, 41, 90), 0.5, -100, 20, 1, 11);
  struct Case {
    const char* name;
    std::function<void(imaging::XSpotInputs&)> change;
    XSpotStatus status;
    QString message;
  };
  // Each map refusal that a larger map, angle or height can cure ends with this advice.
  const QString larger = "Use a map with more pixels, or a larger object angle or height.";
  const QString oneRow = "After the reduction by diffraction the object map has only one row; at least two are "
                         "needed to place its pixels in the field. " + larger;
  // Each case changes one thing in a copy of base, so each expected status belongs to that one
  // change.
  const Case cases[] = {
      {"one reduced row", [](auto& in) { in.map = Uniform(1, 41, 90); }, XSpotStatus::OneRow,
       oneRow},
      {"one reduced row after k = 3",
       [](auto& in) {
         // Five rows with a ratio of 2.7 at the five-row pixel size give k = 3, and 5 / 3 leaves
         // one row.
         in.map = Uniform(5, 41, 90);
         in.effectiveDiameter = DiameterForRatio(2.7, 0.5, 5);
       },
       XSpotStatus::OneRow, oneRow},
      {"one reduced column", [](auto& in) { in.map = Uniform(41, 1, 90); }, XSpotStatus::OneColumn,
       "After the reduction by diffraction the object map has only one column; at least two are needed to "
       "place its pixels in the field. " + larger},
      {"map smaller than the kernel",
       [](auto& in) {
         // With k = 3 a 2 by 2 map fills no block and leaves 0 rows, which is told apart from the
         // one-row case.
         in.map = Uniform(2, 2, 90);
         in.effectiveDiameter = DiameterForRatio(2.7, 0.5, 2);
       },
       XSpotStatus::MapSmallerThanKernel,
       "Diffraction blurs every 3 x 3 pixels of the object map into one, and the map has only 2 rows and 2 "
       "columns, so nothing is left to image. " + larger},
      {"kernel beyond any map",
       [](auto& in) { in.effectiveDiameter = 1e-12; },
       XSpotStatus::MapSmallerThanKernel,
       "Diffraction blurs more than 1024 x 1024 pixels of the object map into one, and the map "
       "has only 41 rows and 41 columns, so nothing is left to image. " + larger},
      {"oversized map", [](auto& in) { in.map = Uniform(1025, 3, 90); }, XSpotStatus::MapTooLarge,
       "The object map has 1025 rows and 3 columns; at most 1024 of each can be imaged."},
      {"empty map", [](auto& in) { in.map = ObjectMap(); }, XSpotStatus::MapEmpty,
       "The object map holds no pixels to image."},
      {"no object angle", [](auto& in) { in.objectAngleDeg = 0; }, XSpotStatus::NoField,
       "The object angle is 0, so the object map covers no field of view. Enter the half field angle of the "
       "object and try again."},
      {"finite object at distance 0",
       [](auto& in) {
         // Height and distance count only for an object at a finite distance, so the flag for
         // infinity is turned off as well.
         in.objectAtInfinity = false;
         in.objectHeight = 5;
         in.objectDistance = 0;
       },
       XSpotStatus::NoField,
       "The object height or the object distance is 0, so the object map covers no field of view. Enter both "
       "and try again."},
      {"no effective diameter", [](auto& in) { in.effectiveDiameter.reset(); }, XSpotStatus::NoDiameter,
       "The effective diameter of the prescription is not known, so the blur by diffraction cannot be worked "
       "out. Run Trace > Axial & Oblique and try again."},
      {"effective diameter 0", [](auto& in) { in.effectiveDiameter = 0; }, XSpotStatus::NoDiameter,
       "The effective diameter of the prescription is not known, so the blur by diffraction cannot be worked "
       "out. Run Trace > Axial & Oblique and try again."},
      {"DLC without a marginal read-out", [](auto& in) { in.plane = ImagePlane::DLC; }, XSpotStatus::NoImagePlane,
       "The DLC image plane lies by the marginal image distance, which has not been traced. Run Trace > Axial "
       "& Oblique and try again."},
      {"typed scale 0", [](auto& in) { in.typedScale = 0; }, XSpotStatus::NoScale,
       "The scale of the picture is missing or 0. Type the half-width of the picture at the top of its "
       "vertical axis and try again."},
      {"autoscale without an image height",
       [](auto& in) {
         // Autoscale needs the image height, so the two changes go together.
         in.autoscale = true;
         in.imageHeight.reset();
       },
       XSpotStatus::NoImageHeight,
       "The image height of the prescription is not known, so Autoscale Image cannot size the picture. Run "
       "Trace > Axial & Oblique and try again. Or turn Autoscale Image off and type the scale."},
      {"autoscale of a tiny image",
       [](auto& in) {
         in.autoscale = true;
         // This is the height for which RoundedImageSize gives no size, which is why autoscale
         // cannot size the picture.
         in.imageHeight = 0.00001;
       },
       XSpotStatus::ImageTooSmall,
       "The image is too small for Autoscale Image to size the picture. Turn Autoscale Image off and type the "
       "scale, then try again."},
      {"no picture", [](auto& in) { in.width = 0; }, XSpotStatus::NoPicture,
       "The image view is 0 x 11 pixels; it needs from 1 to 4096 pixels each way to show the image."},
      {"missing red index",
       [](auto& in) {
         // The index is spoiled on rows[1], and the message counts surfaces from 1, so it names
         // surface 2. redAndBlue makes the red index needed.
         in.rows = SingletBehindStop();
         in.rows[1].nred = -2;
         in.redAndBlue = true;
       },
       XSpotStatus::MissingIndex,
       "Surface 2 has no refractive index at the red wavelength. Check its medium in the glass catalogue and "
       "try again."},
      {"row under construction", [](auto& in) { in.rows[0].type = SurfaceType::New; }, XSpotStatus::UntracedRow,
       "Surface 1 is not complete (its type is New, or a value cannot be read). Complete it and try again."},
      {"no surfaces", [](auto& in) { in.rows.clear(); }, XSpotStatus::NoSurfaces,
       "The prescription has no surfaces to trace."},
  };
  const std::atomic<bool> cancel{false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case keeps one case's change out of the next.
    imaging::XSpotInputs in = base;
    c.change(in);
    const imaging::XSpotResult r = imaging::XSpot(in, cancel);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(imaging::XSpotMessage(in, r), c.message);
    // No case traces a ray, because each refusal comes before imaging starts.
    EXPECT_EQ(r.rays.traced, 0);
  }
}

// A map file with a grey level above 255 never reaches the imaging: the map reader names the
// field, and the object file of a picture is read through the map beside it.
TEST(XSpotReduction, GreyAbove255IsRefusedWhenTheMapIsRead) {
  TempFolder folder;
  writeFile(folder.file("grid.dat"), "0   300 \r\n0   0   \r\n");
  // The name given is the picture file, but the map read is the .dat of the same base name beside
  // it, and the message names that file.
  const imaging::MapRead read = imaging::LoadXSpotMap(folder.file("grid.PCX"));
  // A failed read converts to false.
  EXPECT_FALSE(read);
  EXPECT_EQ(read.message, "The object map file \r\n\r\n" + folder.file("grid.dat") +
                              "\r\n\r\nholds \"300\" in line 1, field 2, which is not a grey level from 0 to 255.");
}

}  // namespace
}  // namespace vm::test
