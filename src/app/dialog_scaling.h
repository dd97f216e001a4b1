#pragma once
// The dialog resize scheme: dialogs designed for an 800 x 600 screen are scaled to the screen
// when they open, and keep their controls in proportion when the user resizes them.
#include <QString>
#include <cstdint>
#include <map>

namespace vm::forms {
class Form;
}

namespace vm::app {

// The screen as the scaling needs it: its size in twips and the twips per pixel on each axis.
struct ScreenTwips {
  double widthTwips = 12000;
  double heightTwips = 9000;
  double twipsPerPixelX = 15;
  double twipsPerPixelY = 15;
};

// The resize state of one dialog.
struct DialogResizeState {
  int16_t ScreenTwipsX = 0, ScreenTwipsY = 0;
  int16_t ScreenPxWidth = 0, ScreenPxHeight = 0;
  int32_t LastFormWidth = 0, LastFormHeight = 0;
  int16_t InitialScaling = 0;
  int16_t ResizeArmed = 0;
};

// The state is kept per dialog (by window name) rather than once for the whole program, so
// that a dialog without an open step (the about box, or a window loaded unseen and shown
// later) never rescales by the size another window recorded.
struct DialogScaling {
  std::map<QString, DialogResizeState> byDialog;
  DialogResizeState& of(const forms::Form& frm);
};

// Scales every control of frm, in control order, by the two factors, and its font by their
// mean; while initialScaling is not 0 the window itself too. A plain combo box keeps the
// height its font gives it; lines, timers, menus and the common dialog have no place to scale.
void ScaleFormControls(float xFactor, float yFactor, forms::Form& frm, int16_t initialScaling);

// The open step, at the end of a dialog's load: scales the dialog and its controls from the
// 800 x 600 design basis to 800 x 640 (screens up to 1000 pixels wide) or 1024 x 768.
void StartDialogScaling(DialogScaling& scaling, forms::Form& frm, const ScreenTwips& screen);

// The resize step: the first resize after the open step (raised when the dialog is shown) only
// arms; later ones scale the controls by the ratio of the new to the previous window size.
void RescaleDialog(DialogScaling& scaling, forms::Form& frm);

}  // namespace vm::app
