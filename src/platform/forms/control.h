#pragma once
// The base of the form models: what every control the program addresses by name has in
// common. A control has a Name (and an Index when it belongs to a control array), a kind the
// gui binder switches on, its place, colours and font (Appearance, shared with forms), the
// common properties and the events the program handles. Every property setter that changes a
// value raises `changed` with the property, so a bound widget can copy it; the events with
// VB's names (Click, Change, ...) are the program's.
#include <QString>
#include <cstdint>

#include "platform/colors.h"
#include "platform/db/named_field.h"
#include "platform/forms/appearance.h"
#include "platform/forms/event.h"
#include "platform/value.h"

namespace vm::forms {

class Form;
class DataControl;

enum class ControlKind {
  TextBox, Label, ComboBox, CommandButton, CheckBox, Frame, Line, Menu, Timer, DataControl,
  DataGrid, PictureBox, CommonDialog, FlexGrid, StatusBar,
};
QString kindName(ControlKind k);

// A caption as shown, without its access-key marks: "&Axial && Oblique" -> "Axial & Oblique".
QString withoutAccessKeys(const QString& caption);

// VB's Alignment values of text boxes and labels (vbLeftJustify, vbRightJustify, vbCenter).
inline constexpr int16_t kAlignLeft = 0;
inline constexpr int16_t kAlignRight = 1;
inline constexpr int16_t kAlignCenter = 2;

// Mouse buttons and shift state as the mouse events pass them.
inline constexpr int16_t vbLeftButton = 1;
inline constexpr int16_t vbRightButton = 2;
inline constexpr int16_t vbMiddleButton = 4;
inline constexpr int16_t vbShiftMask = 1;
inline constexpr int16_t vbCtrlMask = 2;
inline constexpr int16_t vbAltMask = 4;

class Control : public Appearance {
 public:
  // Registers the control with its form (when given), in declaration order.
  Control(Form* form, ControlKind kind, QString name, int16_t index = -1);
  ~Control() override;

  ControlKind kind() const { return kind_; }
  const QString& name() const { return name_; }
  int16_t index() const { return index_; }  // -1 outside a control array
  bool inArray() const { return index_ >= 0; }
  QString displayName() const;              // "TextD(3)" or "Plot"
  Form* form() const { return form_; }
  Control* container() const { return container_; }  // null: the form itself
  void setContainer(Control* c);

  bool visible() const { return visible_; }
  void setVisible(bool v) { assign(visible_, v, Prop::Visible); }
  const QString& toolTipText() const { return toolTip_; }
  void setToolTipText(const QString& t) { assign(toolTip_, t, Prop::ToolTipText); }
  int16_t alignment() const { return alignment_; }
  void setAlignment(int16_t a) { assign(alignment_, a, Prop::Alignment); }
  int16_t tabIndex() const { return tabIndex_; }
  void setTabIndex(int16_t t) { tabIndex_ = t; }

  // Focus moves through the form: Validate of the control that has it (Cancel keeps it
  // there), then its LostFocus, then GotFocus of this one. Returns false when refused.
  bool setFocus();
  bool hasFocus() const;

  // Data binding (text boxes and combo boxes bound to a field of a data control's record).
  void bindTo(DataControl* source, const QString& field);
  template <db::NamedField F>
  void bindTo(DataControl* source, F field) { bindTo(source, db::NameOf(field)); }
  DataControl* dataSource() const { return dataSource_; }
  const QString& dataField() const { return dataField_; }
  // True when the shown value was changed since the data control last loaded it.
  bool dataChanged() const { return dataChanged_; }
  void setDataChanged(bool v) { dataChanged_ = v; }
  // Called by the data control when its current record changes (Null: no current record).
  virtual void loadBoundValue(const Value& v);
  // The value to write into the bound field.
  virtual Value boundValue() const { return Value(); }

  // The program's events. Arguments by reference are those the handler may change.
  Event<> Click;
  Event<> DblClick;
  Event<> Change;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<int16_t&> Validate;                 // Cancel
  Event<int16_t&, int16_t> KeyDown;         // KeyCode, Shift
  Event<int16_t&, int16_t> KeyUp;           // KeyCode, Shift
  Event<int16_t&> KeyPress;                 // KeyAscii
  Event<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y
  Event<int16_t, int16_t, float, float> MouseMove;
  Event<int16_t, int16_t, float, float> MouseUp;

 protected:
  // While true the text was set by the data control, not the program or the user.
  bool loadingFromData_ = false;

 private:
  Form* form_;
  ControlKind kind_;
  QString name_;
  int16_t index_;
  Control* container_ = nullptr;
  bool visible_ = true;
  QString toolTip_;
  int16_t alignment_ = kAlignLeft;
  int16_t tabIndex_ = 0;
  DataControl* dataSource_ = nullptr;
  QString dataField_;
  bool dataChanged_ = false;
};

}  // namespace vm::forms
