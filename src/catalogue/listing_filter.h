#pragma once
// The filter expression a user types for the prescription list, read by a small grammar into a
// condition over [Rx] whose every value is a bound parameter. Nothing of the typed text reaches
// the statement except through the fixed field names and operators below, so no input can add a
// statement, a subquery, another table or a function.
//
//   filter     = or-expr ;
//   or-expr    = and-expr { "OR" and-expr } ;
//   and-expr   = not-expr { "AND" not-expr } ;
//   not-expr   = "NOT" not-expr | "(" or-expr ")" | comparison ;
//   comparison = operand ( compare-op operand
//                        | [ "NOT" ] "LIKE" text
//                        | "IS" [ "NOT" ] "NULL" ) ;
//   compare-op = "=" | "<>" | "<" | ">" | "<=" | ">=" ;
//   operand    = field | text | [ "+" | "-" ] number ;
//   field      = "[" field-name "]" | field-name ;   (bare only where the name is one word)
//   text       = "'" { char | "''" } "'" | '"' { char | '""' } '"' ;
//   number     = digits [ "." [ digits ] ] [ exponent ] | "." digits [ exponent ] ;
//
// Keywords and field names are matched without regard to letter case. field-name is one of the
// 21 [Rx] fields; "Obj Dist" names Object Dist. A LIKE pattern matches anywhere in the field
// ("tele" finds "Telephoto"), * stands for any run of characters and ? for one; %, _ and \ in it
// are literal. Text is compared without regard to letter case, as the database compares [Rx]
// text. A number field compared with a text that is no number is refused (a type mismatch).
#include <QString>

#include "catalogue/listing_sql.h"

namespace vm::catalogue {

// What the list shows when a filter cannot be applied; the list is then reset.
inline const QString kFilterErrorMessage = QStringLiteral("A Filter Error has occurred. Resetting . . .");

struct ParsedFilter {
  bool ok = false;
  SqlCondition condition;  // when ok: the WHERE fragment, every value a ? marker
  QString refusal;         // when not ok: why, for the developer (the user sees kFilterErrorMessage)
};

// Reads a typed filter expression. Refused: an empty text, any character outside the grammar
// (a ";" of a second statement, "--" and "/*" comments, parameter markers, "#" dates), an
// unknown word (SELECT, IN, EXISTS, COLLATE, ...) or field (another table's column, a qualified
// name), a name followed by "(" (a function call), an unterminated quote or bracket, unbalanced
// parentheses, LIKE without a quoted text after it, a number beyond the Double range, a type
// mismatch, and nesting deeper than 32 levels.
ParsedFilter ParseListingFilter(const QString& typed);

}  // namespace vm::catalogue
