/*
 * Builds the prescription list's SQL from parts: LIKE conditions with bound values, conditions
 * joined with AND, an ORDER BY checked against the [Rx] field names, and the final SELECT. Typed
 * text enters a statement only as a parameter or after it matches a known field name.
 */
#include "catalogue/listing_sql.h"

#include <QRegularExpression>

namespace vm::catalogue {

namespace {

// "[Field] LIKE ? ESCAPE '\'" with its value.
SqlCondition like(const QString& field, const QString& pattern, bool negate) {
  // For example, field Descrip with negate gives "[Descrip] NOT LIKE ? ESCAPE '\'", with pattern
  // as its only parameter.
  return {QStringLiteral("[%1] %2 ?").arg(field, negate ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE")) +
              kLikeEscape,
          {pattern}};
}

}  // namespace

SqlCondition AllOf(const std::vector<SqlCondition>& conditions) {
  SqlCondition out;
  for (const SqlCondition& c : conditions) {
    if (c.isEmpty()) continue;
    if (!out.sql.isEmpty()) out.sql += QStringLiteral(" AND ");
    out.sql += QLatin1Char('(') + c.sql + QLatin1Char(')');
    // The values are appended in the same order as the fragments, so the markers of the joined SQL
    // still line up with params.
    out.params.insert(out.params.end(), c.params.begin(), c.params.end());
  }
  return out;
}

QString EscapeLike(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar ch : text) {
    // Each character is escaped on its own: "10%_a" becomes "10\%\_a".
    if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_')) out += QLatin1Char('\\');
    out += ch;
  }
  return out;
}

QString JetPatternToLike(const QString& pattern) {
  QString out;
  out.reserve(pattern.size() + 8);
  // Each character maps on its own: "A*_?" becomes "A%\__".
  for (const QChar ch : pattern) {
    if (ch == QLatin1Char('*'))
      out += QLatin1Char('%');
    else if (ch == QLatin1Char('?'))
      out += QLatin1Char('_');
    else
      out += EscapeLike(QString(ch));
  }
  return out;
}

std::optional<QString> ListingFieldName(const QString& name, const QStringList& fields) {
  for (const QString& f : fields)
    if (f.compare(name, Qt::CaseInsensitive) == 0) return f;
  return std::nullopt;
}

std::optional<QString> SortOrderBy(const QString& typed, const QStringList& fields) {
  // The name part must end in a non-blank, so "RxName desc" splits into RxName and desc. "desc"
  // alone does not match and is looked up as a field name.
  static const QRegularExpression descending(QStringLiteral(R"(^(.*\S)\s+desc$)"),
                                             QRegularExpression::CaseInsensitiveOption);
  QString name = typed.trimmed();
  bool desc = false;
  if (const auto m = descending.match(name); m.hasMatch()) {
    name = m.captured(1);
    desc = true;
  }
  if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
  // After one outer pair of brackets is stripped, any bracket left refuses the text. For example,
  // "[A] , [B]" leaves "A] , [B", so no bracket from typed text reaches the output.
  if (name.contains(QLatin1Char('[')) || name.contains(QLatin1Char(']'))) return std::nullopt;
  const std::optional<QString> field = ListingFieldName(name, fields);
  if (!field) return std::nullopt;
  // The field list's own spelling is used: "rxname desc" gives "[RxName] DESC" when the list holds
  // RxName.
  return QStringLiteral("[%1]%2").arg(*field, desc ? QStringLiteral(" DESC") : QString());
}

std::optional<SqlCondition> NameStartsWith(const QString& typed) {
  const QString t = typed.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // This is a prefix match: "ab%" becomes the pattern "ab\%%", so the typed % matches only itself.
  return like(QStringLiteral("RxName"), EscapeLike(t) + QLatin1Char('%'), false);
}

std::optional<SqlCondition> FieldContains(const QString& field, const QString& selection, bool exclude) {
  const std::optional<QString> name = ListingFieldName(field);
  if (!name || selection.isEmpty()) return std::nullopt;
  SqlCondition c = like(*name, QLatin1Char('%') + EscapeLike(selection) + QLatin1Char('%'), exclude);
  // NOT LIKE is Null, not true, on a Null field: an empty field does not hold the selection.
  if (exclude) c.sql = QStringLiteral("[%1] IS NULL OR ").arg(*name) + c.sql;
  return c;
}

SqlCondition ListingAuthorCondition(const QString& curAuthor) {
  // AllOf skips an empty condition, so the administrator's statement carries no author clause.
  if (curAuthor == QLatin1String("Administrator")) return {};
  return {QStringLiteral("[Author] IS NULL OR length([Author]) = 0 OR [Author] = ?"), {curAuthor}};
}

QString SelectRx(const SqlCondition& where, const QString& orderBy) {
  QString sql = QStringLiteral("SELECT * FROM [Rx]");
  // Only the SQL text is built here; the caller must pass where.params with it, or the ? markers
  // stay unbound.
  if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.sql;
  if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
  return sql;
}

}  // namespace vm::catalogue
