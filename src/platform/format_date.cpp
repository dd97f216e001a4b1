/*
 * Writes a date and time by a VB-style pattern. A named pattern is first swapped for its custom
 * form. The pattern is then read left to right in runs of one letter, any case, and each run is
 * written as one field. Quoted text and backslash escapes are copied, and so is any other
 * character. afterHour is the only state kept between runs and decides whether an "m" run means
 * minutes.
 */
#include "platform/format.h"

namespace vm {

namespace {

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};
// Starts at Monday because QDate::dayOfWeek gives 1 for Monday through 7 for Sunday, hence the
// index dayOfWeek() - 1.
const char* const kDays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// Pads to at least two digits: 7 gives "07", while 2026 stays "2026".
QString two(int n) { return QString::number(n).rightJustified(2, '0'); }

QString namedDatePattern(const QString& pattern) {
  const QString name = pattern.trimmed().toLower();
  if (name == QLatin1String("short date")) return QStringLiteral("m/d/yyyy");
  if (name == QLatin1String("medium date")) return QStringLiteral("dd-mmm-yy");
  if (name == QLatin1String("long date")) return QStringLiteral("dddd, mmmm d, yyyy");
  if (name == QLatin1String("short time")) return QStringLiteral("hh:nn");
  // An unnamed pattern is returned untrimmed, so its blanks are written as literals.
  return pattern;
}

}  // namespace

QString FormatDate(const QDateTime& t, const QString& pattern) {
  const QString f = namedDatePattern(pattern);
  const QDate d = t.date();
  const QTime tm = t.time();
  QString out;
  bool afterHour = false;  // "m" right after an hour means minutes
  for (qsizetype i = 0; i < f.size();) {
    const QChar c = f[i];
    const QChar lc = c.toLower();
    if (c == '"') {
      qsizetype j = f.indexOf('"', i + 1);
      if (j < 0) j = f.size();
      out += f.mid(i + 1, j - i - 1);
      // An unclosed quote copies the rest of the pattern; j + 1 steps past the closing quote.
      i = j + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < f.size()) out += f[i + 1];
      // A trailing backslash writes nothing.
      i += 2;
      continue;
    }
    // Letter case is ignored, so "Mm" is one run of two.
    qsizetype run = 1;
    while (i + run < f.size() && f[i + run].toLower() == lc) ++run;
    if (lc == 'd') {
      if (run == 1) out += QString::number(d.day());
      else if (run == 2) out += two(d.day());
      else if (run == 3) out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]).left(3);
      else out += QString::fromLatin1(kDays[d.dayOfWeek() - 1]);
      afterHour = false;
    } else if (lc == 'm' && afterHour && run <= 2) {
      out += run == 1 ? QString::number(tm.minute()) : two(tm.minute());
      afterHour = false;
    } else if (lc == 'm') {
      if (run == 1) out += QString::number(d.month());
      else if (run == 2) out += two(d.month());
      else if (run == 3) out += QString::fromLatin1(kMonths[d.month() - 1]).left(3);
      else out += QString::fromLatin1(kMonths[d.month() - 1]);
    } else if (lc == 'y') {
      // A single "y" gives the day of the year, while "yy" and "yyy" give two digits: 2026 gives
      // "26".
      if (run == 1) out += QString::number(d.dayOfYear());
      else if (run < 4) out += two(d.year() % 100);
      else out += QString::number(d.year());
    } else if (lc == 'h') {
      out += run == 1 ? QString::number(tm.hour()) : two(tm.hour());
      afterHour = true;
    } else if (lc == 'n') {
      out += run == 1 ? QString::number(tm.minute()) : two(tm.minute());
      afterHour = false;
    } else if (lc == 's') {
      out += run == 1 ? QString::number(tm.second()) : two(tm.second());
      afterHour = false;
    } else {
      out += f.mid(i, run);
    }
    i += run;
  }
  return out;
}

// The date is formatted at midnight, so its hour, minute and second fields are written as zero.
QString FormatDate(const QDate& d, const QString& pattern) { return FormatDate(QDateTime(d, QTime(0, 0)), pattern); }

}  // namespace vm
