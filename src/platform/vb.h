#pragma once
// VB's conversion functions, as the program's procedures rely on them. Numbers are read and
// written with "." as the decimal point and "," as the thousands separator whatever the
// locale: the program refuses to run under any other number format, so this is the only one
// it ever meets.
//
// Conversions that VB answers with a run-time error throw VbError with VB's error number and
// message text: 5 "Invalid procedure call or argument", 6 "Overflow", 13 "Type mismatch",
// 94 "Invalid use of Null". It is one of the program's run-time errors (platform/runtime_error.h):
// callers that carry on after a failed step run that step through SkipFailedStep.
#include <QString>
#include <cstdint>

#include "platform/runtime_error.h"
#include "platform/value.h"

namespace vm {

class VbError : public RuntimeError {
 public:
  using RuntimeError::RuntimeError;
};

// Reading a whole text as a number, as CDbl and IsNumeric do: blanks (space, tab, CR, LF)
// around it, an optional sign, digits with an optional decimal point, an optional exponent
// written E or D ("1.5E3", "2d-2"). Commas count as thousands separators between digits of
// the integer part ("1,000" and "1,2" read as 1000 and 12, as VB's lenient reader does).
// Not accepted, unlike VB: currency signs, "&H"/"&O" prefixes, parentheses or a trailing
// sign for negatives; the program never writes such texts. "inf" and "nan" are no numbers.
enum class NumberParse { Ok, NotNumber, Overflow };
NumberParse parseNumber(const QString& text, double* out);

// Val: the number at the start of the text, 0 when there is none. Blanks, tabs and line feeds
// are skipped everywhere ("1 2" gives 12, " 587.6 Helium d" gives 587.6); reading stops at
// the first other character that cannot continue the number ("1e3x" gives 1000, "1,000"
// gives 1). A number too large for a Double throws VbError 6; one too small gives 0.
// Unlike VB, "&H" and "&O" prefixes are not read (Val("&H10") is 0): the program reads no
// hexadecimal or octal numbers.
double Val(const QString& text);

// Str: the number with a leading blank when it is not negative and no zero before the
// decimal point (" 3", "-2.5", " .5", " 1E+15").
QString Str(double v);
QString Str(float v);  // a Single: seven significant digits
QString Str(int v);

// CStr: a Double with at most 15 significant digits, a Single with at most 7; plain notation
// for exponents from -4 up to (digits - 1), else mantissa and an exponent of at least two
// digits: "0.5", "-3", "123456789012345", "1E+15", "0.0001", "1E-05", "1.5E-07".
QString CStr(double v);
QString CStr(float v);
QString CStr(int v);
// Text as held, numbers as above, Empty as ""; Null throws VbError 94.
QString CStr(const Value& v);

// IsNumeric: a number, Empty (which VB reads as 0) and text that parseNumber accepts are
// numeric; Null, "" and any other text are not.
bool IsNumeric(const Value& v);

double Int(double v);  // the largest whole number not above v: Int(-2.5) = -3
double Fix(double v);  // v without its fraction: Fix(-2.5) = -2
int Sgn(double v);     // -1, 0 or 1
// Round: to `digits` decimals, halves to even (Round(2.5) = 2, Round(0.125, 2) = 0.12); the
// half is judged on v x 10^digits as a Double. Negative digits throw VbError 5.
double Round(double v, int digits = 0);

// CInt / CLng: rounded halves to even into an Integer (int16) or a Long (int32); outside its
// range, or NaN, throws VbError 6.
int16_t CInt(double v);
int16_t CInt(const Value& v);
int32_t CLng(double v);
int32_t CLng(const Value& v);
// CSng: rounded to the nearest Single; beyond the Single range throws VbError 6.
float CSng(double v);
float CSng(const Value& v);
// CDbl: Empty gives 0, a number itself, text through parseNumber; Null throws VbError 94,
// other text VbError 13, a number too large VbError 6.
double CDbl(const Value& v);

}  // namespace vm
