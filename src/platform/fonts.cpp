#include "platform/fonts.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace vm {

namespace {

QString firstInstalled(const QStringList& families) {
  const QStringList installed = QFontDatabase::families();
  for (const QString& f : families) {
    for (const QString& i : installed) {
      if (i.compare(f, Qt::CaseInsensitive) == 0) return i;
    }
  }
  return {};
}

QString mapFamily(const QString& name) {
  if (!name.isEmpty()) {
    const QString same = firstInstalled({name});
    if (!same.isEmpty()) return same;
  }
  const QString lower = name.toLower();
  QString mapped;
  if (lower.contains("courier") || lower.contains("mono") || lower.contains("fixedsys")) {
    mapped = firstInstalled({"DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono"});
    if (mapped.isEmpty()) mapped = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  } else if (lower.contains("times") || (lower.contains("serif") && !lower.contains("sans"))) {
    mapped = firstInstalled({"DejaVu Serif", "Liberation Serif", "Noto Serif"});
  }
  if (mapped.isEmpty() && (lower.contains("ms sans serif") || lower.contains("microsoft sans serif") ||
                           lower.contains("arial") || lower.contains("helvetica") || lower.contains("tahoma"))) {
    // The narrow Windows sans fonts: Liberation Sans has Arial's metrics, so captions sized
    // for them still fit their labels; DejaVu Sans is some 12 % wider.
    mapped = firstInstalled({"Liberation Sans", "DejaVu Sans Condensed"});
  }
  // Everything else, "MS Reference Sans Serif" (Verdana's metrics) among them: DejaVu Sans,
  // which shares Verdana's proportions.
  if (mapped.isEmpty()) mapped = firstInstalled({"DejaVu Sans", "Liberation Sans", "Noto Sans"});
  if (mapped.isEmpty()) mapped = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  return mapped;
}

}  // namespace

QString installedFontFamily(const QString& name) {
  // The font database is asked once per name: lists of installed families are slow to build.
  static QHash<QString, QString> cache;
  auto it = cache.constFind(name);
  if (it != cache.constEnd()) return *it;
  const QString family = mapFamily(name);
  cache.insert(name, family);
  return family;
}

QFont vbFont(const QString& name, double points, bool bold, bool italic, double pixelsPerInch) {
  QFont font(installedFontFamily(name));
  if (!(points > 0)) points = 8.25;
  if (pixelsPerInch > 0) {
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * pixelsPerInch / 72.0))));
  } else {
    font.setPointSizeF(points);
  }
  font.setBold(bold);
  font.setItalic(italic);
  return font;
}

}  // namespace vm
