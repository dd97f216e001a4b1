#include "display/report_columns.h"

#include "optics/surface_type_text.h"
#include "platform/canvas.h"
#include "platform/format.h"
#include "platform/vb.h"

namespace vm::display {

namespace {

const QString kNumber = QStringLiteral("#,##0.000");
const QString kEcc = QStringLiteral("0.#####0");
const QString kCoefficient = QStringLiteral("0.000000E+00");
const QString kAngle = QStringLiteral("##0.000");
const QString kTenBlanks(10, QLatin1Char(' '));
const QString kThreeBlanks(3, QLatin1Char(' '));

bool IsZero(const QString& t) { return Val(t) == 0; }

// The report reads a Type cell without regard to blanks around it or letter case.
bool TypeIs(const QString& type, SurfaceType t) {
  return optics::SurfaceTypeOf(type.trimmed(), Qt::CaseInsensitive) == t;
}

}  // namespace

float ColumnX(int column, float left, float width) {
  static constexpr float kFraction[] = {0.0f,  0.04f, 0.12f, 0.2f,  0.29f, 0.36f,
                                        0.43f, 0.53f, 0.64f, 0.82f, 0.74f, 0.91f};
  if (column < 1 || column > 12) return 0.0f;
  return left + kFraction[column - 1] * width;
}

QString DecimalText(int column, const QString& value) {
  if (column <= 3) return value;
  if (column == 6) return Format(Value(value), kEcc);
  if (column >= 7 && column <= 9) return Format(Value(value), kCoefficient);
  return Format(Value(value), kNumber);
}

QString SurfaceCellText(int column, const QString& t, const QString& type) {
  switch (column) {
    case 4:
    case 5:
      return IsZero(t) ? kTenBlanks : Format(Value(t), kNumber);
    case 6:
      return TypeIs(type, SurfaceType::Ellipse) || TypeIs(type, SurfaceType::Hyperbola) ||
                     TypeIs(type, SurfaceType::Parabola)
                 ? Format(Value(t), kEcc)
                 : kTenBlanks;
    case 7:
    case 8:
    case 9:
      return TypeIs(type, SurfaceType::General) ? Format(Value(t), kCoefficient) : kTenBlanks;
    case 10:
    case 12:
      return IsZero(t) ? kTenBlanks : kThreeBlanks + Format(Value(t), kAngle);
    case 11:
      return Format(Value(t), kNumber);
    default:
      return t;
  }
}

float AlignDecimal(Surface& page, DecimalTabArray& tabs, int column, const QString& value) {
  const float x0 = static_cast<float>(page.CurrentX());
  page.setForeColor(vbBlack);
  if (column < 0 || column >= static_cast<int>(tabs.size())) return x0;
  const QString text = DecimalText(column, value);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  if (point < 0) return x0;
  // The integer part's width in the page font at the page's scale.
  const float integerWidth = static_cast<float>(page.TextWidth(text.left(point)));
  float& tab = tabs[static_cast<size_t>(column)];
  if (tab == 0) {
    tab = x0 + integerWidth;
    return x0;
  }
  return tab - integerWidth;
}

}  // namespace vm::display
