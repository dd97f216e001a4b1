#pragma once
// The program defaults dialog ("Reset Program Defaults"): edits the one row of
// [Program Defaults]. Most settings take effect at the next start, so closing the dialog
// offers to end the program. The author name is guarded by a password (platform/password.h),
// or by the installation's master password (app/master_password.h).
#include <QString>

#include "app/dialog_scaling.h"
#include "platform/forms/forms.h"
#include "app/app_state_fwd.h"

namespace vm::app {

// Texts the dialog shows.
inline const QString kDefaultsCloseNow = QStringLiteral(
    "The program must be closed and restarted for any changes to take effect. Close Now?");
inline const QString kAuthorUnlocked = QStringLiteral("You may now enter a new Author Name.");
inline const QString kIncorrectEntry = QStringLiteral("Incorrect Entry!");
inline const QString kNewPasswordPrompt = QStringLiteral("Enter New Password");
inline const QString kNewPasswordTitle = QStringLiteral("Resetting Password . . .");
inline const QString kPasswordNotChanged = QStringLiteral("The password has not been changed");
inline const QString kPasswordLength =
    QStringLiteral("Password must be a least 3 characters and not more than 10.");
inline const QString kPasswordChanged = QStringLiteral("Password Successfully Changed!");
inline const QString kPasswordNotStored = QStringLiteral("The new password could not be stored.");
inline const QString kDefaultsNotStored = QStringLiteral("The program defaults could not be stored.");
// A box of the dialog whose field holds a number, with something else in it.
QString DefaultsNumberNeeded(const QString& caption);

// The number at the start of a design-wavelength text, written as a plain number:
// "  587.6 Helium d" -> "587.6", "1014.0 Mercury t " -> "1014", "" or "abc" -> "0".
QString DesignNumberText(const QString& text);

class FrmDefaults : public forms::Form {
 public:
  explicit FrmDefaults(AppState& st);

  forms::DataControl DataDefaults;  // [Program Defaults], editable
  forms::DataControl DataGlass;     // [Glass Catalog Query], read-only: the medium list

  forms::Label LabelFormSize, LabelFontName, LabelSpotPoints, LabelFontSize;
  forms::ComboBox ComboFormSize;
  forms::TextBox TextFontName;
  forms::ComboBox ComboSpotPoints;
  forms::ComboBox ComboFontSize;
  forms::CheckBox CheckSuppressHints;

  forms::Frame FrameNewRx;  // "New Rx Defaults"
  forms::Label LabelUnits, LabelDesignNM, LabelMedium, LabelObjDist, LabelObjAngle, LabelObjHeight,
      LabelAuthor;
  forms::ComboBox ComboUnits;
  forms::ComboBox ComboDesignNM;
  forms::ComboBox DBComboMedium;
  forms::TextBox TextObjectDistance;
  forms::TextBox TextObjectAngle;
  forms::TextBox TextObjectHeight;
  forms::TextBox TextAuthor;

  // The author lock.
  forms::CommandButton CommandAuthor;
  forms::TextBox PW;
  forms::Label LabelPW;  // LabelPW(7)
  forms::CommandButton CommandChangePW;

  void Form_Load();
  void Form_Resize();
  void Form_Unload(int16_t& Cancel);
  void CommandAuthor_Click();
  void CommandAuthor_LostFocus();
  void PW_KeyPress(int16_t& KeyAscii);
  void TextAuthor_Change();
  void CommandChangePW_Click();
  void TextObjectDistance_Change();
  void DBComboMedium_DblClick();
  void TextObjectDistance_Validate(int16_t& Cancel);
  void ComboDesignNM_Validate(int16_t& Cancel);

  // Set when the user answered Yes to the closing question and File > Exit ran.
  bool exitRequested() const { return exitRequested_; }

 private:
  void layout();
  void fillMediumList();
  bool storeFields();
  bool numbersToStore();
  AppState& st_;
  // Why the last store failed: its kind and message, from the data control or the write.
  ErrorKind storeErrorKind_ = ErrorKind::Other;
  QString storeErrorText_;
  DialogScaling scaling_;  // the resize state of this dialog
  bool exitRequested_ = false;
};

// The screen the dialogs scale to: the one the start-up measured (AppBinding::screen).
ScreenTwips DialogScreen(const AppState& st);

// View > Defaults: shows the dialog modally over the main window; Yes to "Close Now?" chooses
// the window's File > Exit.
void ShowDefaultsDialog(AppState& st, MainForm& window);

}  // namespace vm::app
