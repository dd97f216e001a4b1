#pragma once
// The numbers a stored field may hold: 0, or a finite number from 1E-307 to 1E+308 in size. A
// text converted as VB converts it may give more than that: a number too large for a Double
// (VB's Overflow, or Infinity where SQLite converts the text itself), 0 for a number too small
// for one (Val("1E-400")), or a denormal (1E-308), which other programs and the trace's
// rounding read differently. Every entry of a number (a cell, a box, an input box, a file read)
// asks ReadNumberEntry and refuses what is not a storable number, before anything is written.
#include <QString>

#include "platform/stored_range.h"

namespace vm {

// What a typed text is as a number to be stored.
enum class NumberEntry {
  Number,     // a storable number
  NotNumber,  // no number: "abc", "inf", "nan", "0x1p-1074", "" (VB's rules, platform/vb.h)
  TooLarge,   // written as a number, larger than kLargestStoredNumber in size
  TooSmall,   // written as a number other than 0, smaller than kSmallestStoredNumber in size
};

// The whole text as parseNumber reads it; *out gets the number when it is one.
NumberEntry ReadNumberEntry(const QString& text, double* out = nullptr);
// The number at the start of the text as Val reads it (0 for a text without one: a Number).
NumberEntry ReadLeadingNumberEntry(const QString& text, double* out = nullptr);
// A number computed from typed ones (a fraction, a converted value) as an entry.
NumberEntry NumberEntryOf(double v);
// The whole text as a Single the program takes as typed (IsSingleEntry): TooLarge and TooSmall
// against that narrower range.
NumberEntry ReadSingleEntry(const QString& text, double* out = nullptr);

// The refusal of a number that is not storable, in the words of the program's other number
// refusals: "Please enter 0 or a number from 1E-307 to 1E+308 in size for Rc."
QString NumberOutOfRange(const QString& caption);
// The refusal of a Single out of its range: "Please enter 0 or a number from 1E-37 to 1E+38 in
// size for this limit."
QString SingleOutOfRange(const QString& caption);
// The same as the end of a load's or an import's refusal: "R_of_C takes 0 or a number from
// 1E-307 to 1E+308 in size."
QString TakesAStorableNumber(const QString& field);

// An SQL condition true for a value of the column that no stored field may hold (a number
// beyond the range, Infinity included). The column name is given bracketed.
QString NotStorableSql(const QString& bracketedColumn);

}  // namespace vm
