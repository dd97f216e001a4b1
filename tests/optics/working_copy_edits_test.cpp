// The structural edits of the working copy on their own: surface numbers kept 1..n, distances
// carried so that the surfaces behind keep their places, the unfolding behind a removed mirror,
// the flips, the rescaling, and a failing statement that leaves the working copy as it was. The
// expected rows are worked out by hand in the comments beside them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "optics/working_copy_edits.h"
#include "platform/db/recordset.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/table_dump.h"

using namespace vm;

namespace {

// A row of the working copy as a test writes and reads it (Surf is the row's place + 1).
struct Row {
  QString type = "Sphere";
  QString medium = "AIR";
  double dia = 10, r = 0, x = 0;
  double b = 0, c = 0, d = 0, tilt = 0, y = 0;
  double ecc = 0;
};

Row S(const QString& medium, double r, double x) {
  Row row;
  row.medium = medium;
  row.r = r;
  row.x = x;
  return row;
}

class StructureEdits : public ::testing::Test {
 protected:
  void SetUp() override { folder_.open(state_); }
  db::Database& db() { return *state_.app.ProgramDb; }

  void fill(const std::vector<Row>& rows) {
    db().execute("DELETE FROM [Rx Detail Temp]");
    int surf = 0;
    for (const Row& r : rows) {
      db().execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, Ecc, BVal, CVal, DVal, "
                   "mAxis, XDist, YDist) VALUES ('Test', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {++surf, r.type, r.medium, r.dia, r.r, r.ecc, r.b, r.c, r.d, r.tilt, r.x, r.y});
    }
  }
  // The rows in surface order; surface numbers must run 1..n.
  std::vector<Row> rows() {
    std::vector<Row> out;
    auto rs = db().query("SELECT Surf, Type, Medium, Diameter, R_of_C, BVal, CVal, DVal, mAxis, XDist, YDist, Ecc "
                         "FROM [Rx Detail Temp] ORDER BY Surf");
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      EXPECT_EQ(rs->value(0).number(), static_cast<double>(out.size() + 1)) << "surface numbers with a gap";
      Row r;
      r.type = rs->value(1).toString();
      r.medium = rs->value(2).toString();
      r.dia = rs->value(3).number();
      r.r = rs->value(4).number();
      r.b = rs->value(5).number();
      r.c = rs->value(6).number();
      r.d = rs->value(7).number();
      r.tilt = rs->value(8).number();
      r.x = rs->value(9).number();
      r.y = rs->value(10).number();
      r.ecc = rs->value(11).number();
      out.push_back(r);
    }
    return out;
  }
  // Compares the rows field by field (numbers to 1e-12 relative).
  void expectRows(const std::vector<Row>& want) {
    const std::vector<Row> got = rows();
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "surface " << k + 1);
      const Row &g = got[k], &w = want[k];
      EXPECT_EQ(g.type, w.type);
      EXPECT_EQ(g.medium, w.medium);
      const auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-12 * std::max(1.0, std::fabs(b)); };
      EXPECT_PRED2(near, g.dia, w.dia) << "Diameter";
      EXPECT_PRED2(near, g.r, w.r) << "R_of_C";
      EXPECT_PRED2(near, g.b, w.b) << "BVal";
      EXPECT_PRED2(near, g.c, w.c) << "CVal";
      EXPECT_PRED2(near, g.d, w.d) << "DVal";
      EXPECT_PRED2(near, g.tilt, w.tilt) << "mAxis";
      EXPECT_PRED2(near, g.x, w.x) << "XDist";
      EXPECT_PRED2(near, g.y, w.y) << "YDist";
      EXPECT_PRED2(near, g.ecc, w.ecc) << "Ecc";
    }
  }

  test::DataFolder folder_;
  ScriptedDialogs dialogs_;
  AppState state_{dialogs_};
};

// Six surfaces told apart by their radii 10..60, 5 apart.
std::vector<Row> six() {
  std::vector<Row> r;
  for (int k = 1; k <= 6; ++k) r.push_back(S(k % 2 ? "N-BK7" : "AIR", 10.0 * k, k == 1 ? 0 : 5));
  return r;
}

