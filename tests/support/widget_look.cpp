#include "support/widget_look.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace vm::test {

int DarkestGrey(QWidget* w) {
  const QImage shot = w->grab().toImage();
  int darkest = 255;
  // The frame is left out: a border may stay dark when the letters turn grey.
  for (int y = 3; y < shot.height() - 3; ++y)
    for (int x = 3; x < shot.width() - 3; ++x) darkest = std::min(darkest, qGray(shot.pixel(x, y)));
  return darkest;
}

QStringList HeadsCutOff(QTableView* table) {
  QStringList cut;
  QHeaderView* head = table->horizontalHeader();
  const QFontMetrics metrics(head->font());
  const int margin = head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
  for (int k = 0; k < head->count(); ++k) {
    if (head->isSectionHidden(k)) continue;
    const QString caption = table->model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
    if (head->sectionSize(k) < metrics.horizontalAdvance(caption) + 2 * margin) cut << caption;
  }
  return cut;
}

}  // namespace vm::test
