#pragma once
// The program names Windows fonts ("MS Sans Serif", "MS Reference Sans Serif", "Arial"). This
// maps a font name to a family installed here and makes the QFont that screens and pages use.
#include <QFont>
#include <QString>

namespace vm {

// The installed family that stands in for the named one: the name itself when it is installed,
// else Liberation Sans (Arial's metrics) for "MS Sans Serif", "Arial" and the like, DejaVu Sans
// (Verdana's proportions) for "MS Reference Sans Serif" and any unknown name, a serif family for
// "Times New Roman"-like names and a fixed one for "Courier"-like names.
// Needs a QGuiApplication.
QString installedFontFamily(const QString& name);

// A font of the mapped family. Sizes are in points, as VB gives them. With pixelsPerInch > 0 the
// font is sized in pixels of a device of that resolution (pt * ppi / 72), so a picture box at
// 96 ppi and a 600 dpi page measure the same text alike.
QFont vbFont(const QString& name, double points, bool bold = false, bool italic = false,
             double pixelsPerInch = 0);

}  // namespace vm
