#pragma once
// The program names Windows fonts ("MS Sans Serif", "MS Reference Sans Serif", "Arial"). This
// maps a font name to a family installed here and makes the QFont that screens and pages use.
#include <QFont>
#include <QString>

namespace vm {

// The installed family that stands in for the named one: the name itself when it is installed,
// else a sans-serif family (DejaVu Sans where present) for the Windows sans fonts and any
// unknown name, a serif one for "Times New Roman"-like names, a fixed one for "Courier"-like names.
// Needs a QGuiApplication.
QString installedFontFamily(const QString& name);

// A font of the mapped family. Sizes are in points, as VB gives them. With pixelsPerInch > 0 the
// font is sized in pixels of a device of that resolution (pt * ppi / 72), so a picture box at
// 96 ppi and a 600 dpi page measure the same text alike.
QFont vbFont(const QString& name, double points, bool bold = false, bool italic = false,
             double pixelsPerInch = 0);

}  // namespace vm