TEST_F(StructureEdits, ANewSurfaceGoesAfterTheCurrentOneAndTheRestMoveOn) {
  fill(six());
  optics::InsertNewSurface(db(), "Test", 3);
  std::vector<Row> want = six();
  Row added;
  added.type = "New";
  added.medium = "";
  added.dia = 0;
  want.insert(want.begin() + 3, added);
  expectRows(want);
  EXPECT_TRUE(db().scalar("SELECT Medium FROM [Rx Detail Temp] WHERE Surf = 4").isNull());
  EXPECT_EQ(db().scalar("SELECT RxName FROM [Rx Detail Temp] WHERE Surf = 4").toString(), "Test");

  // After the last surface: nothing moves, the new row is the last.
  optics::InsertNewSurface(db(), "Test", 7);
  EXPECT_EQ(rows().size(), 8u);
  EXPECT_EQ(rows().back().type, "New");
}

TEST_F(StructureEdits, DeletingASurfaceCarriesItsDistanceToTheNext) {
  struct Case {
    const char* name;
    int n;
    std::vector<Row> before, after;
  };
  const std::vector<Case> cases = {
      // Surface 1: the old surface 2 is surface 1, its distance (0 + 5) set back to 0.
      {"first", 1, {S("N-BK7", 50, 0), S("AIR", -50, 5), S("AIR", 0, 90)}, {S("AIR", -50, 0), S("AIR", 0, 90)}},
      // A refracting surface 2 at 5: surface 3 moves to 5 + 4 = 9 from surface 1.
      {"middle", 2, {S("N-BK7", 50, 0), S("N-SF5", -50, 5), S("AIR", -80, 4), S("AIR", 0, 90)},
       {S("N-BK7", 50, 0), S("AIR", -80, 9), S("AIR", 0, 90)}},
      // The last surface: the prescription ends a surface earlier.
      {"last", 3, {S("N-BK7", 50, 0), S("AIR", -50, 5), S("AIR", 0, 90)}, {S("N-BK7", 50, 0), S("AIR", -50, 5)}},
      // A TIR surface unfolds nothing: 100 + (-50) = 50, signs kept.
      {"TIR", 2, {S("N-BK7", 50, 0), S("TIR", -200, 100), S("N-BK7", 30, -50), S("AIR", 40, -20)},
       {S("N-BK7", 50, 0), S("N-BK7", 30, 50), S("AIR", 40, -20)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.before);
    optics::DeleteSurface(db(), c.n);
    expectRows(c.after);
  }
}

// The rows still "New" go as deleted surfaces go: the rest numbered 1..n, each surface behind a
// dropped row taking over its distance (so it keeps its place), surface 1 at 0.
TEST_F(StructureEdits, DroppingTheNewRowsLeavesNoGap) {
  const auto N = [](double x) {
    Row row = S("", 0, x);
    row.type = "New";
    return row;
  };
  struct Case {
    const char* name;
    std::vector<Row> before, after;
  };
  const std::vector<Case> cases = {
      // Inserted after surface 1 and never placed: the lens as it was.
      {"inserted, at 0", {S("N-BK7", 50, 0), N(0), S("AIR", -50, 5), S("AIR", 0, 90)},
       {S("N-BK7", 50, 0), S("AIR", -50, 5), S("AIR", 0, 90)}},
      // Placed 2 behind surface 1 (the next surface's distance cut from 5 to 3): back to 2 + 3.
      {"inserted, placed", {S("N-BK7", 50, 0), N(2), S("AIR", -50, 3), S("AIR", 0, 90)},
       {S("N-BK7", 50, 0), S("AIR", -50, 5), S("AIR", 0, 90)}},
      // Built by clicks: 1, New, 3, New (the last one appended by the click): 1 and 2 stay.
      {"built by clicks", {S("N-BK7", 50, 0), N(0), S("AIR", -50, 5), N(7)},
       {S("N-BK7", 50, 0), S("AIR", -50, 5)}},
      // A "New" first row: the next row is surface 1, at 0.
      {"first", {N(0), S("N-BK7", 50, 4), S("AIR", -50, 5)}, {S("N-BK7", 50, 0), S("AIR", -50, 5)}},
      {"none", {S("N-BK7", 50, 0), S("AIR", -50, 5)}, {S("N-BK7", 50, 0), S("AIR", -50, 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.before);
    optics::DropNewRows(db());
    expectRows(c.after);
  }
}

TEST_F(StructureEdits, DeletingAMirrorUnfoldsThePathBehindIt) {
  // A mirror 100 behind surface 1; the next surface 50 back towards it (D -50), the one after
  // a further 20 back. Without the mirror the next surface lies at its mirror image, 100 + 50 =
  // 150 from surface 1; every later distance and all curvature terms behind change sign.
  Row third = S("AIR", 30, -50);
  third.b = 1e-6;
  third.c = -2e-9;
  third.d = 3e-12;
  Row fourth = S("AIR", 40, -20);
  fourth.b = 4e-6;
  fill({S("AIR", 0, 0), S("MIRROR", -200, 100), third, fourth});
  optics::DeleteSurface(db(), 2);
  Row third2 = S("AIR", -30, 150);
  third2.b = -1e-6;
  third2.c = 2e-9;
  third2.d = -3e-12;
  Row fourth2 = S("AIR", -40, 20);
  fourth2.b = -4e-6;
  expectRows({S("AIR", 0, 0), third2, fourth2});
}

TEST_F(StructureEdits, DeletingAnElement) {
  struct Case {
    const char* name;
    std::vector<Row> before, after;
  };
  const std::vector<Case> cases = {
      // Glass front at 10, back in air 5 behind: the next surface keeps its place, 10 + 5 + 20.
      {"front and back in air",
       {S("AIR", 0, 0), S("N-BK7", 50, 10), S("AIR", -50, 5), S("AIR", 100, 20)},
       {S("AIR", 0, 0), S("AIR", 100, 35)}},
      // A mirror-backed element and the way back out into air: all three rows go; behind them
      // the path is unfolded (distances and curvature terms negated).
      {"mirror-backed, the way back into air",
       {S("AIR", 0, 0), S("N-BK7", 50, 10), S("MIRROR", -100, 5), S("AIR", 50, -5), S("AIR", 80, -30)},
       {S("AIR", 0, 0), S("AIR", -80, 30)}},
      // A mirror-backed element whose third row is no way back into air: front and back go,
      // the third row takes over both distances (-5 + 10 + 5); nothing is negated.
      {"mirror-backed, no way back",
       {S("AIR", 0, 0), S("N-BK7", 50, 10), S("MIRROR", -100, 5), S("N-BK7", 50, -5), S("AIR", 80, -30)},
       {S("AIR", 0, 0), S("N-BK7", 50, 10), S("AIR", 80, -30)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill(c.before);
    optics::DeleteElement(db(), 2);
    expectRows(c.after);
  }
}

TEST_F(StructureEdits, DeletingTheTrainTakesEverySurfaceFromTheCurrentOn) {
  fill(six());
  optics::DeleteTrain(db(), 4);
  std::vector<Row> want = six();
  want.resize(3);
  expectRows(want);
}

TEST_F(StructureEdits, FlippingASurfaceNegatesItsShapeOnly) {
  Row r = S("N-BK7", 50, 7);
  r.b = 1e-5;
  r.c = 2e-7;
  r.d = -3e-9;
  r.ecc = 0.5;
  r.tilt = 3;
  r.y = 1.5;
  fill({S("AIR", 0, 0), r, S("AIR", -40, 4)});
  optics::FlipSurface(db(), 2);
  Row flipped = r;
  flipped.r = -50;
  flipped.b = -1e-5;
  flipped.c = -2e-7;
  flipped.d = 3e-9;
  expectRows({S("AIR", 0, 0), flipped, S("AIR", -40, 4)});
}

TEST_F(StructureEdits, FlippingAnElementTurnsItInItsPlace) {
  // Front: R 60, 10 from surface 1, offset 0.5, tilt 2, N-BK7 behind; back: R -120, 6 thick,
  // offset -0.25, tilt -1, N-SF5 behind (a cemented element follows).
  Row front = S("N-BK7", 60, 10);
  front.dia = 30;
  front.b = 1e-6;
  front.y = 0.5;
  front.tilt = 2;
  Row back = S("N-SF5", -120, 6);
  back.dia = 28;
  back.y = -0.25;
  back.tilt = -1;
  const std::vector<Row> before = {S("AIR", 0, 0), front, back, S("AIR", 200, 3)};
  fill(before);
  ASSERT_TRUE(optics::FlipElement(db(), 2));
  // The old back comes first, turned (R 120), with the front's distance, glass and the
  // front's offset and tilt reversed; the old front follows (R -60) at the old thickness with
  // the medium after the element. Diameters and types travel with their surfaces.
  Row newFront = back;
  newFront.r = 120;
  newFront.x = 10;
  newFront.y = -0.5;
  newFront.tilt = -2;
  newFront.medium = "N-BK7";
  Row newBack = front;
  newBack.r = -60;
  newBack.b = -1e-6;
  newBack.x = 6;
  newBack.y = 0.25;
  newBack.tilt = 1;
  newBack.medium = "N-SF5";
  expectRows({S("AIR", 0, 0), newFront, newBack, S("AIR", 200, 3)});

  // Twice: as before.
  ASSERT_TRUE(optics::FlipElement(db(), 2));
  expectRows(before);
}

TEST_F(StructureEdits, AMirrorTirOrIrisIsAnElementOfItsOwn) {
  for (const char* kind : {"MIRROR", "TIR", "Iris"}) {
    SCOPED_TRACE(kind);
    Row r = S(kind == QString("Iris") ? "AIR" : kind, -80, 12);
    if (kind == QString("Iris")) r.type = "Iris";
    r.b = 2e-6;
    r.y = 1;
    r.tilt = 4;
    fill({S("AIR", 0, 0), r, S("AIR", 50, -6)});
    ASSERT_TRUE(optics::FlipElement(db(), 2));
    Row flipped = r;
    flipped.r = 80;
    flipped.b = -2e-6;
    expectRows({S("AIR", 0, 0), flipped, S("AIR", 50, -6)});
  }
  // No surface after the front: nothing to turn.
  fill({S("AIR", 0, 0), S("N-BK7", 50, 5)});
  EXPECT_FALSE(optics::FlipElement(db(), 2));
  expectRows({S("AIR", 0, 0), S("N-BK7", 50, 5)});
}

TEST_F(StructureEdits, FlippingThreeRefractingSurfaces) {
  // A cemented doublet: R 60 into N-BK7, R -40 into N-SF5 6 behind, R -150 into air 3 behind.
  // Reversed: R 150 into N-SF5, R 40 into N-BK7 3 behind, R -60 into air 6 behind.
  fill({S("N-BK7", 60, 0), S("N-SF5", -40, 6), S("AIR", -150, 3)});
  const optics::FlipRxPlan plan = optics::PlanFlipRx(db());
  EXPECT_FALSE(plan.tiltedOrReflecting);
  Row first = S("N-SF5", 150, 0);
  first.dia = 10;
  db().execute("UPDATE [Rx Detail Temp] SET Diameter = 12 WHERE Surf = 3");
  first.dia = 12;
  const Value dia1 = optics::ApplyFlipRx(db(), plan);
  EXPECT_EQ(dia1.number(), 12);
  expectRows({first, S("N-BK7", 40, 3), S("AIR", -60, 6)});
}

TEST_F(StructureEdits, FlippingAFoldedPrescriptionGivesTheDistancesTheirSignsAgain) {
  // Lens (N-BK7 R 100, AIR R -100 5 behind), a concave mirror 50 behind, the image plane 40
  // back. Reversed: the image plane first, then the mirror at 40, the lens 50 back from it.
  // Along the new order the distances are positive up to the mirror, negative after it.
  fill({S("N-BK7", 100, 0), S("AIR", -100, 5), S("MIRROR", -200, 50), S("AIR", 0, -40)});
  const optics::FlipRxPlan plan = optics::PlanFlipRx(db());
  EXPECT_TRUE(plan.tiltedOrReflecting);
  optics::ApplyFlipRx(db(), plan);
  // Old 4 (AIR, the medium in front of it was the mirror, and nothing lies beyond: stays AIR).
  expectRows({S("AIR", 0, 0), S("MIRROR", 200, 40), S("N-BK7", 100, -50), S("AIR", -100, -5)});
}

TEST_F(StructureEdits, FlippingATiltedElementExchangesItsTilts) {
  // Surface 2 begins a glass element tilted 10, its back tilted -3. Reversed, the element's
  // new front (old 3) takes -10 and its new back (old 2) takes 3.
  Row front = S("N-BK7", 50, 10);
  front.tilt = 10;
  Row back = S("AIR", -50, 4);
  back.tilt = -3;
  fill({S("AIR", 0, 0), front, back});
  const optics::FlipRxPlan plan = optics::PlanFlipRx(db());
  EXPECT_TRUE(plan.tiltedOrReflecting);
  optics::ApplyFlipRx(db(), plan);
  Row newFront = S("N-BK7", 50, 0);
  newFront.tilt = -10;
  Row newBack = S("AIR", -50, 4);
  newBack.tilt = 3;
  expectRows({newFront, newBack, S("AIR", 0, 10)});
}

TEST_F(StructureEdits, ARowNotFilledInStopsFlipRxBeforeAnyChange) {
  fill({S("N-BK7", 60, 0), S("AIR", -40, 6)});
  optics::InsertNewSurface(db(), "Test", 2);  // Medium empty
  const QStringList before = test::DumpTable(db(), "Rx Detail Temp");
  EXPECT_THROW(optics::PlanFlipRx(db()), RuntimeError);
  EXPECT_EQ(test::DumpTable(db(), "Rx Detail Temp"), before);
}

// A row with every scaled field set.
Row full(double dia, double r, double x, double b, double c, double d) {
  Row row = S("N-BK7", r, x);
  row.dia = dia;
  row.b = b;
  row.c = c;
  row.d = d;
  row.ecc = 0.3;
  row.tilt = 0;
  row.y = 0.7;
  return row;
}

TEST_F(StructureEdits, Rescaling) {
  const std::vector<Row> before = {full(20, 50, 0, 1e-5, 2e-8, 3e-11), full(18, -80, 6, -4e-6, 5e-9, -6e-12)};
  // Both by 2: lengths doubled, B / 2^3, C / 2^5, D / 2^7; Ecc, tilts and offsets kept.
  fill(before);
  optics::RescaleBoth(db(), 2);
  expectRows({full(40, 100, 0, 1e-5 / 8, 2e-8 / 32, 3e-11 / 128), full(36, -160, 12, -4e-6 / 8, 5e-9 / 32, -6e-12 / 128)});
  // Focal length by 0.5 (100 to 50): lengths halved, B x 8, C x 32, D x 128; apertures kept.
  fill(before);
  optics::RescaleLengths(db(), 0.5);
  expectRows({full(20, 25, 0, 8e-5, 32 * 2e-8, 128 * 3e-11), full(18, -40, 3, -32e-6, 32 * 5e-9, -128 * 6e-12)});
  // Diameter by 2 without tilted surfaces: only the apertures.
  fill(before);
  optics::RescaleDiameter(db(), 2);
  expectRows({full(40, 50, 0, 1e-5, 2e-8, 3e-11), full(36, -80, 6, -4e-6, 5e-9, -6e-12)});
}

TEST_F(StructureEdits, RescalingTheDiameterScalesTheDistancesAroundATiltedTir) {
  // A TIR surface tilted 45: its own distance and the next surface's double; the next
  // surface, tilted itself, is scaled once; an untilted surface after them keeps its distance.
  Row tir = S("TIR", 0, 10);
  tir.tilt = 45;
  Row next = S("N-BK7", 0, -5);
  next.tilt = 5;
  fill({S("N-BK7", 40, 0), tir, next, S("AIR", 30, -7)});
  optics::RescaleDiameter(db(), 2);
  Row first = S("N-BK7", 40, 0);
  first.dia = 20;
  tir.dia = next.dia = 20;
  tir.x = 20;
  next.x = -10;
  Row last = S("AIR", 30, -7);
  last.dia = 20;
  expectRows({first, tir, next, last});
}

// A statement that fails inside each edit (a trigger raises an error at a later step): the
// working copy is as it was, row for row.
TEST_F(StructureEdits, AFailingStepLeavesTheWorkingCopyAsItWas) {
  struct Case {
    const char* name;
    const char* trigger;  // the statement the trigger refuses
    std::function<void(db::Database&)> edit;
  };
  const std::vector<Case> cases = {
      {"insert: the new row", "BEFORE INSERT", [](db::Database& d) { optics::InsertNewSurface(d, "Test", 2); }},
      {"delete: the closing of the gap", "BEFORE UPDATE OF Surf",
       [](db::Database& d) { optics::DeleteSurface(d, 3); }},
      {"delete a mirror: the unfolding", "BEFORE UPDATE OF R_of_C",
       [](db::Database& d) { optics::DeleteSurface(d, 2); }},
      {"element: the back's stage", "BEFORE DELETE WHEN OLD.Medium = 'MIRROR'",
       [](db::Database& d) { optics::DeleteElement(d, 1); }},
      {"flip element: the renumbering", "BEFORE UPDATE OF Surf WHEN NEW.Surf < 1000 AND OLD.Surf > 1000",
       [](db::Database& d) { optics::FlipElement(d, 3); }},
      {"flip Rx: the renumbering", "BEFORE UPDATE OF Surf WHEN NEW.Surf < 1000 AND OLD.Surf > 1000",
       [](db::Database& d) { optics::ApplyFlipRx(d, optics::PlanFlipRx(d)); }},
      {"flip Rx: the signs", "BEFORE UPDATE OF XDist WHEN NEW.Surf = OLD.Surf",
       [](db::Database& d) { optics::ApplyFlipRx(d, optics::PlanFlipRx(d)); }},
      {"rescale both: the lengths", "BEFORE UPDATE OF R_of_C", [](db::Database& d) { optics::RescaleBoth(d, 2); }},
      {"rescale diameter: the distances", "BEFORE UPDATE OF XDist",
       [](db::Database& d) { optics::RescaleDiameter(d, 2); }},
  };
  Row mirror = S("MIRROR", -200, 100);
  mirror.tilt = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fill({S("N-BK7", 50, 0), mirror, S("AIR", 30, -50), S("N-BK7", 40, -20), S("AIR", -40, -4)});
    const QStringList before = test::DumpTable(db(), "Rx Detail Temp");
    // "EVENT[ WHEN condition]" -> "EVENT ON table[ WHEN condition]"
    const QString event = QString(c.trigger).section(" WHEN ", 0, 0);
    const QString when = QString(c.trigger).contains(" WHEN ") ? " WHEN " + QString(c.trigger).section(" WHEN ", 1) : "";
    db().execute(QString("CREATE TEMP TRIGGER fail %1 ON [Rx Detail Temp]%2 BEGIN SELECT RAISE(ABORT, 'injected'); END")
                     .arg(event, when));
    EXPECT_THROW(c.edit(db()), db::DbError);
    db().execute("DROP TRIGGER temp.fail");
    EXPECT_EQ(test::DumpTable(db(), "Rx Detail Temp"), before);
  }
}

}  // namespace
