// TraceRx over the program database: the working copy and the [Rx] record read, the messages
// through the dialogs, the stores into the callers' tables, and one read per series of points.
#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <cmath>
#include <cstring>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "optics/trace_state.h"
#include "optics/working_copy.h"
#include "optics/trace_rx.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

namespace vm::test {
namespace {

using optics::TraceControls;
using optics::TraceRxWith;

class TraceRxTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_.open(state_);
    app::RunSQL(state_, "DELETE FROM [Rx Detail Temp]");
    app::RunSQL(state_, "INSERT INTO [Rx] (RxName, [Dia(1)], Units, [Design nm]) "
                        "VALUES (?, 20, 'mm', 587.6)",
                {Value("O'Brien's PC")});
    addRow(1, "Sphere", "N-BK7", 25, 50, 0, 1.5);
    addRow(2, "Flat", "AIR", 25, 0, 5, 1.0);
    controls_ = {"-INF", "0", "0", "0.707", 1};
  }

  void addRow(int surf, const char* type, const char* medium, double dia, double r, double x,
              double n) {
    app::RunSQL(state_,
                "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter, R_of_C, "
                "Ecc, BVal, CVal, DVal, mAxis, XDist, YDist, N, No, Nred, Nblue) "
                "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?, 0, ?, 1, ?, ?)",
                {Value("O'Brien's PC"), Value(surf), Value(type), Value(medium), Value(dia),
                 Value(r), Value(x), Value(n), Value(n), Value(n)});
  }

  void trace(RayCode first, RayCode last) {
    int16_t point = 0;
    TraceRxWith(state_, controls_, first, last, engine::Sweep::None, 0, 0, 0, point, 0);
  }

  DataFolder folder_;
  ScriptedDialogs dialogs_;
  AppState state_{dialogs_};
  TraceControls controls_;
};

TEST_F(TraceRxTest, PlainTraceOfTheWorkingCopy) {
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  const auto& r = state_.trace.results();
  EXPECT_EQ(state_.trace.TraceStatus(), 0);
  EXPECT_NEAR(state_.trace.EFL().number(), 100, 1e-9);
  EXPECT_NEAR(r.rayResult(RayCode::Marginal, 0), 95.495765, 5e-7);
  EXPECT_NEAR(state_.trace.ParaxImageZ(), 96.666667, 5e-7);
  EXPECT_FLOAT_EQ(r.effectiveDiameter, 20.0f);  // Dia(1) of the record named with a quote
  EXPECT_TRUE(dialogs_.messages().isEmpty());
}

// The ray columns a trace writes go into the table and into the snapshot it traced, which then
// stays the working copy: the drawing and a following sweep read nothing again.
TEST_F(TraceRxTest, RayColumnsWrittenKeepTheSnapshotCurrent) {
  trace(RayCode::Paraxial, RayCode::StopImaging);
  const int reads = state_.trace.workingCopy.reads;
  const auto copy = optics::CurrentWorkingCopy(state_);
  EXPECT_EQ(state_.trace.workingCopy.reads, reads);
  ASSERT_EQ(copy->rows.size(), 2u);
  int numbers = 0;
  for (int s = 1; s <= 2; ++s) {
    for (const engine::RayColumnRow& c : engine::kRayColumns) {
      SCOPED_TRACE(std::string(c.name) + " of surface " + std::to_string(s));
      const Value stored = app::DLookup(state_, app::FieldName(c.column), "Rx Detail Temp",
                                        QStringLiteral("[Surf] = %1").arg(s), Value());
      const double kept = copy->rows[static_cast<size_t>(s - 1)].ray[c.column];
      ASSERT_EQ(std::isnan(kept), stored.isNull());
      if (stored.isNull()) continue;
      ++numbers;
      EXPECT_DOUBLE_EQ(kept, stored.number());
    }
  }
  EXPECT_EQ(numbers, 2 * 16);  // marginal, zonal, red and blue pairs: 16 columns a surface
  EXPECT_TRUE(state_.skippedSteps.empty());
}

TEST_F(TraceRxTest, FocalLengthIsTheTextInfWithoutTheFocalRay) {
  trace(RayCode::Paraxial, RayCode::Parabasal);
  EXPECT_EQ(state_.trace.EFL(), Value("INF"));
  trace(RayCode::FocalLength, RayCode::FocalLength);
  EXPECT_NEAR(state_.trace.EFL().number(), 100, 1e-9);
}

