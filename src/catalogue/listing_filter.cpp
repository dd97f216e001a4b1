// The typed list filter: a lexer that refuses every character and word outside the grammar of
// listing_filter.h, then a recursive-descent parser that writes the condition. Refusal travels as
// a local exception from wherever it is found to ParseListingFilter, which turns it into a result.
#include "catalogue/listing_filter.h"

#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace vm::catalogue {

namespace {

constexpr int kMaxDepth = 32;

struct Refused {
  QString why;
};

enum class Tok { Field, Text, Number, Word, Op, Open, Close, End };

struct Token {
  Tok kind = Tok::End;
  QString text;  // field name, text value, keyword (upper case) or operator
  double number = 0;
};

const QStringList kKeywords = {"AND", "OR", "NOT", "LIKE", "IS", "NULL"};

// The [Rx] fields that hold numbers; the others hold text.
bool isNumberField(const QString& field) { return app::kRxNumberFields.contains(field); }

// The [Rx] field a typed name stands for, with the short name the filter examples use.
std::optional<QString> fieldName(const QString& typed) {
  if (typed.compare(QLatin1String("Obj Dist"), Qt::CaseInsensitive) == 0) return QStringLiteral("Object Dist");
  return ListingFieldName(typed);
}

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

class Lexer {
 public:
  explicit Lexer(const QString& s) : s_(s) {}

  std::vector<Token> run() {
    std::vector<Token> out;
    while (skipBlanks()) out.push_back(next());
    out.push_back({Tok::End, {}, 0});
    return out;
  }

 private:
  bool skipBlanks() {
    while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    return i_ < s_.size();
  }
  QChar at(qsizetype k) const { return k < s_.size() ? s_[k] : QChar(); }

  Token next() {
    const QChar c = s_[i_];
    if (c == QLatin1Char('[')) return field();
    if (c == QLatin1Char(']')) throw Refused{QStringLiteral("unbalanced brackets")};
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) return text(c);
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')) return number();
    if (c.isLetter() || c == QLatin1Char('_')) return word();
    if ((c == QLatin1Char('-') && at(i_ + 1) == QLatin1Char('-')) ||
        (c == QLatin1Char('/') && at(i_ + 1) == QLatin1Char('*')))
      throw Refused{QStringLiteral("comment")};
    for (const char* op : {"<>", "<=", ">=", "<", ">", "=", "+", "-"}) {
      const QLatin1String o(op);
      if (QStringView(s_).mid(i_).startsWith(o)) {
        i_ += o.size();
        return {Tok::Op, QString(o), 0};
      }
    }
    ++i_;
    if (c == QLatin1Char('(')) return {Tok::Open, QStringLiteral("("), 0};
    if (c == QLatin1Char(')')) return {Tok::Close, QStringLiteral(")"), 0};
    throw Refused{QStringLiteral("unexpected character '%1'").arg(c)};
  }

  // [name]: no bracket inside, the closing one present.
  Token field() {
    const qsizetype start = i_ + 1;
    qsizetype j = start;
    while (j < s_.size() && s_[j] != QLatin1Char(']') && s_[j] != QLatin1Char('[')) ++j;
    if (j >= s_.size() || s_[j] == QLatin1Char('[')) throw Refused{QStringLiteral("unbalanced brackets")};
    i_ = j + 1;
    const QString typed = s_.mid(start, j - start);
    const std::optional<QString> name = fieldName(typed);
    if (!name) throw Refused{QStringLiteral("unknown field [%1]").arg(typed)};
    return {Tok::Field, *name, 0};
  }

  // 'text' or "text"; the quote doubled inside stands for itself.
  Token text(QChar quote) {
    QString value;
    qsizetype j = i_ + 1;
    for (;;) {
      if (j >= s_.size()) throw Refused{QStringLiteral("unbalanced quotes")};
      if (s_[j] == quote) {
        if (at(j + 1) != quote) break;
        ++j;
      }
      value += s_[j++];
    }
    i_ = j + 1;
    return {Tok::Text, value, 0};
  }

