#pragma once
// How a widget looks to a person: the darkest grey of its picture, which for a control with a
// caption or text is the grey of its letters (a disabled control draws them lighter).
#include <QWidget>

namespace vm::test {

// The darkest grey level (0 black to 255 white) of the widget's picture as it shows now.
int DarkestGrey(QWidget* w);

}  // namespace vm::test
