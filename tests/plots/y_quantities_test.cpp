// The XY plot's Y quantities: each one's caption, PlotData column, read-outs, tolerance and
// Y-axis group as the program's plot description gives them (written out here as numbers: the
// sweep table's column and the read-out box, TextD, in the order of the boxes), and the Next Y
// cycle, whose every quantity has its row and its value in the current design.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "plots/next_y.h"
#include "plots/plot_fixture.h"
#include "plots/xy_plot.h"
#include "plots/y_quantities.h"
#include "support/read_outs.h"

namespace vm::test {
namespace {

using plots::YQuantity;
using Q = YQuantity;
using Tol = plots::ToleranceRule::Kind;
using plots::YGroup;

struct Expected {
  Q quantity;
  const char* caption;
  int column;                  // of PlotData
  std::optional<int> value;    // the read-out box of its current value
  bool viaNzNum;               // that read-out taken through NzNum
  Tol tolerance;
  int toleranceBox;            // FromReadOut: its read-out box
  float fixedTolerance;        // Fixed: its value
  YGroup group;
};

// Sweep table columns 1 LA', 2 LZA', 3 OSC, 4 L', 5 Lz', 6 Chr', 7 Coma, 8 Dst %, 9 FldCurv and
// the pupil plots' H' in 10; current values from TextD 6, 7 (NzNum), 8, 9 (NzNum), 10, 11, 19, 1
// and 2; tolerances TextD 12 (LA'), 13 (LZA'), 0.0025 (OSC), 15 (Chr'), 16 (Coma), 17 (Dst %),
// none for the others.
const Expected kExpected[] = {
    {Q::MarginalSpherical, "LA'", 1, 6, false, Tol::FromReadOut, 12, 0, YGroup::Aberrations},
    {Q::ZonalSpherical, "LZA'", 2, 7, true, Tol::FromReadOut, 13, 0, YGroup::Aberrations},
    {Q::Osc, "OSC", 3, 8, false, Tol::Fixed, 0, 0.0025f, YGroup::Aberrations},
    {Q::Chromatic, "Chr'", 6, 9, true, Tol::FromReadOut, 15, 0, YGroup::Aberrations},
    {Q::TangentialComa, "Coma", 7, 10, false, Tol::FromReadOut, 16, 0, YGroup::ComaDistortion},
    {Q::Distortion, "Dst %", 8, 11, false, Tol::FromReadOut, 17, 0, YGroup::ComaDistortion},
    {Q::FieldCurvature, "FldCurv", 9, 19, false, Tol::None, 0, 0, YGroup::ComaDistortion},
    {Q::MarginalL, "L'", 4, 1, false, Tol::None, 0, 0, YGroup::ImageDistances},
    {Q::ZonalL, "Lz'", 5, 2, false, Tol::None, 0, 0, YGroup::ImageDistances},
    {Q::PupilH, "H'", 10, std::nullopt, false, Tol::None, 0, 0, YGroup::NotInCycle},
};

TEST(YQuantities, EachRowGivesTheCaptionColumnReadOutsToleranceAndGroupOfItsQuantity) {
  ASSERT_EQ(std::size(kExpected), static_cast<size_t>(plots::kYQuantityCount));
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.caption);
    const plots::YQuantityRow& row = plots::RowOf(e.quantity);
    EXPECT_EQ(row.quantity, e.quantity);
    EXPECT_EQ(plots::CaptionOf(e.quantity), QString::fromLatin1(e.caption));
    EXPECT_EQ(static_cast<int>(plots::ColumnOf(e.quantity)), e.column);
    ASSERT_EQ(row.value.has_value(), e.value.has_value());
    if (e.value) {
      EXPECT_EQ(static_cast<int>(*row.value), *e.value);
    }
    EXPECT_EQ(row.valueViaNzNum, e.viaNzNum);
    EXPECT_EQ(row.tolerance.kind, e.tolerance);
    if (e.tolerance == Tol::FromReadOut) {
      EXPECT_EQ(static_cast<int>(row.tolerance.readout), e.toleranceBox);
    }
    if (e.tolerance == Tol::Fixed) {
      EXPECT_FLOAT_EQ(row.tolerance.value, e.fixedTolerance);
    }
    // Only Chr' has its band on a zone sweep and at a tolerance of 0.
    EXPECT_EQ(row.bandAlways, e.quantity == Q::Chromatic);
    EXPECT_EQ(row.group, e.group);
  }
}

