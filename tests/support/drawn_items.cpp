/*
 * Turns drawn primitives into comparable text: DescribedItem formats every field of one item in a
 * fixed order, with doubles to 17 significant digits, and DescribedItems applies it to a list, one
 * line per item in the list's order.
 */
#include "support/drawn_items.h"

namespace vm::test {

QString DescribedItem(const DrawnItem& d) {
  // An unset start or end prints as "-", so an absent angle reads differently from zero; kind
  // prints as its integer value.
  return QStringLiteral("%1 (%2, %3)-(%4, %5) r %6 [%7, %8] a %9 c %10 w %11 s %12 m %13 f %14/%15 p %16 '%17'")
      .arg(static_cast<int>(d.kind))
      .arg(d.x1, 0, 'g', 17)
      .arg(d.y1, 0, 'g', 17)
      .arg(d.x2, 0, 'g', 17)
      .arg(d.y2, 0, 'g', 17)
      .arg(d.radius, 0, 'g', 17)
      .arg(d.start ? QString::number(*d.start, 'g', 17) : QStringLiteral("-"))
      .arg(d.end ? QString::number(*d.end, 'g', 17) : QStringLiteral("-"))
      .arg(d.aspect, 0, 'g', 17)
      .arg(d.colour)
      .arg(d.width)
      .arg(d.style)
      .arg(d.drawMode)
      .arg(d.fillStyle)
      .arg(d.fillColour)
      .arg(d.page)
      .arg(d.text);
}

QStringList DescribedItems(const std::vector<DrawnItem>& drawn) {
  QStringList lines;
  for (const DrawnItem& d : drawn) lines << DescribedItem(d);
  return lines;
}

}  // namespace vm::test