TEST_F(TraceRxTest, Hint6ThroughTheDialogs) {
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Diameter = 15 WHERE Surf = 2");
  trace(RayCode::Paraxial, RayCode::StopImaging);
  ASSERT_EQ(dialogs_.calls().size(), 1u);
  EXPECT_EQ(dialogs_.calls()[0].prompt,
            "Marginal ray cannot traverse Surface # 2. Initial ray height will be reduced.");
  EXPECT_EQ(dialogs_.calls()[0].title, "Velmora Hint #6");
  EXPECT_EQ(dialogs_.calls()[0].flags, vbOKOnly);
}

TEST_F(TraceRxTest, MissingIndexOncePerPrescription) {
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET N = -2 WHERE Surf = 1");
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(state_.trace.TraceStatus(), -4);
  ASSERT_EQ(dialogs_.messages().size(), 1);
  EXPECT_EQ(dialogs_.calls()[0].title, "Velmora");
  EXPECT_EQ(state_.trace.HintShown, -1);
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(dialogs_.messages().size(), 1);
  state_.trace.HintShown = 0;  // another prescription loaded
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(dialogs_.messages().size(), 2);
}

TEST_F(TraceRxTest, SweepReadsTheWorkingCopyOncePerSeries) {
  state_.trace.PlotData.redim();
  state_.trace.HTanUData.redim();
  state_.trace.PupilScanL.assign(engine::kMaxPoint + 1, 0.0);
  trace(RayCode::Paraxial, RayCode::Parabasal);
  const int reads = state_.trace.workingCopy.reads;
  for (int16_t k = 1; k <= 101; ++k) {
    int16_t point = k;
    TraceRxWith(state_, controls_, RayCode::Paraxial, RayCode::StopImaging, engine::Sweep::R, 0, 40, 60, point, 0);
  }
  EXPECT_EQ(state_.trace.workingCopy.reads, reads);  // nothing changed since the plain trace
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(1, optics::PlotColumn::X), 40);
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(51, optics::PlotColumn::X), 50);
  EXPECT_FLOAT_EQ(state_.trace.PlotData.at(101, optics::PlotColumn::X), 60);
  // The sweep store: LA' and L' of each point.
  EXPECT_NEAR(state_.trace.PlotData.at(51, optics::PlotColumn::MarginalSpherical), -1.170902, 2e-6);
  EXPECT_NEAR(state_.trace.PlotData.at(51, optics::PlotColumn::MarginalL), 95.495765, 1e-4);
  // The sweep changed nothing in the working copy.
  EXPECT_EQ(app::NzNum(app::DLookup(state_, "R_of_C", "Rx Detail Temp", "[Surf] = 1", -1)), 50);

  // An edit between two points is seen by the next point.
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 6 WHERE Surf = 2");
  int16_t point = 5;
  TraceRxWith(state_, controls_, RayCode::Paraxial, RayCode::StopImaging, engine::Sweep::R, 0, 40, 60, point, 0);
  EXPECT_EQ(state_.trace.workingCopy.reads, reads + 1);
  // A plain trace after it reads nothing again either.
  trace(RayCode::Paraxial, RayCode::Parabasal);
  EXPECT_EQ(state_.trace.workingCopy.reads, reads + 1);
}

