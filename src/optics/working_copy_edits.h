#pragma once
// The structural edits of the working copy [Rx Detail Temp], as operations on the database
// alone (the working copy's own module: optics/working_copy_rows.h has its single changes): inserting and deleting surfaces, elements and trains, flipping a surface, an element or
// the whole prescription, and rescaling. The Edit menu's handlers ask their questions, call one
// of these and redraw.
//
// Each operation runs in one transaction: it either makes the whole change or, when a statement
// fails, throws (db::DbError, or RuntimeError for rows it cannot read) with the working copy as
// it was. Surface numbers stay 1..n without gaps and unique at every moment (blocks of rows are
// shifted through the offset 1000). Rows are changed by their row ids, so a row keeps its
// identity while its surface number changes.
#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::optics {

// Inserts an empty row of Type "New" after surface n (all numbers 0, no medium), numbering the
// rows behind it on by one.
void InsertNewSurface(db::Database& db, const QString& rxName, int n);

// Deletes surface n. The next surface takes over its distance, so that the surfaces behind keep
// their places; behind a deleted "MIRROR" the light path is unfolded (the distances and
// curvature terms of every following surface change sign, and the next surface moves to its
// mirror image). A "TIR" surface unfolds nothing. Surface 1 keeps the distance 0.
void DeleteSurface(db::Database& db, int n);

// Deletes the element that begins at surface n: its front and its back; when a glass front is
// backed by a "MIRROR" or "TIR" surface and the row after them is the way back out into "AIR",
// that row goes too and everything behind is unfolded. (A "MIRROR" front is one surface: the
// caller deletes it with DeleteSurface.)
void DeleteElement(db::Database& db, int n);

// Drops the rows of Type "New" (surfaces still being made) as DeleteSurface deletes a surface:
// the next surface takes over a dropped row's distance and the rows behind are numbered on
// without a gap, so that what is stored is a whole prescription numbered 1..n.
void DropNewRows(db::Database& db);

// Deletes surface n and every surface after it.
void DeleteTrain(db::Database& db, int n);

// Negates the curvature terms (R_of_C, BVal, CVal, DVal) of surface n; nothing when there is none.
void FlipSurface(db::Database& db, int n);

// Turns the element of surfaces n and n + 1 round in its place: the two rows exchange places,
// each with its curvature terms negated; the new front keeps the old front's distance and the
// glass behind it, the new back the old thickness and the medium after the element; offsets and
// tilts change sign. A "MIRROR", "TIR" or "Iris" surface n is an element of its own: only its
// curvature terms are negated. Returns false (nothing changed) when there is no surface n, or
// no surface n + 1 for a two-surface element.
bool FlipElement(db::Database& db, int n);

// Flip Rx: the rows as read before the flip, in surface order. Reading refuses a row without a
// medium or a tilt (a row not yet filled in) with a RuntimeError.
struct FlipRxPlan {
  struct Row {
    qint64 rowid = 0;
    QString medium;
    double dist = 0;  // XDist, empty as 0
    double tilt = 0;  // mAxis
  };
  std::vector<Row> rows;
  // A tilted or reflecting surface: the result may not be what the user expects.
  bool tiltedOrReflecting = false;
};
FlipRxPlan PlanFlipRx(db::Database& db);

// Reverses the order of the surfaces read by the plan: old surface i becomes S + 1 - i with the
// distance of old surface i + 1, the medium that lay in front of it, its curvature terms negated
// and the tilts of a tilted element exchanged; with tilted or reflecting surfaces the distances
// then take their signs again along the new folded path. Returns the diameter of the new
// surface 1 (Null when it has none).
Value ApplyFlipRx(db::Database& db, const FlipRxPlan& plan);

// Rescaling by a factor f > 0: lengths times f, BVal, CVal and DVal divided by f^3, f^5, f^7.
// Both: apertures and lengths.
void RescaleBoth(db::Database& db, double f);
// Focal length: lengths only (R_of_C, XDist and the aspheric terms); apertures stay.
void RescaleLengths(db::Database& db, double f);
// Diameter: the apertures, and the distances of the tilted surfaces and of the surface after a
// tilted "TIR" surface (each of these distances scaled once).
void RescaleDiameter(db::Database& db, double f);

}  // namespace vm::optics