  Token number() {
    static const QRegularExpression re(QStringLiteral(R"(([0-9]+(\.[0-9]*)?|\.[0-9]+)([eE][+-]?[0-9]+)?)"));
    const auto m = re.match(s_, i_, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch()) throw Refused{QStringLiteral("unexpected character '.'")};
    i_ += m.capturedLength();
    if (i_ < s_.size() && (isWordChar(s_[i_]) || s_[i_] == QLatin1Char('.')))
      throw Refused{QStringLiteral("malformed number")};
    bool ok = false;
    const double v = m.captured().toDouble(&ok);  // C locale: "." is the decimal point
    if (!ok || !std::isfinite(v)) throw Refused{QStringLiteral("number out of range")};
    return {Tok::Number, m.captured(), v};
  }

  // A keyword, or a one-word field name; any other word is refused here, so that a function
  // call, a subquery's SELECT or a SQL clause never gets past the lexer.
  Token word() {
    const qsizetype start = i_;
    while (i_ < s_.size() && isWordChar(s_[i_])) ++i_;
    const QString w = s_.mid(start, i_ - start);
    qsizetype j = i_;
    while (j < s_.size() && s_[j].isSpace()) ++j;
    const bool call = at(j) == QLatin1Char('(');
    const QString upper = w.toUpper();
    if (kKeywords.contains(upper)) return {Tok::Word, upper, 0};
    if (call) throw Refused{QStringLiteral("function call %1()").arg(w)};
    if (const std::optional<QString> name = ListingFieldName(w)) return {Tok::Field, *name, 0};
    throw Refused{QStringLiteral("unknown word %1").arg(w)};
  }

  const QString& s_;
  qsizetype i_ = 0;
};

// One side of a comparison.
struct Operand {
  Tok kind = Tok::End;  // Field, Text or Number
  QString field;
  Value value;
  bool text() const { return kind == Tok::Text || (kind == Tok::Field && !isNumberField(field)); }
};

