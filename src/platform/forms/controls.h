#pragma once
// The simple controls: text box, label, combo box, command button, check box, frame, line,
// timer, picture box and the common dialog placeholder. VB's order of events lives here:
// setting Text from code raises Change (once, and only when the text differs), setting a
// combo box's ListIndex from code raises Click.
#include <QString>
#include <vector>

#include "platform/forms/control.h"

namespace vm {
class Canvas;
class Dialogs;
class Printer;
}

namespace vm::forms {

class TextBox : public Control {
 public:
  TextBox(Form* form, QString name, int16_t index = -1)
      : Control(form, ControlKind::TextBox, std::move(name), index) {}

  const QString& text() const { return text_; }
  // Raises Change when the text differs from the present one; the same text raises nothing.
  void setText(const QString& t);
  // What the user typed (the gui binder calls this): refused while Locked or disabled,
  // otherwise as setText. MaxLength (when not 0) cuts what the user types.
  bool userEdit(const QString& t);

  bool locked() const { return locked_; }
  void setLocked(bool v) { assign(locked_, v, Prop::Locked); }
  int maxLength() const { return maxLength_; }  // 0: no limit
  void setMaxLength(int v) { assign(maxLength_, v, Prop::MaxLength); }
  bool multiLine() const { return multiLine_; }
  void setMultiLine(bool v) { assign(multiLine_, v, Prop::MultiLine); }
  int16_t borderStyle() const { return borderStyle_; }  // 0 none, 1 fixed single
  void setBorderStyle(int16_t v) { assign(borderStyle_, v, Prop::BorderStyle); }
  // PasswordChar: when set, the box shows this character in place of each one typed.
  const QString& passwordChar() const { return passwordChar_; }
  void setPasswordChar(const QString& c) { assign(passwordChar_, c, Prop::Other); }

  void loadBoundValue(const Value& v) override;
  Value boundValue() const override { return Value(text_); }

 private:
  QString passwordChar_;
  QString text_;
  bool locked_ = false;
  int maxLength_ = 0;
  bool multiLine_ = false;
  int16_t borderStyle_ = 1;
};

class Label : public Control {
 public:
  Label(Form* form, QString name, int16_t index = -1);
  const QString& caption() const { return caption_; }
  // Raises Change when the caption differs, as VB's label does.
  void setCaption(const QString& c);
  int16_t backStyle() const { return backStyle_; }  // 0 transparent, 1 opaque
  void setBackStyle(int16_t v) { assign(backStyle_, v, Prop::Other); }
  int16_t borderStyle() const { return borderStyle_; }
  void setBorderStyle(int16_t v) { assign(borderStyle_, v, Prop::BorderStyle); }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v) { assign(wordWrap_, v, Prop::Other); }

 private:
  QString caption_;
  int16_t backStyle_ = 1;
  int16_t borderStyle_ = 0;
  bool wordWrap_ = false;
};

class ComboBox : public Control {
 public:
  struct Item {
    QString text;
    int32_t itemData = 0;
  };
  // Style: 0 drop-down combo (typed text allowed), 2 drop-down list.
  ComboBox(Form* form, QString name, int16_t index = -1)
      : Control(form, ControlKind::ComboBox, std::move(name), index) {}

  void addItem(const QString& text, int32_t itemData = 0, int index = -1);
  void removeItem(int index);
  void clear();
  int listCount() const { return static_cast<int>(items_.size()); }
  const std::vector<Item>& items() const { return items_; }
  QString list(int index) const;  // "" outside the list
  int32_t itemData(int index) const;
  void setItemData(int index, int32_t v);

  int listIndex() const { return listIndex_; }
  // Selects an entry: the text becomes the entry's and Click is raised, each time the
  // program assigns a valid index (the wavelength loader relies on it). -1 clears the
  // selection and the text without an event. An index outside the list is ignored.
  void setListIndex(int index);

  const QString& text() const { return text_; }
  // Setting the text from code raises Change when it differs; the selection follows an
  // entry with exactly that text (letter case ignored), else it is -1. No Click.
  void setText(const QString& t);

  // The user picked entry index in the list: as setListIndex (Click).
  void userSelect(int index);
  // The user typed into the edit part: Change when it differs; the selection becomes -1.
  bool userEdit(const QString& t);

  int16_t style() const { return style_; }
  void setStyle(int16_t s) { assign(style_, s, Prop::Other); }
  bool locked() const { return locked_; }
  void setLocked(bool v) { assign(locked_, v, Prop::Locked); }

