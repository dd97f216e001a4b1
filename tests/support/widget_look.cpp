#include "support/widget_look.h"

#include <QImage>
#include <QPixmap>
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

}  // namespace vm::test
