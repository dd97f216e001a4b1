#pragma once
// A form (window) model: its caption, window state, its place, colours and font (Appearance,
// shared with controls), the controls and menus it holds by name (in the order they were
// declared, for tests and the gui binder), the focus, and the Load / Unload / Activate events.
#include <QString>
#include <vector>

#include "platform/forms/control.h"

namespace vm::forms {

class MenuItem;

// WindowState values (vbNormal, vbMinimized, vbMaximized).
inline constexpr int16_t vbNormal = 0;
inline constexpr int16_t vbMinimized = 1;
inline constexpr int16_t vbMaximized = 2;

// BorderStyle values of a window: a sizable window (the default) and the two fixed borders,
// which keep the window at the size the program gives it and offer no minimise or maximise.
inline constexpr int16_t vbFixedSingle = 1;
inline constexpr int16_t vbSizable = 2;
inline constexpr int16_t vbFixedDialog = 3;

// StartUpPosition values: where the form stands as it is first shown: where it is placed
// (vbStartUpManual), or centred on the window it belongs to (vbStartUpOwner).
inline constexpr int16_t vbStartUpManual = 0;
inline constexpr int16_t vbStartUpOwner = 1;

class Form : public Appearance {
 public:
  explicit Form(QString name);
  ~Form() override;

  const QString& name() const { return name_; }
  const QString& caption() const { return caption_; }
  void setCaption(const QString& c) { assign(caption_, c, Prop::Caption); }

  int16_t windowState() const { return windowState_; }
  void setWindowState(int16_t s) { assign(windowState_, s, Prop::Other); }
  // Set by the form before it is shown.
  int16_t borderStyle() const { return borderStyle_; }
  void setBorderStyle(int16_t b) { assign(borderStyle_, b, Prop::BorderStyle); }
  bool fixedSize() const { return borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog; }
  int16_t startUpPosition() const { return startUpPosition_; }
  void setStartUpPosition(int16_t p) { startUpPosition_ = p; }
  // Whether a fixed window has a title bar with its close button; without (a start-up window) it
  // has its border alone. Set by the form before it is shown.
  bool controlBox() const { return controlBox_; }
  void setControlBox(bool b) { assign(controlBox_, b, Prop::BorderStyle); }
  int16_t scaleMode() const { return scaleMode_; }
  void setScaleMode(int16_t m) { assign(scaleMode_, m, Prop::Other); }
  bool autoRedraw() const { return autoRedraw_; }
  void setAutoRedraw(bool v) { assign(autoRedraw_, v, Prop::AutoRedraw); }
  // Lifecycle. load() raises Load once; show() loads when needed and makes the form
  // visible; hide() only hides. unload() raises Unload(Cancel): a handler that sets Cancel
  // keeps the form loaded (returns false); otherwise the form is hidden and unloaded.
  bool loaded() const { return loaded_; }
  void load();
  void show();
  void hide();
  bool unload();
  bool visible() const { return visible_; }

  // The controls, in declaration order; menus are among them (kind Menu).
  const std::vector<Control*>& controls() const { return controls_; }
  // A control by name (and Index for an array element); null when absent.
  Control* control(const QString& name, int index = -1) const;
  // The top-level menus in menu-bar order.
  std::vector<MenuItem*> menuBar() const;

  // Focus, moved with VB's order of events (see Control::setFocus).
  Control* activeControl() const { return active_; }
  bool moveFocus(Control* to);
  // Runs Validate of the control that has the focus, as leaving it would, but keeps the focus
  // there: a command that stores what the control shows runs this first. False when Validate
  // refused (Cancel).
  bool validateActive();

  // PopupMenu: shows a menu of this form (usually a hidden top-level one) as a popup at the
  // mouse. The gui shows it; a form without a window only remembers the request.
  void popupMenu(MenuItem& menu);
  MenuItem* lastPopupMenu() const { return lastPopup_; }

  Event<> Load;
  Event<int16_t&> Unload;  // Cancel
  Event<> Activate;
  Event<> Resize;
  Event<int16_t, int16_t, float, float> MouseMove;  // Button, Shift, X, Y
  Event<int16_t&> KeyPress;
  Event<MenuItem*> PopupRequested;  // raised by popupMenu, for the gui

  // Called by the Control constructor and destructor.
  void registerControl(Control* c);
  void unregisterControl(Control* c);

 protected:
  void moved() override { Resize.raise(); }

 private:
  QString name_;
  QString caption_;
  int16_t windowState_ = vbNormal;
  int16_t borderStyle_ = vbSizable;
  int16_t startUpPosition_ = vbStartUpManual;
  bool controlBox_ = true;
  int16_t scaleMode_ = 1;  // ScaleModes of platform/canvas.h: twips
  bool autoRedraw_ = false;
  bool loaded_ = false;
  bool visible_ = false;
  std::vector<Control*> controls_;
  Control* active_ = nullptr;
  MenuItem* lastPopup_ = nullptr;
};

}  // namespace vm::forms
