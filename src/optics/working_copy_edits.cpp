#include "optics/working_copy_edits.h"

#include <cmath>
#include <optional>
#include <set>

#include "optics/special_medium_text.h"
#include "optics/surface_type_text.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"

namespace vm::optics {

namespace {

// A number cell as the program reads one: empty or not a number counts 0.
double numberOr0(const Value& v) { return v.isNumber() ? v.number() : 0.0; }

// The surface row n as read now; nothing when the working copy has no such row.
struct SurfaceRow {
  qint64 rowid = 0;
  QString type, medium;
  Value mediumValue, tilt;  // as stored (Null kept)
  double dist = 0, ydist = 0;
};
std::optional<SurfaceRow> readSurface(db::Database& db, int n) {
  // The statement's columns, in the order it selects them.
  enum : int { kRowid, kType, kMedium, kXDist, kYDist, kMAxis };
  auto rs = db.query(QStringLiteral("SELECT rowid, [Type], [Medium], [XDist], [YDist], [mAxis] FROM [Rx Detail Temp] "
                                    "WHERE [Surf] = ?"),
                     {n});
  if (rs->eof()) return std::nullopt;
  rs->moveFirst();
  SurfaceRow r;
  r.rowid = static_cast<qint64>(rs->value(kRowid).number());
  r.type = rs->value(kType).toString();
  r.mediumValue = rs->value(kMedium);
  r.medium = r.mediumValue.toString();
  r.dist = numberOr0(rs->value(kXDist));
  r.ydist = numberOr0(rs->value(kYDist));
  r.tilt = rs->value(kMAxis);
  return r;
}

// Rows with Surf above n move on by one, through numbers above 1000 so that no two rows ever
// share a number.
void openGapAfter(db::Database& db, int n) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] + 1001 WHERE [Surf] > ?"), {n});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] - 1000 WHERE [Surf] > ?"), {n});
}

// Rows with Surf above n move back by one into the place of a deleted surface n; whichever row
// is surface 1 then has the distance 0.
void closeGapAt(db::Database& db, int n) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] + 1000 WHERE [Surf] > ?"), {n});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] - 1001 WHERE [Surf] > ?"), {n});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = 0 WHERE [Surf] = 1"));
}

void deleteRow(db::Database& db, int n) {
  db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp] WHERE [Surf] = ?"), {n});
}

// The next surface takes over the distance of a removed surface n (the rows not yet renumbered).
void carryDistance(db::Database& db, int n, double d) {
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = coalesce([XDist], 0) + ? WHERE [Surf] = ?"),
             {d, n + 1});
}

const char* const kNegateCurvature =
    "[R_of_C] = -[R_of_C], [BVal] = -[BVal], [CVal] = -[CVal], [DVal] = -[DVal]";

}  // namespace

void InsertNewSurface(db::Database& db, const QString& rxName, int n) {
  db::Transaction t(db);
  openGapAfter(db, n);
  db.execute(QStringLiteral("INSERT INTO [Rx Detail Temp] ([RxName], [Surf], [Type], [Diameter], [R_of_C], [Ecc], "
                            "[BVal], [CVal], [DVal], [mAxis], [XDist], [YDist]) "
                            "VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
             {rxName, n + 1, TypeText(SurfaceType::New)});
  t.commit();
}

void DeleteSurface(db::Database& db, int n) {
  db::Transaction t(db);
  const std::optional<SurfaceRow> row = readSurface(db, n);
  const double s = row && MediumIs(row->medium, SpecialMedium::Mirror) ? -1.0 : 1.0;
  const double d = row ? row->dist : 0.0;
  deleteRow(db, n);
  // Behind a mirror the next surface goes to its mirror image across the deleted mirror.
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = ? * coalesce([XDist], 0) + ? WHERE [Surf] = ?"),
             {s, d, n + 1});
  if (s < 0) {
    db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = -[XDist] WHERE [Surf] > ?"), {n + 1});
    db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 WHERE [Surf] > ?").arg(QLatin1String(kNegateCurvature)),
               {n});
  }
  closeGapAt(db, n);
  t.commit();
}

void DropNewRows(db::Database& db) {
  db::Transaction t(db);
  std::vector<int> rows;
  {
    enum : int { kSurf };  // the statement's one column
    auto rs = db.query(QStringLiteral("SELECT [Surf] FROM [Rx Detail Temp] WHERE [Type] = ? ORDER BY [Surf] DESC"),
                       {TypeText(SurfaceType::New)});
    if (!rs->eof())
      for (rs->moveFirst(); !rs->eof(); rs->moveNext()) rows.push_back(static_cast<int>(rs->value(kSurf).number()));
  }
  // From the last one back, so that the numbers of those still to go stay as read.
  for (int n : rows) {
    const std::optional<SurfaceRow> row = readSurface(db, n);
    deleteRow(db, n);
    carryDistance(db, n, row ? row->dist : 0.0);
    closeGapAt(db, n);
  }
  t.commit();
}