  void loadBoundValue(const Value& v) override;
  Value boundValue() const override { return Value(text_); }

 private:
  int findExact(const QString& t) const;
  std::vector<Item> items_;
  int listIndex_ = -1;
  QString text_;
  int16_t style_ = 0;
  bool locked_ = false;
};

class CommandButton : public Control {
 public:
  CommandButton(Form* form, QString name, int16_t index = -1);
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }
  // The user pressed the button: Click when enabled.
  void press();
  // Default: Enter in the form presses it; Cancel: Esc presses it.
  bool isDefault() const { return default_; }
  void setDefault(bool v) { assign(default_, v, Prop::Other); }
  bool isCancel() const { return cancel_; }
  void setCancel(bool v) { assign(cancel_, v, Prop::Other); }

 private:
  QString caption_;
  bool default_ = false;
  bool cancel_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(Form* form, QString name, int16_t index = -1);
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }
  int16_t value() const { return value_; }  // 0 unchecked, 1 checked, 2 greyed
  // Raises Click when the value changes, from code or from the user, as VB does.
  void setValue(int16_t v);

 private:
  QString caption_;
  int16_t value_ = 0;
};

class Frame : public Control {
 public:
  Frame(Form* form, QString name, int16_t index = -1);
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }

 private:
  QString caption_;
};

// A line drawn on the form from (X1, Y1) to (X2, Y2), twips.
class Line : public Control {
 public:
  Line(Form* form, QString name, int16_t index = -1);
  float x1() const { return x1_; }
  float y1() const { return y1_; }
  float x2() const { return x2_; }
  float y2() const { return y2_; }
  void setEnds(float x1, float y1, float x2, float y2);
  OleColor borderColor() const { return foreColor(); }
  void setBorderColor(OleColor c) { setForeColor(c); }
  int16_t borderWidth() const { return borderWidth_; }
  void setBorderWidth(int16_t w) { assign(borderWidth_, w, Prop::Other); }

 private:
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  int16_t borderWidth_ = 1;
};

// VB's Timer control. The gui binder runs a real timer that calls fire(); tests call fire().
class Timer : public Control {
 public:
  Timer(Form* form, QString name, int16_t index = -1);
  int32_t interval() const { return interval_; }  // milliseconds; 0 stops the timer
  void setInterval(int32_t ms) { assign(interval_, ms, Prop::Interval); }
  // Raises Tick (VB's Timer event) when the timer is enabled with a non-zero interval.
  void fire();
  Event<> Tick;

 private:
  int32_t interval_ = 0;
};

// The drawing surface's control. The drawing itself (scale, lines, text) is the Canvas,
// which the application attaches; the picture box keeps the control's properties.
class PictureBox : public Control {
 public:
  PictureBox(Form* form, QString name, int16_t index = -1);
  vm::Canvas* canvas() const { return canvas_; }
  void setCanvas(vm::Canvas* c) { canvas_ = c; notify(Prop::Other); }
  bool autoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool v) { assign(autoRedraw_, v, Prop::AutoRedraw); }
  int16_t borderStyle() const { return borderStyle_; }
  void setBorderStyle(int16_t v) { assign(borderStyle_, v, Prop::BorderStyle); }

 private:
  vm::Canvas* canvas_ = nullptr;
  bool autoRedraw_ = false;
  int16_t borderStyle_ = 1;
};

// The common dialog control: the program's file dialogs go through Dialogs by themselves; the
// printer dialog is shown through the control, which keeps the user's copies and orientation.
class CommonDialog : public Control {
 public:
  CommonDialog(Form* form, QString name, int16_t index = -1)
      : Control(form, ControlKind::CommonDialog, std::move(name), index) {
    setVisible(false);
  }
  // With CancelError set, Cancel in a dialog raises run-time error 32755 "Cancel was selected.".
  bool cancelError() const { return cancelError_; }
  void setCancelError(bool v) { cancelError_ = v; }
  // The printer dialog's copies and orientation (1 portrait, 2 landscape): the printer's
  // before ShowPrinter, the user's choice after it.
  int16_t copies() const { return copies_; }
  int16_t orientation() const { return orientation_; }
  // ShowPrinter: the printer dialog through `dialogs`; OK puts the choices into `printer`.
  void ShowPrinter(vm::Dialogs& dialogs, vm::Printer& printer);

 private:
  bool cancelError_ = false;
  int16_t copies_ = 1, orientation_ = 1;
};

}  // namespace vm::forms
