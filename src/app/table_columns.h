#pragma once
// The columns of the program's tables, in table order. Rows are copied between tables by column
// position, so these orders are part of the data model; the setup step builds the tables from
// data/*.sql and the tests hold the two together.
#include <QStringList>

#include "optics/engine/spectral_lines.h"

namespace vm::app {

// [Rx]: one prescription header (RxRecord).
inline const QStringList kRxFields = {
    "RxName", "Description", "Mfg", "Design FL", "Dia(1)", "Units", "Design nm",
    "Object Dist", "Object Medium", "SFactor", "Xo", "Yo", "RelF", "RelD", "ReadOnly",
    "Author", "Object Angle", "Object Height", "Link", "Red nm", "Blue nm"};

// The [Rx] fields that hold numbers (ReadOnly as 0 or -1); the others hold text.
inline const QStringList kRxNumberFields = {
    "Design FL", "Dia(1)", "Design nm", "SFactor", "Xo", "Yo", "RelF", "RelD", "ReadOnly",
    "Object Angle", "Object Height"};

// [Rx Detail] and [Rx Detail Append]: one surface (SurfaceRow).
inline const QStringList kSurfaceColumns = {
    "RxName", "Surf", "Type", "Medium", "Diameter", "R_of_C", "Ecc",
    "BVal", "CVal", "DVal", "mAxis", "XDist", "YDist", "Components"};

// The indices of a working-copy row: the row's medium at the design wavelength, the object-space
// medium, and the row's medium at the red and blue wavelengths.
inline const QStringList kIndexColumns = {"N", "No", "Nred", "Nblue"};

// Where the last trace met the surface, in the surface's arriving frame: X and Y of the marginal,
// zonal, red and blue ray pairs (top and bottom) and of the oblique top, bottom and chief rays.
inline const QStringList kRayColumns = {
    "XmTop", "YmTop", "XmBot", "YmBot", "XzTop", "YzTop", "XzBot", "YzBot",
    "XrTop", "YrTop", "XrBot", "YrBot", "XbTop", "YbTop", "XbBot", "YbBot",
    "XoTop", "YoTop", "XoBot", "YoBot", "XoChief", "YoChief"};

// [Rx Detail Temp]: the working copy (WorkingSurfaceRow).
inline const QStringList kWorkingSurfaceColumns = kSurfaceColumns + kIndexColumns + kRayColumns;

// The fifteen line columns of [Glass Catalog], short wavelength first, from the table of the
// spectral lines. SQL that picks one of them by program logic takes the name from there.
inline const QStringList kGlassLineColumns = [] {
  QStringList out;
  for (const engine::SpectralLine& line : engine::kSpectralLines)
    out << QString::fromLatin1(line.column.data(), static_cast<qsizetype>(line.column.size()));
  return out;
}();

// [Glass Catalog] and [Glass Catalog Query] (GlassRow).
inline const QStringList kGlassColumns =
    QStringList{"Medium", "Mfg", "Cost", "Vd"} + kGlassLineColumns + QStringList{"Calc", "Wavelength"};

// [Program Defaults]: the one settings row (ProgramDefaults).
inline const QStringList kProgramDefaultsFields = {
    "FormSize", "LinkFilePath", "Author", "Password", "Suppress Hints", "SpotPts", "FontName",
    "FontSize", "NewRxUnits", "NewObjectMedium", "NewDesignNM", "NewObjectDistance",
    "NewObjectAngle", "NewObjectHeight", "ExtendedRays", "GrayScaleLevels", "BlackThreshhold"};

}  // namespace vm::app