// A plain trace reads the working copy and the [Rx] record again only after the connection
// changed something: an edit of a row, of the record, or another data file linked. Repeated over
// an unchanged prescription, it reads nothing and writes nothing.
TEST_F(TraceRxTest, PlainTraceReadsAgainOnlyAfterAChange) {
  db::Database& db = *state_.app.ProgramDb;
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  const int reads = state_.trace.workingCopy.reads;
  const int64_t changes = db.totalChanges();
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(state_.trace.workingCopy.reads, reads);
  EXPECT_EQ(db.totalChanges(), changes);  // the ray columns already hold these values
  EXPECT_FLOAT_EQ(state_.trace.results().effectiveDiameter, 20.0f);

  // The record's pupil: the effective diameter follows Dia(1) (it is 20 with no retries).
  app::RunSQL(state_, "UPDATE [Rx] SET [Dia(1)] = 16 WHERE RxName = ?", {Value("O'Brien's PC")});
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_FLOAT_EQ(state_.trace.results().effectiveDiameter, 16.0f);
  EXPECT_EQ(state_.trace.workingCopy.reads, reads + 1);

  // A row edited: the next trace sees the new thickness. The sphere images infinity 1.5 x 50 /
  // 0.5 = 150 behind it in the glass; the flat then gives (150 - t) / 1.5: 96.667 for t = 5,
  // 96 for t = 6.
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 6 WHERE Surf = 2");
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_NEAR(state_.trace.ParaxImageZ(), 144 / 1.5, 1e-9);

  // Another data file linked, whose record of the same name has another Dia(1): no row changed,
  // the link alone tells the trace to read the record again.
  const QString other = folder_.file("other.lgf");
  ASSERT_TRUE(QFile::copy(folder_.dataFile(), other));
  {
    auto file = db::Database::open(other);
    file->execute("UPDATE [Rx] SET [Dia(1)] = 12 WHERE RxName = ?", {Value("O'Brien's PC")});
  }
  const int64_t before = db.totalChanges();
  app::AttachDataFile(db, other);
  ASSERT_EQ(db.totalChanges(), before);
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_FLOAT_EQ(state_.trace.results().effectiveDiameter, 12.0f);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// The write-back: every column the trace set is in the table as a double, equal to the trace's
// value; a second trace that changes some families rewrites those and leaves the others.
TEST_F(TraceRxTest, WriteBackStoresTheTracedDoublesAndOnlyWhatChanged) {
  db::Database& db = *state_.app.ProgramDb;
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  auto stored = [&](int surf, RayColumn c) {
    return db.scalar(QStringLiteral("SELECT [%1] FROM [Rx Detail Temp] WHERE Surf = ?").arg(app::FieldName(c)),
                     {Value(surf)});
  };
  auto typeOf = [&](int surf, RayColumn c) {
    return db.scalar(QStringLiteral("SELECT typeof([%1]) FROM [Rx Detail Temp] WHERE Surf = ?").arg(app::FieldName(c)),
                     {Value(surf)}).toString();
  };
  // Where each column's ray met the surface: RayX (the X columns) and RayY (the Y columns) of
  // the ray the column is named for.
  using enum RayCode;
  const struct {
    RayColumn x, y;
    RayCode ray;
  } columnsOf[] = {{RayColumn::XmTop, RayColumn::YmTop, Marginal},   {RayColumn::XmBot, RayColumn::YmBot, MarginalBottom},
                   {RayColumn::XzTop, RayColumn::YzTop, Zonal},      {RayColumn::XzBot, RayColumn::YzBot, ZonalBottom},
                   {RayColumn::XrTop, RayColumn::YrTop, Red},        {RayColumn::XrBot, RayColumn::YrBot, RedBottom},
                   {RayColumn::XbTop, RayColumn::YbTop, Blue},       {RayColumn::XbBot, RayColumn::YbBot, BlueBottom},
                   {RayColumn::XoTop, RayColumn::YoTop, ObliqueTop}, {RayColumn::XoBot, RayColumn::YoBot, ObliqueBottom},
                   {RayColumn::XoChief, RayColumn::YoChief, Chief}};
  auto expectTraced = [&] {
    const auto& r = state_.trace.results();
    for (int s = 1; s <= 2; ++s) {
      for (const auto& c : columnsOf) {
        SCOPED_TRACE(app::FieldName(c.x).toStdString() + " of surface " + std::to_string(s));
        EXPECT_EQ(typeOf(s, c.x), "real");
        EXPECT_EQ(typeOf(s, c.y), "real");
        EXPECT_EQ(stored(s, c.x).number(), r.x(c.ray, s));
        EXPECT_EQ(stored(s, c.y).number(), r.y(c.ray, s));
      }
    }
  };
  expectTraced();

  // Another zone moves the zonal, red and blue pairs only: the marginal and oblique columns
  // keep their values, and only the rows' zonal, red and blue families are written.
  const Value marginal = stored(1, RayColumn::YmTop);
  controls_.zone = "0.5";
  const int64_t changes = db.totalChanges();
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  // Held back by the connection until a statement needs them (db::Database::defer).
  EXPECT_EQ(db.totalChanges(), changes);
  db.writeDeferred();
  EXPECT_EQ(db.totalChanges(), changes + 2);  // one update per surface row
  expectTraced();
  EXPECT_EQ(stored(1, RayColumn::YmTop), marginal);
  EXPECT_NEAR(stored(1, RayColumn::YzTop).number(), 5, 1e-12);  // half the pupil radius of 10
}

// A snapshot held while the table changed is not trusted to tell what the table holds: the
// trace over it writes every column it set.
TEST_F(TraceRxTest, AHeldSnapshotThatIsNoLongerCurrentIsWrittenInFull) {
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  const auto held = optics::CurrentWorkingCopy(state_);
  const double traced = state_.trace.results().x(RayCode::Marginal, 1);
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XmTop = 999 WHERE Surf = 1");
  optics::TraceRxOn(state_, *held, controls_, RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(app::NzNum(app::DLookup(state_, "XmTop", "Rx Detail Temp", "[Surf] = 1", Value())), traced);
  EXPECT_TRUE(state_.skippedSteps.empty());
}

// A fresh read of the working copy goes into the kept snapshot only when no one else holds
// it: a snapshot held while the table changed keeps its rows and ray columns, and the reads
// after each change see the change.
TEST_F(TraceRxTest, AHeldSnapshotKeepsItsRowsWhenTheWorkingCopyIsReadAgain) {
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  const auto held = optics::CurrentWorkingCopy(state_);
  ASSERT_EQ(held->rows.size(), 2u);
  std::array<engine::RayColumnArray<double>, 2> heldRays = {held->rows[0].ray, held->rows[1].ray};
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 6, XmTop = 999 WHERE Surf = 2");
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Medium = 'F2' WHERE Surf = 1");
  auto fresh = optics::CurrentWorkingCopy(state_);
  ASSERT_EQ(fresh->rows.size(), 2u);
  EXPECT_EQ(fresh->rows[1].XDist, Value(6));
  EXPECT_EQ(fresh->rows[1].ray[RayColumn::XmTop], 999);
  EXPECT_EQ(fresh->rows[0].Medium, Value("F2"));

  // The next read with no one holding the fresh snapshot.
  fresh.reset();
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET XDist = 7 WHERE Surf = 2");
  fresh = optics::CurrentWorkingCopy(state_);
  ASSERT_EQ(fresh->rows.size(), 2u);
  EXPECT_EQ(fresh->rows[1].XDist, Value(7));
  EXPECT_EQ(fresh->rows[1].ray[RayColumn::XmTop], 999);

  EXPECT_EQ(held->rows[1].XDist, Value(5));
  EXPECT_EQ(held->rows[0].Medium, Value("N-BK7"));
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(std::memcmp(held->rows[i].ray.v.data(), heldRays[i].v.data(), sizeof heldRays[i]), 0);
  }
}

TEST_F(TraceRxTest, PupilScanStoresTheSlopeAndIntercept) {
  state_.trace.PlotData.redim();
  state_.trace.HTanUData.redim();
  state_.trace.PupilScanL.assign(engine::kMaxPoint + 1, -7.0);
  trace(RayCode::Paraxial, RayCode::Parabasal);
  for (int16_t k : {1, 51, 101}) {
    int16_t point = 0;
    TraceRxWith(state_, controls_, RayCode::PupilScan, RayCode::PupilScan, engine::Sweep::HTanU, 0, 0, 0, point, k);
    EXPECT_EQ(point, k);
  }
  const auto& ts = state_.trace;
  EXPECT_EQ(ts.HTanUData.get(RayCode::PupilScan, 51), 0);  // the axial ray leaves along the axis
  EXPECT_LT(ts.HTanUData.get(RayCode::PupilScan, 1), 0);   // the top ray converges downwards
  EXPECT_NEAR(ts.HTanUData.get(RayCode::PupilScan, 1), -ts.HTanUData.get(RayCode::PupilScan, 101), 1e-12);
  EXPECT_NEAR(ts.PlotData.at(1, optics::PlotColumn::MarginalL), 95.495765, 1e-4);
  EXPECT_EQ(ts.PupilScanL[1], 0);  // an object at infinity, the ray parallel to the axis
  EXPECT_EQ(ts.TraceStatus(), 0);
}

TEST_F(TraceRxTest, RowWithoutDiameterEndsTheTraceQuietly) {
  app::RunSQL(state_, "UPDATE [Rx Detail Temp] SET Diameter = NULL WHERE Surf = 2");
  trace(RayCode::Paraxial, RayCode::ChiefBlue);
  EXPECT_EQ(state_.trace.results().end, engine::TraceEnd::NewRow);
  EXPECT_TRUE(dialogs_.messages().isEmpty());
}

TEST_F(TraceRxTest, ReadsTheBoxesOfTheMainWindow) {
  MainForm form(state_, app::LayoutSize::Large);
  state_.app.mainForm = &form;
  form.TextObjectDistance.setText("-200");
  form.TextObjectAngle.setText("0");
  form.TextObjectHeight.setText("0");
  form.TextZone.setText("0.5");
  catalogue::SetCurrentSurface(form, 2);
  optics::TraceRx(state_, RayCode::Paraxial, RayCode::StopImaging);
  const auto& r = state_.trace.results();
  EXPECT_EQ(r.objDistText.value, -200);
  EXPECT_NEAR(r.margStartU, std::atan(-10 / (-200 - (50 - std::sqrt(2400.0)))), 1e-12);
  EXPECT_NEAR(r.y(RayCode::Zonal, 1), 5, 1e-9);  // zone 0.5 of the radius
  // Paraxial: an object 200 before a lens of f 100 images about 200 behind it.
  EXPECT_GT(r.rayResult(RayCode::Paraxial, 0), 190);
  state_.app.mainForm = nullptr;
}

}  // namespace
}  // namespace vm::test
