/*
 * Judges from a widget's picture or a table's geometry what a person sees: how dark the drawing
 * gets, and which head captions or column cells are too narrow to show whole. Text widths from the
 * font metrics, plus a style margin on each side, are compared with section sizes.
 */
#include "support/widget_look.h"

#include <QFontMetrics>
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace vm::test {

int DarkestGrey(QWidget* w) {
  const QImage shot = w->grab().toImage();
  // Starting at white, a picture with nothing inside the three-pixel frame gives 255.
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
    // E.g. a 100-pixel caption with margin 4 needs a 108-pixel section, so 107 counts as cut.
    if (head->sectionSize(k) < metrics.horizontalAdvance(caption) + 2 * margin) cut << caption;
  }
  return cut;
}

QStringList CellsCutOff(QTableView* table, int col) {
  QStringList cut;
  const QFontMetrics metrics(table->font());
  const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
  // The cell is its column less the grid line at its right.
  const int width = table->horizontalHeader()->sectionSize(col) - (table->showGrid() ? 1 : 0);
  for (int r = 0; r < table->model()->rowCount(); ++r) {
    const QString text = table->model()->index(r, col).data(Qt::DisplayRole).toString();
    if (width < metrics.horizontalAdvance(text) + 2 * margin) cut << text;
  }
  return cut;
}

}  // namespace vm::test