void DeleteElement(db::Database& db, int n) {
  db::Transaction t(db);
  const std::optional<SurfaceRow> front = readSurface(db, n);
  if (!front) return;  // nothing to delete (the transaction ends unchanged)
  // Two reflections into a glass front and back out: the third row is the way back.
  int reflections = !SpecialMediumOf(front->medium) ? 1 : 0;
  deleteRow(db, n);
  carryDistance(db, n, front->dist);
  closeGapAt(db, n);

  if (const std::optional<SurfaceRow> back = readSurface(db, n)) {
    if (IsReflectingMedium(back->medium)) ++reflections;
    deleteRow(db, n);
    carryDistance(db, n, back->dist);
    closeGapAt(db, n);

    const std::optional<SurfaceRow> wayBack = readSurface(db, n);
    if (reflections == 2 && wayBack && MediumIs(wayBack->medium, SpecialMedium::Air)) {
      deleteRow(db, n);
      closeGapAt(db, n);
      db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1, [XDist] = -[XDist] WHERE [Surf] >= ?")
                     .arg(QLatin1String(kNegateCurvature)),
                 {n});
    }
  }
  t.commit();
}

void DeleteTrain(db::Database& db, int n) {
  db::Transaction t(db);
  db.execute(QStringLiteral("DELETE FROM [Rx Detail Temp] WHERE [Surf] >= ?"), {n});
  t.commit();
}

void FlipSurface(db::Database& db, int n) {
  db::Transaction t(db);
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1 WHERE [Surf] = ?").arg(QLatin1String(kNegateCurvature)),
             {n});
  t.commit();
}

bool FlipElement(db::Database& db, int n) {
  db::Transaction t(db);
  const std::optional<SurfaceRow> front = readSurface(db, n);
  if (!front) return false;
  const auto negateRow = [&db](qint64 rowid, const QString& more, const db::Params& values) {
    db::Params p = values;
    p.push_back(rowid);
    db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1%2 WHERE rowid = ?")
                   .arg(QLatin1String(kNegateCurvature), more),
               p);
  };
  if (IsReflectingMedium(front->medium) || TypeIs(front->type, SurfaceType::Iris)) {
    negateRow(front->rowid, {}, {});
    t.commit();
    return true;
  }
  const std::optional<SurfaceRow> back = readSurface(db, n + 1);
  if (!back) return false;
  // The two rows exchange places through numbers above 1000: the old back becomes surface n
  // with the front's distance, offset, tilt and glass; the old front becomes n + 1 with the
  // thickness and the medium after the element.
  const auto tiltNegated = [](const Value& tilt) { return tilt.isNumber() ? Value(-tilt.number()) : tilt; };
  negateRow(front->rowid, QStringLiteral(", [Surf] = ?, [XDist] = ?, [YDist] = ?, [Medium] = ?, [mAxis] = ?"),
            {n + 1001, back->dist, -back->ydist, back->mediumValue,
             tiltNegated(back->tilt)});
  negateRow(back->rowid, QStringLiteral(", [Surf] = ?, [XDist] = ?, [YDist] = ?, [Medium] = ?, [mAxis] = ?"),
            {n, front->dist, -front->ydist, front->mediumValue,
             tiltNegated(front->tilt)});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] - 1000 WHERE rowid = ?"), {front->rowid});
  t.commit();
  return true;
}

