#pragma once
// The pieces from which the prescription list's SQL is made: conditions over [Rx] whose every
// value is a bound parameter, field names only from the fixed list of [Rx] fields, LIKE
// patterns with their wildcards escaped. What the user types (a sort column, leading
// characters, a selected text) becomes a value or is matched against the fixed list; it never
// becomes part of a statement's text. The typed filter expression is in listing_filter.h.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/table_columns.h"
#include "platform/db/database.h"

namespace vm::catalogue {

// A WHERE fragment over [Rx] and the values of its ? markers, in marker order. Empty means
// "every row".
struct SqlCondition {
  QString sql;
  db::Params params;
  bool isEmpty() const { return sql.isEmpty(); }
};

// The conditions joined with AND, each in parentheses so that an OR inside one cannot reach
// into another; empty ones are left out. The list's author rule and each filter applied since
// the last reset combine this way, so a filter only ever narrows the rows the list shows.
SqlCondition AllOf(const std::vector<SqlCondition>& conditions);

// The clause every LIKE made here carries: a backslash makes the next character literal.
inline const QString kLikeEscape = QStringLiteral(" ESCAPE '\\'");

// text as a LIKE pattern that matches exactly that text: \, % and _ are escaped (for
// kLikeEscape); * and ? mean nothing to SQL's LIKE and stay as they are.
QString EscapeLike(const QString& text);

// A pattern in the list filter's syntax, where * stands for any run of characters and ? for one
// character, as a LIKE pattern: * becomes %, ? becomes _, and a literal %, _ or \ is escaped.
QString JetPatternToLike(const QString& pattern);

// The name of fields that equals name without regard to letter case (fields' own spelling),
// or nullopt. Fields are the [Rx] fields unless given.
std::optional<QString> ListingFieldName(const QString& name, const QStringList& fields = app::kRxFields);

// "Enter Sort Column:": a field of fields, with or without its square brackets, optionally
// followed by blanks and "desc" (letter case ignored everywhere). Gives the ORDER BY fragment
// "[Field]" or "[Field] DESC"; nullopt for anything else (an unknown name, two columns, "asc",
// any other word or character).
std::optional<QString> SortOrderBy(const QString& typed, const QStringList& fields = app::kRxFields);

// File > Find Rx: the rows whose RxName begins with the typed text, trimmed, without regard to
// letter case (as the database compares [Rx] text). nullopt when nothing is left after trimming.
std::optional<SqlCondition> NameStartsWith(const QString& typed);

// The rows whose field contains selection anywhere, letter case ignored ("Filter By Selection"
// and "Delete All Records Containing Selection"), or, with exclude, the rows whose field does
// not contain it ("Filter Excluding Selection"; an empty field, Null or "", holds nothing and
// passes). The selection is literal text: %, _, * and ? in it match only themselves.
// nullopt for an empty selection (it would take every row) or a field not of the [Rx] fields.
std::optional<SqlCondition> FieldContains(const QString& field, const QString& selection, bool exclude = false);

// The list's own rows: every prescription for the author "Administrator" (exact spelling), else
// the author's prescriptions and those without an author, the author's name a bound value.
SqlCondition ListingAuthorCondition(const QString& curAuthor);

// "SELECT * FROM [Rx] [WHERE ...] [ORDER BY ...]": the form of record source that the list's
// data control opens as an updatable record set. The statement's values are where.params.
QString SelectRx(const SqlCondition& where, const QString& orderBy);

}  // namespace vm::catalogue