// The value in the current design: the read-out's number; one that is no number counts as 0
// through NzNum and leaves no value otherwise; H' has no read-out.
TEST(YQuantities, TheCurrentValueIsItsReadOut) {
  for (const Expected& e : kExpected) {
    SCOPED_TRACE(e.caption);
    MainWindow w;
    if (!e.value) {
      EXPECT_FALSE(plots::CurrentValueOf(w.state, e.quantity));
      continue;
    }
    const auto box = static_cast<ReadOut>(*e.value);
    ShowReadOut(w.state, box, QStringLiteral("-0.1234"));
    EXPECT_EQ(plots::CurrentValueOf(w.state, e.quantity), std::optional<float>(-0.1234f));
    ShowReadOut(w.state, box, QStringLiteral("INF"));
    EXPECT_EQ(plots::CurrentValueOf(w.state, e.quantity), e.viaNzNum ? std::optional<float>(0.0f) : std::nullopt);
  }
}

// From any start (no quantity yet, or any quantity) and in every context, every quantity the
// cycle reaches is a quantity of the sweep with its row and a value in the current design.
TEST(YQuantities, EveryQuantityTheNextYCycleReachesHasItsRow) {
  MainWindow w;
  for (int k = 0; k < optics::kReadOutCount; ++k) ShowReadOut(w.state, static_cast<ReadOut>(k), QStringLiteral("1"));
  std::set<Q> reached;
  for (int bits = 0; bits < 8; ++bits) {
    const plots::NextYContext c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    for (int start = -1; start < plots::kYQuantityCount; ++start) {
      std::optional<Q> q;
      if (start >= 0) q = static_cast<Q>(start);
      for (int step = 0; step < 2 * plots::kYQuantityCount; ++step) {
        ASSERT_NO_THROW(q = plots::NextYQuantity(q, c));
        reached.insert(*q);
        const plots::YQuantityRow& row = plots::RowOf(*q);
        EXPECT_EQ(row.quantity, *q);
        EXPECT_NE(row.group, YGroup::NotInCycle);
        EXPECT_FALSE(plots::CaptionOf(*q).isEmpty());
        EXPECT_TRUE(plots::CurrentValueOf(w.state, *q));
      }
    }
  }
  // All nine quantities of a sweep, and no other.
  EXPECT_EQ(reached.size(), 9u);
  EXPECT_EQ(reached.count(Q::PupilH), 0u);
}

// With every group on and the object off the axis the cycle runs through the nine in the plot
// menu's order; after a zone sweep through LZA', Chr' and Lz'.
TEST(YQuantities, TheCycleInItsTwoFullForms) {
  const auto cycle = [](std::optional<Q> from, const plots::NextYContext& c, int n) {
    QStringList shown;
    for (int k = 0; k < n; ++k) {
      from = plots::NextYQuantity(from, c);
      shown << plots::CaptionOf(*from);
    }
    return shown;
  };
  EXPECT_EQ(cycle(std::nullopt, {false, false, true}, 10),
            (QStringList{"LA'", "LZA'", "OSC", "Chr'", "Coma", "Dst %", "FldCurv", "L'", "Lz'", "LA'"}));
  EXPECT_EQ(cycle(Q::ZonalSpherical, {true, false, true}, 4), (QStringList{"Chr'", "Lz'", "LZA'", "Chr'"}));
}

}  // namespace
}  // namespace vm::test
