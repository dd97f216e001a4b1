#pragma once
// The about box: a fixed dialog with a picture, the version and an OK button that is both the
// default and the cancel button, so Enter and Esc close the box as OK does.
#include <QString>
#include <memory>

#include "app/dialog_scaling.h"
#include "platform/forms/forms.h"
#include "app/app_state_fwd.h"

namespace vm {
class Canvas;
}

namespace vm::app {

// "Velmora Version " followed by the build's major and minor version numbers ("1.0").
QString AboutVersionText();

class FrmAbout : public forms::Form {
 public:
  explicit FrmAbout(AppState& st);
  ~FrmAbout() override;

  forms::PictureBox picIcon;
  forms::Label lblVersion;
  forms::CommandButton cmdOK;

  void Form_Load();
  void Form_Resize();
  void cmdOK_Click();
  // Enter (13) and Esc (27) reach the default and the cancel button: both are cmdOK.
  void Form_KeyPress(int16_t& KeyAscii);

  Canvas& picture() { return *canvas_; }

 private:
  void drawPicture();
  AppState& st_;
  DialogScaling scaling_;  // the about box has no open step: its first resize only arms
  std::unique_ptr<Canvas> canvas_;
};

}  // namespace vm::app
