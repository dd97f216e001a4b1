#pragma once
// The range of the numbers a stored field may hold, for code that has only the standard library
// (the lens-file reader); platform/stored_number.h reads typed text against it.
#include <cmath>

namespace vm {

inline constexpr double kSmallestStoredNumber = 1e-307;
inline constexpr double kLargestStoredNumber = 1e308;
// The range as the messages say it.
inline constexpr const char* kStoredRangeText = "0 or a number from 1E-307 to 1E+308 in size";

// 0, or a finite number from kSmallestStoredNumber to kLargestStoredNumber in size. NaN is not.
inline bool IsStorableNumber(double v) {
  if (v == 0) return true;
  const double size = std::fabs(v);
  return size >= kSmallestStoredNumber && size <= kLargestStoredNumber;  // false for NaN
}

// A Single the program takes as typed (the plot's axis limits, the spot diagram's image
// distance): 0, or a number from 1E-37 to 1E+38 in size, within a Single's normal range.
inline constexpr double kSmallestSingleEntry = 1e-37;
inline constexpr double kLargestSingleEntry = 1e38;
inline bool IsSingleEntry(double v) {
  if (v == 0) return true;
  const double size = std::fabs(v);
  return size >= kSmallestSingleEntry && size <= kLargestSingleEntry;
}

}  // namespace vm
