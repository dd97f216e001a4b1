#pragma once
// What a picture box or a printer page was drawn with, as text a test can compare and a failure
// can show: one line per primitive, every field that makes the picture, numbers to 17 digits.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/canvas.h"

namespace vm::test {

QString DescribedItem(const DrawnItem& d);
QStringList DescribedItems(const std::vector<DrawnItem>& drawn);

}  // namespace vm::test
