#pragma once
// The binding of one kind of control to its widget, one adapter per kind (<kind>_adapter.cpp):
// it makes the widget, copies the model's properties of its kind to it with the widget's
// signals blocked, and turns what the user does with the widget into the model's user actions
// and events. The window does what every kind shares: it places the widget, copies the common
// properties (geometry, colours, font, focus...), and raises the focus and the keys' KeyDown and
// KeyUp; it asks the adapter for the rest. A new kind of control is one new adapter and its row
// in MakeControlAdapter.
#include <QObject>
#include <memory>
#include <vector>

#include "gui/error_barrier.h"
#include "platform/forms/forms.h"

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace vm::gui {

// What the adapters of one window share.
struct AdapterContext {
  QWidget* client;        // the parent of the widgets (the window's client area)
  ErrorBarrier& barrier;  // every call into the model from a widget's signal
  QObject* inputFilter;   // the window, which watches the keys, mouse and focus of the widgets
  const bool& syncing;    // true while the window copies the model's properties to a widget
};

// A mouse event on a control, at twips from the control's own corner (a grid's, not its
// viewport's).
struct ControlMouse {
  const QMouseEvent* event;
  QObject* watched;  // the control's widget or one of its parts
  QWidget* pressed;  // the widget under the mouse (a grid's cell editor, its viewport...)
  float x, y;
  int16_t shift;
};

// The adapter is the connection context of its widget's signals: they stop reaching it before
// the window's widgets are taken down.
class ControlAdapter : public QObject {
 public:
  ControlAdapter(forms::Control& control, const AdapterContext& context);
  ~ControlAdapter() override;

  forms::Control& control() const { return control_; }
  // The control's widget (nullptr for a control without one: a timer).
  QWidget* widget() const { return widget_; }
  // Further objects whose input is the control's (a grid's viewport, a combo box's edit field).
  const std::vector<QObject*>& parts() const { return parts_; }

  // Puts the widget at the control's geometry within its parent (the window has set that).
  virtual void place();
  // Copies a property of the kind's own to the widget, every one of them for Prop::Other; the
  // window holds `syncing` meanwhile and has copied the common ones.
  virtual void sync(forms::Prop p) = 0;
  // Whether the widget lies above the controls it overlaps.
  virtual bool liesAbove() const { return false; }

  // The user's input, after the window raised what every control raises. Each returns true
  // when the event stops there (the widget does not see it).
  // A key pressed on the widget itself, after its KeyDown: a typed character's KeyPress.
  virtual bool keyPress(QKeyEvent* e, QWidget* pressed);
  // A double-click on the widget or one of its parts.
  virtual bool doubleClick(const QMouseEvent* e, bool onPart);
  // Whether the window reports the widget's mouse (false: the widget reports its own).
  virtual bool reportsMouse() const { return true; }
  virtual bool mouseDown(const ControlMouse& m);
  virtual void mouseUp(const ControlMouse& m);
  virtual void mouseMove(const ControlMouse& m);

 protected:
  // The widget, made by the adapter; its input is watched when `watched`.
  void setWidget(QWidget* w, bool watched = true);
  void watch(QObject* o);
  // A further object whose input is the control's, watched.
  void addPart(QObject* part);
  const AdapterContext context_;

 private:
  forms::Control& control_;
  QWidget* widget_ = nullptr;
  std::vector<QObject*> parts_;
};

// The adapter of a control's kind, with its widget made; nullptr for a control with neither a
// widget nor a helper (data controls, common dialogs; menus are the menu bar's).
std::unique_ptr<ControlAdapter> MakeControlAdapter(forms::Control& c, const AdapterContext& context);

// The adapters of the kinds, each in its own file.
std::unique_ptr<ControlAdapter> MakeTextBoxAdapter(forms::TextBox& box, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeLabelAdapter(forms::Label& label, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeComboBoxAdapter(forms::ComboBox& box, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeCommandButtonAdapter(forms::CommandButton& button, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeCheckBoxAdapter(forms::CheckBox& box, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeFrameAdapter(forms::Frame& frame, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeLineAdapter(forms::Line& line, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeTimerAdapter(forms::Timer& timer, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeDataGridAdapter(forms::DataGrid& grid, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakePictureBoxAdapter(forms::PictureBox& box, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeFlexGridAdapter(forms::FlexGrid& grid, const AdapterContext& context);
std::unique_ptr<ControlAdapter> MakeStatusBarAdapter(forms::StatusBar& bar, const AdapterContext& context);

// Sets a widget's properties without letting it signal back.
template <typename W, typename F>
void quietly(W* w, F f) {
  const bool was = w->blockSignals(true);
  f();
  w->blockSignals(was);
}

// The Qt alignment of VB's Alignment of text boxes and labels.
Qt::Alignment textAlignment(int16_t alignment);

}  // namespace vm::gui
