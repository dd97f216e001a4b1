#pragma once
// The Qt Widgets binding of a form model: one real window per vm::forms::Form, one widget per
// control at the control's twips geometry (15 twips to a pixel, as at 96 dpi), the menus in a
// menu bar. Model property changes are copied to the widgets with their signals blocked, so
// nothing echoes back; what the user does goes to the model as its user actions (userEdit,
// userSelect, press, choose...) and mouse and key events, so the model raises the program's
// events in VB's order. No program logic lives here. What differs between the kinds of
// control is in their adapters (control_adapter.h); the window does what they share.
//
// Every call into the models goes through the window's ErrorBarrier. The form model must
// outlive the window.
#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <vector>

#include "gui/control_adapter.h"
#include "gui/error_barrier.h"
#include "gui/key_order.h"
#include "platform/forms/forms.h"

class QAction;
class QMenu;
class QShortcut;

namespace vm::gui {

inline constexpr double kTwipsPerPixel = 15.0;
int twipsToPixels(double twips);

// The widget font of a model font: the mapped family sized in pixels at 96 ppi.
QFont widgetFont(const forms::Font& font);

// A top-level window's title bar with its close button alone, no minimise or maximise button
// (a message box, an input box, a fixed dialog), as the window manager is told at the next show.
void CloseButtonOnly(QWidget& window);

// A fixed dialog with no control box: its border alone, no title bar and no button on it.
void BorderOnly(QWidget& window);

// A modal window that a window manager minimises is shown again at once: it is the one window
// that takes the user's input while it is up.
void KeepShownWhileModal(QWidget& window);

class FormWindow : public QMainWindow {
  Q_OBJECT

 public:
  FormWindow(forms::Form& form, ErrorBarrier& barrier, QWidget* parent = nullptr);
  ~FormWindow() override;

  forms::Form& form() const { return form_; }
  // The widget of a control (nullptr for controls without one: timers, data controls, the
  // common dialog, menus).
  QWidget* widgetFor(const forms::Control* c) const { return widgets_.value(c, nullptr); }
  QAction* actionFor(const forms::MenuItem* m) const { return actions_.value(m, nullptr); }
  QMenu* menuFor(const forms::MenuItem* m) const { return menus_.value(m, nullptr); }
  // The key of a command's shortcut as the window handles it (empty for none).
  QKeySequence shortcutFor(const forms::MenuItem* m) const;
  // The area that holds the controls (the form's client area).
  QWidget* clientArea() const { return client_; }
  // The size of the client area that shows every control, in pixels.
  QSize controlsExtent() const;
  // Shows the window maximised, also where no window manager maximises it.
  void showFilling();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  bool filterEvent(QObject* watched, QEvent* e);
  // The steps of filterEvent for an event of control a's widget w (part: of one of its parts, a
  // grid's viewport or cell editor). True: the event is taken and goes no further.
  void focusIn(ControlAdapter* a, QFocusEvent* e, bool part);
  bool keyPress(ControlAdapter* a, QKeyEvent* ke, QWidget* w, bool part);
  void keyRelease(ControlAdapter* a, QKeyEvent* ke, bool part);
  bool mouse(ControlAdapter* a, QMouseEvent* me, QObject* watched, QWidget* w, bool part);
  // A control hidden or disabled never keeps the keyboard: the focus goes on to the next control
  // in the Tab order that the user sees, and the form's active control follows.
  void passFocusOnFrom(forms::Control* c, QWidget* w);
  bool openMenuByKey(const QKeySequence& key);
  void build();
  void buildMenus();
  void addMenuItem(QMenu* into, forms::MenuItem* item);
  void placeWidget(forms::Control* c);
  // Copies one property (or all of them) from the model to the control's widget.
  void sync(forms::Control* c, forms::Prop p);
  void syncCommon(forms::Control* c, QWidget* w, forms::Prop p);
  void syncMenu(forms::MenuItem* m);
  void syncForm(forms::Prop p);
  // Grows the window where it would cut off a control or a status bar below the menu bar: the
  // controls moved after the window took its size (a load that scales them), or the menu bar
  // grew once shown (the desktop's menu font). Never shrinks it.
  void holdControls();
  // Gives the window the size the program chose: a fixed window keeps exactly that size.
  void placeWindow(const QSize& size);
  void listen(forms::Control* c);
  // Whether the key pressed is the shortcut of one of the window's menu commands.
  bool isMenuKey(const QKeyEvent* ke) const;
  static void runShortcut(forms::MenuItem* item);
  void showPopup(forms::MenuItem* item);

  forms::Form& form_;
  ErrorBarrier& barrier_;
  QWidget* client_ = nullptr;
  QHash<const forms::Control*, QWidget*> widgets_;
  QHash<const forms::MenuItem*, QAction*> actions_;
  QHash<const forms::MenuItem*, QMenu*> menus_;
  QHash<const forms::MenuItem*, QShortcut*> shortcuts_;
  std::vector<std::function<void()>> disconnects_;
  KeyOrder* keyOrder_ = nullptr;
  forms::MenuItem* openedByKey_ = nullptr;  // a menu whose Click ran before the menu bar opens it
  bool syncing_ = false;
  bool built_ = false;
  // The size the program last gave the window; another size is the user's (or the window
  // manager's), which the form is told of. Set while the program sizes the window, and while
  // the form takes the user's size (its controls scale then; the window stays as the user left it).
  QSize placed_;
  bool placing_ = false;
  bool takingUserSize_ = false;
  // The control a mouse press tried to give the focus to while Validate kept it elsewhere: that
  // press, and the release that ends it, do nothing there.
  const ControlAdapter* refusedClick_ = nullptr;
  // The control where the Ctrl key went down while no other key or click came with it yet, and
  // the shift state then (its KeyDown is raised when it is released alone).
  const ControlAdapter* ctrlAlone_ = nullptr;
  int16_t ctrlShift_ = 0;
  // Last, so taken down first: the adapters (which read syncing_) go before the window's
  // widgets, and the widgets' signals stop reaching them.
  QHash<const forms::Control*, ControlAdapter*> adapterOf_;
  QHash<const QObject*, ControlAdapter*> adapterAt_;  // of the widgets and their parts
  std::vector<std::unique_ptr<ControlAdapter>> adapters_;
};

}  // namespace vm::gui
