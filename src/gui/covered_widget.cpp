#include "gui/covered_widget.h"

#include <QAbstractItemView>
#include <QRegion>
#include <QWidget>

namespace vm::gui {

namespace {

qint64 area(const QRegion& r) {
  qint64 a = 0;
  for (const QRect& rect : r) a += qint64(rect.width()) * rect.height();
  return a;
}

}  // namespace

bool CoveredBySiblings(const QWidget* w) {
  const QWidget* parent = w ? w->parentWidget() : nullptr;
  if (!parent || w->width() <= 0 || w->height() <= 0) return false;
  // Siblings later in the child list lie above; only the grids are opaque over other controls
  // (labels are transparent).
  QRegion shown(w->geometry());
  bool above = false;
  for (const QObject* o : parent->children()) {
    if (o == w) {
      above = true;
      continue;
    }
    const auto* s = qobject_cast<const QAbstractItemView*>(o);
    if (above && s && s->isVisible()) shown -= s->geometry();
  }
  // A strip a pixel or two high peeping out under a grid is not a place to type into.
  return area(shown) * 4 < qint64(w->width()) * w->height();
}

}  // namespace vm::gui
