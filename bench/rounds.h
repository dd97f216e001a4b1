#pragma once
// Cases timed in turns: every round runs each case once, as a sample of enough repetitions to
// last about `sampleSeconds`, so that a change in the machine's load falls on every case alike;
// each case reports its fastest and its median sample. Wall clock and the CPU time of the whole
// process (all threads) are both taken.
//
// And the check that a program and its yardstick did the same work: a checksum of the points
// where their rays met the image plane (how many, and their sums), compared after the rounds.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "brief_run.h"

namespace vm::bench {

struct TimedCase {
  std::string name;
  std::function<void()> run;  // one repetition
  double work = 0;            // what one repetition does (ray-surfaces)
};

struct Samples {
  std::vector<double> wall, cpu;  // seconds per repetition, one entry per round
  static double Fastest(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
  double fastest() const { return Fastest(wall); }
  double median() const { return Median(wall); }
  double fastestCpu() const { return Fastest(cpu); }
  double medianCpu() const { return Median(cpu); }
};

inline double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs the cases in `rounds` rounds; the result is in the order of the cases.
inline std::vector<Samples> RunInRounds(const std::vector<TimedCase>& cases, int rounds, double sampleSeconds) {
  std::vector<int> reps(cases.size(), 1);
  for (std::size_t c = 0; c < cases.size(); ++c) {  // one warm-up repetition sizes the samples
    const double w0 = WallSeconds();
    cases[c].run();
    const double once = std::max(WallSeconds() - w0, 1e-7);
    reps[c] = std::max(1, static_cast<int>(sampleSeconds / once));
  }
  std::vector<Samples> out(cases.size());
  for (int r = 0; r < rounds; ++r)
    for (std::size_t c = 0; c < cases.size(); ++c) {
      const double w0 = WallSeconds(), c0 = CpuSeconds();
      for (int k = 0; k < reps[c]; ++k) cases[c].run();
      out[c].cpu.push_back((CpuSeconds() - c0) / reps[c]);
      out[c].wall.push_back((WallSeconds() - w0) / reps[c]);
    }
  return out;
}

// The points where rays met the image plane: how many, and the sums of x and y.
struct Checksum {
  long count = 0;
  double sumX = 0, sumY = 0, size = 0;  // size: the sum of |x| + |y|, the scale of the sums
  void add(double x, double y) {
    ++count;
    sumX += x, sumY += y;
    size += std::fabs(x) + std::fabs(y);
  }
};

// The same points: the same count, and sums within `relative` of their scale (the two sides
// round differently: different arithmetic, or single-precision hits).
inline bool SamePoints(const Checksum& a, const Checksum& b, double relative) {
  const double tol = relative * std::max(a.size, b.size);
  return a.count == b.count && std::fabs(a.sumX - b.sumX) <= tol && std::fabs(a.sumY - b.sumY) <= tol;
}

// Prints the comparison; false when the points differ.
inline bool CheckPoints(const std::string& what, const Checksum& program, const Checksum& yardstick,
                        double relative) {
  const bool same = SamePoints(program, yardstick, relative);
  std::printf("%-34s %8ld points, sums %.12g %.12g  yardstick %8ld, %.12g %.12g  %s\n", what.c_str(),
              program.count, program.sumX, program.sumY, yardstick.count, yardstick.sumX, yardstick.sumY,
              same ? "same" : "DIFFERENT");
  return same;
}

}  // namespace vm::bench
