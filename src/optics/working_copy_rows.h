#pragma once
// The changes of the working copy [Rx Detail Temp] and of its staging table [Rx Detail Append],
// each one named: the program's other code reads the working copy as a snapshot
// (optics/working_copy.h), changes it through these functions and the structural edits
// (optics/working_copy_edits.h), and writes no SQL on these tables itself. Each function runs its
// statements on the connection given, inside the caller's transaction when one is open, and
// throws db::DbError when a statement fails. The few reads here are those a change needs within
// its own transaction, where the kept snapshot would be out of date.
#include <QString>
#include <initializer_list>
#include <optional>

#include "app/table_columns.h"
#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::optics {

// The working copy's table, for the schema's own trigger that carries a renamed prescription
// into it; and the record source of the surface grid's data control: every row, in surface order.
extern const QString kWorkingCopyTable;
extern const QString kWorkingCopyGridSource;

// ---- The prescription as a whole ----

// Empties the working copy and fills it with the stored surfaces of rxName ([Rx Detail]), in
// surface order: the trace takes the rows in the order it reads them.
void FillWorkingCopy(db::Database& db, const QString& rxName);
// The same for the staging table of Edit > Insert > Rx.
void FillStagingRows(db::Database& db, const QString& rxName);
void EmptyWorkingCopy(db::Database& db);
// Every row takes the name rxName.
void RenameWorkingCopy(db::Database& db, const QString& rxName);
// Appends the rows to [Rx Detail] in surface order, each under rxName when given, else under
// its own name.
void StoreWorkingCopy(db::Database& db, const std::optional<QString>& rxName = std::nullopt);

// The number of rows; the number of rows of Type "New".
int WorkingCopyRowCount(db::Database& db);
int NewRowCount(db::Database& db);
// The first surface whose Type names no surface type ("New" is one), or 0 when every row names one.
int FirstSurfaceOfNoType(db::Database& db);
// The prescription name of the first row stored (in the order of storing).
Value WorkingCopyRxName(db::Database& db);
// Whether the working copy is rxName's: its first row stored carries that name (in any letter
// case), as the load, the new rows, an insert and a rename give it. True for an empty working
// copy. A save stores the rows under that name only.
bool WorkingCopyBelongsTo(db::Database& db, const QString& rxName);
// Surface 1's diameter; Empty without a surface 1.
Value FirstDiameter(db::Database& db);

// ---- Surfaces ----

// One field of surface surf; returns the rows changed (0: there is no such surface).
int SetSurfaceField(db::Database& db, int surf, SurfaceField field, const Value& v);
// The distance in front of surface surf set, or moved on by d (an empty distance counts 0).
void SetDistance(db::Database& db, int surf, double d);
void AddToDistance(db::Database& db, int surf, double d);
// The medium of surface surf; Empty without the surface.
Value MediumOf(db::Database& db, int surf);
// Behind surface surf the prescription turns round: the distances and the radii of every
// surface after it change sign.
void TurnRoundBehind(db::Database& db, int surf);
// Appends a row of Type "New" as surface surf: the diameter given, every other number 0.
void AppendNewRow(db::Database& db, const QString& rxName, int surf, double diameter);
// Deletes every surface after surf.
void DeleteSurfacesAfter(db::Database& db, int surf);
// Inserts the staged rows after surface after (count of them, numbered after + 1 on), the
// surfaces behind moving on by count.
void InsertStagedRows(db::Database& db, int after, int count);

// ---- Scales ----
//
// A change that computes the numbers of the rows (a scale, a conversion, a distance moved on, the
// rows of another prescription inserted) leaves none that no stored field may hold
// (platform/stored_number.h: Infinity, a denormal, Null from a division by 0): it throws
// RuntimeError(kMsgScaledOutOfRange) and is undone (in a savepoint of its own where it runs
// more than one statement), the rows as they were.

// "a scaled value would be too large or too small to be stored", the end of a sentence.
extern const QString kMsgScaledOutOfRange;
// Throws RuntimeError(kMsgScaledOutOfRange) when a row of the working copy holds a number no
// stored field may hold in Diameter to YDist; for the structural edits that compute numbers.
void RequireStorableSurfaces(db::Database& db);
// Throws the same when one of the factors a change multiplies or divides by is 0 or cannot be
// stored itself.
void RequireStorableFactors(std::initializer_list<double> factors);

// R_of_C, XDist and YDist times k; BVal, CVal and DVal divided by k^3, k^5 and k^7: the
// prescription scaled to another focal length, apertures unchanged.
void ScaleToFocalLength(db::Database& db, double k);
// Every row's lengths and coefficients times the factors of a change of units.
struct SurfaceUnitFactors {
  double length, b, c, d;
};
void ConvertSurfaceUnits(db::Database& db, const SurfaceUnitFactors& k);
// The same change of [Rx Detail]'s rows of rxName, in the same words.
void ConvertStoredSurfaceUnits(db::Database& db, const QString& rxName, const SurfaceUnitFactors& k);

// ---- Indices ----

// No of every row set to no (rows that hold it already are left alone: an unchanged
// prescription's redraw changes no row).
void WriteObjectIndex(db::Database& db, const Value& no);
// target (N, Nred or Nblue) of every row from the glass catalogue's column for a line or for the
// custom wavelength, empty (Null) for a medium the catalogue does not hold or has no value for:
// a medium typed over a glass never keeps that glass's index. Rows that hold it already are
// left alone.
void WriteCatalogueIndex(db::Database& db, const QString& target, const QString& catalogueColumn);
// target of every row without one set to -2, the mark of a missing index.
void MarkMissingIndex(db::Database& db, const QString& target);

}  // namespace vm::optics
