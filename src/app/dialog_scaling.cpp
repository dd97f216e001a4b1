/*
 * Scales dialogs laid out for an 800 x 600 screen. StartDialogScaling runs once at a dialog's
 * load: it picks a target size from the screen width and scales the form and its controls.
 * RescaleDialog runs on each resize and scales the controls by the ratio of the new window size to
 * the last recorded one. Both keep per-dialog state in DialogScaling, keyed by the form's name,
 * and both scale through ScaleFormControls.
 */
#include "app/dialog_scaling.h"

#include "platform/forms/control.h"
#include "platform/forms/data_grid.h"
#include "platform/canvas.h"
#include "platform/forms/form.h"
#include "platform/vb.h"

namespace vm::app {

using forms::ControlKind;

// operator[] makes a new state for an unseen name with every field 0, so a dialog that skipped the
// open step starts unarmed with no recorded size.
DialogResizeState& DialogScaling::of(const forms::Form& frm) { return byDialog[frm.name()]; }

void ScaleFormControls(float xFactor, float yFactor, forms::Form& frm, int16_t initialScaling) {
  // Fonts take the mean of the two factors. The 1024 x 768 target gives 1.28 and 1.28, so fonts
  // grow by 1.28. The 800 x 640 target gives 1.0 and 1.0667, so fonts grow by about 1.033.
  const float fontFactor = (xFactor + yFactor) / 2.0f;
  for (forms::Control* c : frm.controls()) {
    switch (c->kind()) {
      case ControlKind::Line:
      case ControlKind::Menu:
      case ControlKind::Timer:
      case ControlKind::CommonDialog:
        continue;  // no place, size or font to scale
      case ControlKind::ComboBox:
        c->move(xFactor * c->left(), yFactor * c->top(), xFactor * c->width(), c->height());
        break;
      default:
        c->move(xFactor * c->left(), yFactor * c->top(), xFactor * c->width(), yFactor * c->height());
        break;
    }
    // Every control not skipped above gets its font scaled, combo boxes included.
    c->setFontSize(fontFactor * c->font().size);
    // A grid's columns grow with its font, so that what fitted them before still does.
    if (c->kind() == ControlKind::DataGrid) {
      auto* grid = static_cast<forms::DataGrid*>(c);
      for (int k = 0; k < grid->columnCount(); ++k) grid->column(k).setWidth(fontFactor * grid->column(k).width());
    }
  }
  // The open step passes -1, so the window grows with its controls there. RescaleDialog passes 0
  // because the user has already set the window's size.
  if (initialScaling != 0)
    frm.move(xFactor * frm.left(), yFactor * frm.top(), xFactor * frm.width(), yFactor * frm.height());
}

void StartDialogScaling(DialogScaling& scaling, forms::Form& frm, const ScreenTwips& screen) {
  DialogResizeState& st = scaling.of(frm);
  st.InitialScaling = -1;
  st.ResizeArmed = 0;
  st.ScreenTwipsX = CInt(screen.twipsPerPixelX);
  st.ScreenTwipsY = CInt(screen.twipsPerPixelY);
  if (st.ScreenTwipsX == 0 || st.ScreenTwipsY == 0) return;  // no usable screen: leave the design size
  st.ScreenPxHeight = CInt(screen.heightTwips / st.ScreenTwipsY);
  st.ScreenPxWidth = CInt(screen.widthTwips / st.ScreenTwipsX);
  // The width alone chooses the target.
  if (st.ScreenPxWidth <= 1000) {
    st.ScreenPxWidth = 800;
    st.ScreenPxHeight = 640;
  } else {
    st.ScreenPxWidth = 1024;
    st.ScreenPxHeight = 768;
  }
  frm.setScaleMode(vm::vbTwips);
  ScaleFormControls(static_cast<float>(st.ScreenPxWidth) / 800.0f, static_cast<float>(st.ScreenPxHeight) / 600.0f,
                    frm, st.InitialScaling);
  // The scaled window size becomes the basis that the next resize compares against.
  st.LastFormHeight = CLng(frm.height());
  st.LastFormWidth = CLng(frm.width());
}

void RescaleDialog(DialogScaling& scaling, forms::Form& frm) {
  DialogResizeState& st = scaling.of(frm);
  // The first resize after the open step only arms the dialog and scales nothing; each later
  // resize scales.
  if (st.ResizeArmed == 0) {
    st.ResizeArmed = -1;
    // A dialog without an open step starts from the size it is shown at.
    if (st.LastFormWidth == 0 || st.LastFormHeight == 0) {
      st.LastFormHeight = CLng(frm.height());
      st.LastFormWidth = CLng(frm.width());
    }
    return;
  }
  // From here on ScaleFormControls leaves the window itself alone.
  st.InitialScaling = 0;
  if (st.LastFormWidth == 0 || st.LastFormHeight == 0) return;  // nothing to compare with
  // Example: a dialog last recorded 9000 wide and resized to 10800 gives an x factor of 1.2 for
  // every control's left and width.
  ScaleFormControls(frm.width() / static_cast<float>(st.LastFormWidth),
                    frm.height() / static_cast<float>(st.LastFormHeight), frm, st.InitialScaling);
  // Recording the new size makes the next resize scale only by its own change.
  st.LastFormHeight = CLng(frm.height());
  st.LastFormWidth = CLng(frm.width());
}

}  // namespace vm::app
