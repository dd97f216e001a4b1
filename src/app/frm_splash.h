#pragma once
// The start-up window: shown by Main while the program opens its databases and chooses the
// main window's layout; its name box's focus starts the program.
#include <QLocale>
#include <memory>

#include "app/app_state.h"
#include "app/compaction.h"
#include "platform/canvas.h"
#include "platform/forms/forms.h"

namespace vm::app {

// What the start-up takes from outside, so that tests can give their own.
struct StartupOptions {
  QLocale numberFormat = QLocale::system();  // the user's regional number format
  QString tempDir;                           // "" = GetTempDir()
  CompactionHooks compaction;
};

class FrmSplash : public forms::Form {
 public:
  FrmSplash(AppState& state, StartupOptions options = {});
  ~FrmSplash() override;

  AppState& state;

  forms::Frame Frame1{this, "Frame1"};
  forms::PictureBox imgLogo{this, "imgLogo"};
  forms::Label lblProductName{this, "lblProductName"};
  forms::Label lblVersion{this, "lblVersion"};
  forms::Line Line2{this, "Line2"};
  forms::TextBox TextFormCode{this, "TextFormCode"};
  forms::TextBox TextLName{this, "TextLName"};
  forms::CommandButton CommandStart{this, "CommandStart"};

  void Form_Load();
  void TextLName_GotFocus();
  // The start logic: chooses the layout, loads and shows the main window.
  void CommandStart_Click();

 private:
  void drawLogo();
  bool openProgramDbOrEnd(bool upgrade);
  StartupOptions options_;
  Canvas logo_;
  bool started_ = false;
};

// The program's entry: shows the start-up window, which starts the program, then unloads it.
// The program goes on in the main window's handlers while it is open (s.app.Ended tells when
// it has ended already).
void Main(AppState& s, StartupOptions options = {});

// Shows the prescription the list stands on after the main window's load: its boxes, its
// design wavelength and its drawing.
void ShowCurrentPrescription(AppState& s, MainForm& form);

}  // namespace vm::app