FlipRxPlan PlanFlipRx(db::Database& db) {
  FlipRxPlan plan;
  // The statement's columns, in the order it selects them.
  enum : int { kRowid, kMedium, kXDist, kMAxis };
  auto rs = db.query(QStringLiteral("SELECT rowid, [Medium], [XDist], [mAxis] FROM [Rx Detail Temp] ORDER BY [Surf]"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const Value medium = rs->value(kMedium), tilt = rs->value(kMAxis);
    if (medium.isNull() || medium.isEmpty() || !tilt.isNumber())
      throw RuntimeError(94, QStringLiteral("Invalid use of Null"));
    FlipRxPlan::Row r;
    r.rowid = static_cast<qint64>(rs->value(kRowid).number());
    r.medium = medium.toString();
    r.dist = numberOr0(rs->value(kXDist));
    r.tilt = tilt.number();
    if (IsReflectingMedium(r.medium) || r.tilt != 0) plan.tiltedOrReflecting = true;
    plan.rows.push_back(r);
  }
  return plan;
}

Value ApplyFlipRx(db::Database& db, const FlipRxPlan& plan) {
  const int S = static_cast<int>(plan.rows.size());
  // Indexed by the old surface number: 0 is the object space, S + 1 the space after the last.
  const auto oldMedium = [&](int i) {
    return i == 0 ? MediumText(SpecialMedium::Air) : plan.rows[static_cast<size_t>(i - 1)].medium;
  };
  const auto oldDist = [&](int i) { return i > S ? 0.0 : plan.rows[static_cast<size_t>(i - 1)].dist; };
  const auto oldTilt = [&](int i) { return plan.rows[static_cast<size_t>(i - 1)].tilt; };

  db::Transaction t(db);
  double pendingTilt = 0;
  for (int i = 1; i <= S; ++i) {
    const FlipRxPlan::Row& row = plan.rows[static_cast<size_t>(i - 1)];
    QString medium = row.medium;
    std::optional<double> tilt;
    if (!IsReflectingMedium(row.medium)) {
      // The medium behind a refracting surface is the one that lay in front of it.
      medium = oldMedium(i - 1);
      if (MediumIs(medium, SpecialMedium::Mirror)) medium = i + 1 <= S ? oldMedium(i + 1) : row.medium;
      if (pendingTilt != 0) {
        tilt = pendingTilt;
        pendingTilt = 0;
      }
      // A tilted glass element begins here: its two surfaces exchange their tilts.
      if (!MediumIs(oldMedium(i), SpecialMedium::Air) && oldTilt(i) != 0) {
        pendingTilt = -oldTilt(i);
        if (i + 1 <= S) tilt = -oldTilt(i + 1);
      }
    }
    db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET %1, [Medium] = ?, [mAxis] = coalesce(?, [mAxis]), "
                              "[XDist] = ?, [Surf] = ? WHERE rowid = ?")
                   .arg(QLatin1String(kNegateCurvature)),
               {medium, tilt ? Value(*tilt) : Value::null(), oldDist(i + 1), S + 1001 - i, row.rowid});
  }
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Surf] = [Surf] - 1000 WHERE [Surf] > 1000"));

  if (plan.tiltedOrReflecting) {
    // Along the new order the distances are positive up to the first reflection, negative up
    // to the next, and so on.
    enum : int { kRowid, kMedium };  // the statement's columns, in the order it selects them
    auto rs = db.query(QStringLiteral("SELECT rowid, [Medium] FROM [Rx Detail Temp] ORDER BY [Surf]"));
    double sign = 1;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = ? * abs([XDist]) WHERE rowid = ?"),
                 {sign, rs->value(kRowid)});
      if (IsReflectingMedium(rs->value(kMedium).toString())) sign = -sign;
    }
  }
  const Value dia1 = db.scalar(QStringLiteral("SELECT [Diameter] FROM [Rx Detail Temp] WHERE [Surf] = 1"));
  t.commit();
  return dia1.isEmpty() ? Value::null() : dia1;
}

namespace {

void scaleApertures(db::Database& db, double f) {
  RequireStorableFactors({f});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [Diameter] = [Diameter] * ?"), {f});
}

void scaleLengths(db::Database& db, double f) {
  RequireStorableFactors({f, std::pow(f, 3), std::pow(f, 5), std::pow(f, 7)});
  db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [R_of_C] = [R_of_C] * ?, [XDist] = [XDist] * ?, "
                            "[BVal] = [BVal] / ?, [CVal] = [CVal] / ?, [DVal] = [DVal] / ?"),
             {f, f, std::pow(f, 3), std::pow(f, 5), std::pow(f, 7)});
}

}  // namespace

void RescaleBoth(db::Database& db, double f) {
  db::Transaction t(db);
  scaleApertures(db, f);
  scaleLengths(db, f);
  RequireStorableSurfaces(db);
  t.commit();
}

void RescaleLengths(db::Database& db, double f) {
  db::Transaction t(db);
  scaleLengths(db, f);
  RequireStorableSurfaces(db);
  t.commit();
}

void RescaleDiameter(db::Database& db, double f) {
  db::Transaction t(db);
  scaleApertures(db, f);
  // The distances of the tilted surfaces, and of the surface behind a tilted TIR surface; a
  // surface that is both has its distance scaled once.
  std::set<int> surfaces;
  enum : int { kSurf, kMedium };  // the statement's columns, in the order it selects them
  auto rs = db.query(QStringLiteral("SELECT [Surf], [Medium] FROM [Rx Detail Temp] WHERE [mAxis] <> 0"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const int surf = static_cast<int>(rs->value(kSurf).number());
    surfaces.insert(surf);
    if (MediumIs(rs->value(kMedium).toString(), SpecialMedium::Tir)) surfaces.insert(surf + 1);
  }
  for (int surf : surfaces)
    db.execute(QStringLiteral("UPDATE [Rx Detail Temp] SET [XDist] = [XDist] * ? WHERE [Surf] = ?"), {f, surf});
  RequireStorableSurfaces(db);
  t.commit();
}

}  // namespace vm::optics
