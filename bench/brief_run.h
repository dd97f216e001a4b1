#pragma once
// A brief run of a benchmark, as the tests run every one (VELMORA_BENCH_BRIEF set, CTest label
// "bench"): each case once, so that a benchmark that no longer builds, fails, or finds the program
// and its yardstick disagreeing turns the tests red. Its times mean nothing.
#include <cstdint>
#include <cstdlib>

namespace vm::bench {

inline bool BriefRun() {
  static const bool brief = std::getenv("VELMORA_BENCH_BRIEF") != nullptr;
  return brief;
}

// What a case is given in Google Benchmark: its least time in seconds, its fixed count of
// iterations, its repetitions; in a brief run one iteration, once.
inline double MinTime(double seconds) { return BriefRun() ? 1e-9 : seconds; }
inline int64_t Iterations(int64_t n) { return BriefRun() ? 1 : n; }
inline int Repetitions(int n) { return BriefRun() ? 1 : n; }

// What the cases timed in turns are given (rounds.h): the rounds, and the time of one sample; in a
// brief run one round of one repetition of each case.
inline int Rounds(int n) { return BriefRun() ? 1 : n; }
inline double SampleSeconds(double seconds) { return BriefRun() ? 0 : seconds; }

}  // namespace vm::bench
