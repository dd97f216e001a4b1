#include "imaging/map_file.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/object_file.h"
#include "platform/db/replacing_file.h"

namespace vm::imaging {

namespace {

constexpr int kFieldWidth = 4;
const QString kWhat = QStringLiteral("The object map file");

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

QByteArrayView trimRight(QByteArrayView s) {
  qsizetype n = s.size();
  while (n > 0 && isBlank(s[n - 1])) --n;
  return s.first(n);
}

QByteArrayView trimmed(QByteArrayView s) {
  s = trimRight(s);
  qsizetype i = 0;
  while (i < s.size() && isBlank(s[i])) ++i;
  return s.sliced(i);
}

// A field's grey level: blank is 0; otherwise an optional sign, digits with an optional decimal
// point, rounded to the nearest whole level (halves to even), which must lie in 0..255.
std::optional<int> greyLevel(QByteArrayView field) {
  field = trimmed(field);
  if (field.isEmpty()) return 0;
  qsizetype i = 0;
  bool negative = false;
  if (field[0] == '+' || field[0] == '-') negative = field[i++] == '-';
  double value = 0, scale = 1;
  bool digits = false, point = false;
  for (; i < field.size(); ++i) {
    char c = field[i];
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (point) scale /= 10;
      value = value * 10 + (c - '0');
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double level = std::nearbyint((negative ? -value : value) * scale);
  if (level < 0 || level > 255) return std::nullopt;
  return int(level);
}

// A field as it may be shown in a message: control and non-ASCII bytes as '?'.
QString shown(QByteArrayView field) {
  QString out = QString::fromLatin1(trimmed(field));
  for (QChar& c : out)
    if (c.unicode() < 0x20 || c.unicode() >= 0x7f) c = QLatin1Char('?');
  return out;
}

void appendRow(QByteArray& out, const ObjectMap& map, int row) {
  for (int c = 0; c < map.columns; ++c) out += QByteArray::number(map.at(row, c)).leftJustified(kFieldWidth, ' ');
  out += "\r\n";
}

}  // namespace

MapRead ParseMapText(QByteArrayView text, const QString& path) {
  auto refuse = [&](const QString& reason) { return MapRead::failed(MapFailure::Refused, FileMessage(kWhat, path, reason)); };
  // Blanks and empty lines at the end are no rows.
  qsizetype end = text.size();
  while (end > 0 && (isBlank(text[end - 1]) || text[end - 1] == '\n')) --end;
  text = text.first(end);
  if (text.isEmpty()) return refuse(QStringLiteral("holds no map rows."));

  // The lines without their trailing blanks. The map is as wide as the widest line; a shorter
  // line (an empty one too) reads its missing fields as 0.
  std::vector<QByteArrayView> lines;
  qsizetype columns = 0;
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype newline = text.indexOf('\n', start);
    if (newline < 0) newline = text.size();
    const QByteArrayView line = trimRight(text.sliced(start, newline - start));
    start = newline + 1;
    if (lines.size() == std::size_t(kMaxMapSide))
      return refuse(QStringLiteral("has more than %1 rows; an object map has at most %1.").arg(kMaxMapSide));
    const qsizetype fields = (line.size() + kFieldWidth - 1) / kFieldWidth;
    if (fields > kMaxMapSide)
      return refuse(QStringLiteral("has %1 grey levels in line %2; an object map has at most %3 in a row.")
                        .arg(fields).arg(lines.size() + 1).arg(kMaxMapSide));
    lines.push_back(line);
    columns = std::max(columns, fields);
  }

  // The text ends in a field (blanks and line ends were trimmed above): one column at least.
  ObjectMap map(int(lines.size()), int(columns));
  for (int row = 0; row < map.rows; ++row) {
    const QByteArrayView line = lines[std::size_t(row)];
    for (int c = 0; c * kFieldWidth < line.size(); ++c) {
      const QByteArrayView field = line.sliced(c * kFieldWidth).first(std::min<qsizetype>(kFieldWidth, line.size() - c * kFieldWidth));
      const std::optional<int> level = greyLevel(field);
      if (!level)
        return refuse(QStringLiteral("holds \"%1\" in line %2, field %3, which is not a grey level from 0 to 255.")
                          .arg(shown(field)).arg(row + 1).arg(c + 1));
      map.at(row, c) = std::uint8_t(*level);
    }
  }
  return MapRead::ok(std::move(map));
}

MapRead LoadMapFile(const QString& path) {
  QByteArray text;
  if (auto failed = ReadObjectFile(path, kMaxMapFileBytes, kWhat, QStringLiteral("an object map"), text)) return *failed;
  return ParseMapText(text, path);
}

QByteArray MapText(const ObjectMap& map) {
  QByteArray out;
  out.reserve(qsizetype(map.rows) * (map.columns * kFieldWidth + 2));
  for (int r = 0; r < map.rows; ++r) appendRow(out, map, r);
  return out;
}

MapWrite SaveMapFile(const QString& path, const ObjectMap& map, const std::function<bool(int row)>& beforeRow) {
  db::ReplacingFile file(path);
  auto failed = [&] {
    return MapWrite{MapWrite::Status::Failed, FileMessage(kWhat, path, QStringLiteral("cannot be written: ") + file.cause())};
  };
  if (!file.open()) return failed();
  QByteArray line;
  for (int r = 0; r < map.rows; ++r) {
    if (beforeRow && !beforeRow(r)) {
      file.cancel();
      return {MapWrite::Status::Cancelled, {}};
    }
    line.clear();
    appendRow(line, map, r);
    if (!file.write(line)) return failed();
  }
  if (!file.commit()) return failed();
  return {};
}

}  // namespace vm::imaging