// A piece of the condition; compound pieces (AND and OR chains) are parenthesized when they
// become part of a larger one.
struct Piece {
  QString sql;
  bool compound = false;
  QString wrapped() const { return compound ? QLatin1Char('(') + sql + QLatin1Char(')') : sql; }
};

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

  SqlCondition run() {
    if (peek().kind == Tok::End) throw Refused{QStringLiteral("empty expression")};
    const Piece p = orExpr();
    if (peek().kind == Tok::Close) throw Refused{QStringLiteral("unbalanced parentheses")};
    if (peek().kind != Tok::End) throw Refused{QStringLiteral("unexpected %1").arg(peek().text)};
    return {p.sql, std::move(params_)};
  }

 private:
  const Token& peek() const { return t_[pos_]; }
  Token take() { return t_[pos_ < t_.size() - 1 ? pos_++ : pos_]; }
  bool isWord(const char* kw) const { return peek().kind == Tok::Word && peek().text == QLatin1String(kw); }
  bool isOp(const char* op) const { return peek().kind == Tok::Op && peek().text == QLatin1String(op); }

  Piece chain(const char* kw, Piece (Parser::*operand)()) {
    std::vector<Piece> parts{(this->*operand)()};
    while (isWord(kw)) {
      take();
      parts.push_back((this->*operand)());
    }
    if (parts.size() == 1) return parts.front();
    QStringList sql;
    for (const Piece& p : parts) sql << p.wrapped();
    return {sql.join(QStringLiteral(" %1 ").arg(QLatin1String(kw))), true};
  }
  Piece orExpr() { return chain("OR", &Parser::andExpr); }
  Piece andExpr() { return chain("AND", &Parser::notExpr); }

  // One level deeper for each NOT and each "(", which bounds the recursion whatever is typed.
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) {
      if (++d > kMaxDepth) throw Refused{QStringLiteral("nesting too deep")};
    }
    ~Depth() { --d; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;
  };

  Piece notExpr() {
    if (isWord("NOT")) {
      Depth depth(depth_);
      take();
      return {QStringLiteral("NOT ") + notExpr().wrapped(), false};
    }
    if (peek().kind == Tok::Open) {
      Depth depth(depth_);
      take();
      const Piece inner = orExpr();
      if (peek().kind != Tok::Close) throw Refused{QStringLiteral("unbalanced parentheses")};
      take();
      return inner;
    }
    return comparison();
  }

  Piece comparison() {
    Operand left = operand();
    if (peek().kind == Tok::Op && !isOp("+") && !isOp("-")) {
      const QString op = take().text;
      Operand right = operand();
      matchKinds(left, right);
      matchKinds(right, left);
      const QString l = sqlOf(left);
      const QString r = sqlOf(right);
      const bool text = left.text() || right.text();
      return {QStringLiteral("%1 %2 %3%4").arg(l, op, r, text ? QStringLiteral(" COLLATE NOCASE") : QString())};
    }
    if (isWord("NOT") || isWord("LIKE")) {
      const bool negate = isWord("NOT");
      if (negate) take();
      if (!isWord("LIKE")) throw Refused{QStringLiteral("expected LIKE after NOT")};
      take();
      if (peek().kind != Tok::Text) throw Refused{QStringLiteral("LIKE needs a quoted text")};
      const QString l = sqlOf(left);
      params_.push_back(QLatin1Char('%') + JetPatternToLike(take().text) + QLatin1Char('%'));
      return {QStringLiteral("%1 %2 ?").arg(l, negate ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE")) +
              kLikeEscape};
    }
    if (isWord("IS")) {
      take();
      const bool negate = isWord("NOT");
      if (negate) take();
      if (!isWord("NULL")) throw Refused{QStringLiteral("expected NULL after IS")};
      take();
      return {sqlOf(left) + (negate ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL"))};
    }
    throw Refused{QStringLiteral("expected a comparison")};
  }

  Operand operand() {
    const Token t = take();
    switch (t.kind) {
      case Tok::Field:
        return {Tok::Field, t.text, {}};
      case Tok::Text:
        return {Tok::Text, {}, Value(t.text)};
      case Tok::Number:
        return {Tok::Number, {}, Value(t.number)};
      case Tok::Op:
        if ((t.text == QLatin1String("-") || t.text == QLatin1String("+")) && peek().kind == Tok::Number)
          return {Tok::Number, {}, Value(t.text == QLatin1String("-") ? -take().number : take().number)};
        break;
      default:
        break;
    }
    throw Refused{t.kind == Tok::End ? QStringLiteral("expected an operand at the end")
                                     : QStringLiteral("expected an operand at %1").arg(t.text)};
  }

  // A number field compared with a text: the text must read as a number, and is compared as one.
  static void matchKinds(const Operand& a, Operand& b) {
    if (a.kind != Tok::Field || !isNumberField(a.field) || b.kind != Tok::Text) return;
    bool ok = false;
    const double v = b.value.toDouble(&ok);
    if (!ok) throw Refused{QStringLiteral("type mismatch: [%1] and '%2'").arg(a.field, b.value.toString())};
    b = {Tok::Number, {}, Value(v)};
  }

  QString sqlOf(const Operand& o) {
    if (o.kind == Tok::Field) return QStringLiteral("[%1]").arg(o.field);
    params_.push_back(o.value);
    return QStringLiteral("?");
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  int depth_ = 0;
  db::Params params_;
};

}  // namespace

ParsedFilter ParseListingFilter(const QString& typed) {
  try {
    return {true, Parser(Lexer(typed).run()).run(), {}};
  } catch (const Refused& r) {
    return {false, {}, r.why};
  }
}

}  // namespace vm::catalogue
