// Cancelling an extended-object image: Esc (or closing the window) sets the flag, the run ends
// within a chunk of rays on every thread, says so, keeps what it drew, and the next run works.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "xspot_fixtures.h"

namespace vm::test {
namespace {

using imaging::XSpotInputs;
using imaging::XSpotResult;
using imaging::XSpotStatus;

// A run long enough that a cancel after the first chunk stops it well before its end: the
// triplet in three colours, 80 rays for each of 96 x 96 pixels.
XSpotInputs Long(int threads) {
  XSpotInputs in = AtInfinity(CookeTriplet(), Uniform(96, 96, 150), 20, kTripletImageZ, 12.5, 40, 201);
  in.redAndBlue = true;
  in.threads = threads;
  in.progressEvery = {};
  return in;
}

TEST(XSpotCancel, EscMidwayEndsTheRunAndTheNextRunWorks) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    const XSpotInputs in = Long(threads);
    std::atomic<bool> cancel{false};
    std::vector<double> fractions;
    const XSpotResult r = imaging::XSpot(in, cancel, [&](double f) {
      fractions.push_back(f);
      cancel = true;  // Esc, as the handler's event loop would see it
    });
    EXPECT_EQ(r.status, XSpotStatus::Cancelled);
    EXPECT_EQ(imaging::XSpotMessage(in, r), "");
    ASSERT_EQ(fractions.size(), 1u);
    EXPECT_GT(fractions[0], 0);
    EXPECT_GT(r.bundlesDone, 0);
    EXPECT_EQ(r.rays.traced, r.bundlesDone * 81);
    EXPECT_FALSE(LitCells(r, imaging::kBluePlane).empty());
    if (threads == 1) {
      // One thread stops at the first progress report: well inside the blue pass, which comes
      // first, and nothing of the design pass. With more threads, how far the others get before
      // the calling thread reports depends on the machine's load, so only the end is checked.
      EXPECT_LT(fractions[0], 0.1);
      EXPECT_LT(r.bundlesDone, r.bundlesTotal / 10);
      EXPECT_TRUE(LitCells(r, imaging::kDesignPlane).empty());
    } else {
      EXPECT_LT(r.bundlesDone, r.bundlesTotal);
    }

    // The flag cleared, the same run goes to its end.
    cancel = false;
    std::vector<double> later;
    const XSpotResult full = imaging::XSpot(in, cancel, [&](double f) { later.push_back(f); });
    EXPECT_EQ(full.status, XSpotStatus::Done);
    EXPECT_EQ(full.bundlesDone, full.bundlesTotal);
    EXPECT_EQ(full.bundlesTotal, 3 * 96 * 96);
    ASSERT_FALSE(later.empty());
    EXPECT_TRUE(std::is_sorted(later.begin(), later.end()));
    EXPECT_LE(later.back(), 1.0);
  }
}

TEST(XSpotCancel, AFlagSetBeforeTheCallTracesNothing) {
  const std::atomic<bool> cancel{true};
  const XSpotResult r = imaging::XSpot(Long(3), cancel);
  EXPECT_EQ(r.status, XSpotStatus::Cancelled);
  EXPECT_EQ(r.bundlesDone, 0);
  EXPECT_EQ(r.rays.traced, 0);
  EXPECT_TRUE(LitCells(r).empty());
}

// What the progress callback throws (the window's event loop may) ends every thread first and
// then reaches the caller.
TEST(XSpotCancel, AnErrorInTheProgressCallbackStopsTheThreadsAndReachesTheCaller) {
  const std::atomic<bool> cancel{false};
  EXPECT_THROW(imaging::XSpot(Long(4), cancel, [](double) { throw std::runtime_error("event loop"); }),
               std::runtime_error);
  EXPECT_EQ(imaging::XSpot(Long(4), cancel).status, XSpotStatus::Done);
}

}  // namespace
}  // namespace vm::test
