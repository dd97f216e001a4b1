#include "gui/form_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QTimer>
#include <cmath>

#include "gui/covered_widget.h"
#include "gui/widgets.h"
#include "platform/fonts.h"

namespace vm::gui {

using forms::Control;
using forms::ControlKind;
using forms::Prop;

int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QFont widgetFont(const forms::Font& f) {
  QFont font = vbFont(f.name, f.size, f.bold, f.italic, 96.0);
  font.setUnderline(f.underline);
  return font;
}

void CloseButtonOnly(QWidget& window) {
  const Qt::WindowFlags buttons = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint;
  window.setWindowFlags((window.windowFlags() & ~Qt::WindowMinMaxButtonsHint) | buttons);
}

void BorderOnly(QWidget& window) {
  Qt::WindowFlags flags = window.windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint |
                                                   Qt::WindowSystemMenuHint | Qt::WindowTitleHint);
  window.setWindowFlags(flags | Qt::Dialog | Qt::CustomizeWindowHint);
}

namespace {

// A modal window is the one window that takes the user's input: a window manager that minimises
// it (its title bar's minimise button, which some managers draw on every window whatever the
// window asks for) would leave the program showing nothing that answers. The window is shown
// again at once.
class StayShown : public QObject {
 public:
  explicit StayShown(QWidget& window) : QObject(&window), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &window_ && e->type() == QEvent::WindowStateChange && window_.isMinimized()) {
      QTimer::singleShot(0, this, [this] {
        if (!window_.isMinimized()) return;
        window_.showNormal();
        window_.raise();
        window_.activateWindow();
      });
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

void KeepShownWhileModal(QWidget& window) { window.installEventFilter(new StayShown(window)); }

FormWindow::FormWindow(forms::Form& form, ErrorBarrier& barrier, QWidget* parent)
    : QMainWindow(parent), form_(form), barrier_(barrier), keyOrder_(new KeyOrder(this)) {
  setObjectName(form.name());
  build();
}

FormWindow::~FormWindow() {
  for (auto& d : disconnects_) d();
}

QSize FormWindow::controlsExtent() const {
  QRect all;
  for (auto it = widgets_.constBegin(); it != widgets_.constEnd(); ++it) {
    const Control* c = it.key();
    if (c->container() || !it.value()->isVisibleTo(client_)) continue;
    all |= it.value()->geometry();
  }
  return QSize(std::max(0, all.right() + 1), std::max(0, all.bottom() + 1));
}

void FormWindow::build() {
  auto* scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  // The scrolling frame is no stop of the Tab order: the focus there shows nowhere.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setWidgetResizable(true);
  client_ = new QWidget;
  client_->setObjectName(QStringLiteral("client"));
  client_->setAutoFillBackground(true);
  client_->setMouseTracking(true);
  client_->installEventFilter(this);
  scroll->setWidget(client_);
  setCentralWidget(scroll);

  // Widgets first, then their containers, then the values: a container may be declared
  // after what it holds.
  const AdapterContext context{client_, barrier_, this, syncing_};
  for (Control* c : form_.controls()) {
    if (c->kind() == ControlKind::Menu) continue;
    std::unique_ptr<ControlAdapter> a = MakeControlAdapter(*c, context);
    if (!a) continue;
    if (QWidget* w = a->widget()) {
      w->setObjectName(c->displayName());
      widgets_.insert(c, w);
      adapterAt_.insert(w, a.get());
      for (QObject* part : a->parts()) adapterAt_.insert(part, a.get());
    }
    adapterOf_.insert(c, a.get());
    adapters_.push_back(std::move(a));
  }
  for (Control* c : form_.controls()) {
    if (c->kind() == ControlKind::Menu) continue;
    if (widgets_.contains(c)) placeWidget(c);
    sync(c, Prop::Other);
    listen(c);
  }
  // The grids lie above the boxes and captions they overlap (the prescription list covers the
  // read-out block while the surface grid is expanded), in the order they were made, so the
  // list also covers the collapsed surface grid. Widgets inside containers lie above the
  // container's painting.
  for (const auto& a : adapters_)
    if (a->liesAbove() && a->widget()) a->widget()->raise();
  for (Control* c : form_.controls())
    if (c->container() && widgets_.contains(c)) widgets_.value(c)->raise();
  buildMenus();

  const int id = form_.changed.connect([this](Prop p) { syncForm(p); });
  disconnects_.push_back([this, id] { form_.changed.disconnect(id); });
  const int popupId = form_.PopupRequested.connect([this](forms::MenuItem* m) { showPopup(m); });
  disconnects_.push_back([this, popupId] { form_.PopupRequested.disconnect(popupId); });
  syncForm(Prop::Other);
  built_ = true;
  holdControls();
}

void FormWindow::holdControls() {
  if (!built_) return;
  const QSize extent = controlsExtent();
  client_->setMinimumSize(extent);
  // A maximised window is as large as the screen lets it be; its client scrolls.
  if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  int bar = 0;
  if (!menuBar()->actions().isEmpty()) {
    const int wrapped = menuBar()->heightForWidth(std::max(width(), extent.width()));
    bar = std::max(wrapped, menuBar()->sizeHint().height());
  }
  const QSize need(std::max(width(), extent.width()), std::max(height(), extent.height() + bar));
  if (need != size() && !takingUserSize_) placeWindow(need);
}

void FormWindow::placeWindow(const QSize& size) {
  placing_ = true;
  if (form_.fixedSize()) {
    setFixedSize(size);
  } else {
    resize(size);
  }
  placing_ = false;
  placed_ = size;
}

void FormWindow::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (!built_ || placing_ || takingUserSize_ || !isVisible() || form_.fixedSize() || size() == placed_) return;
  // The user's new size, in the form's measure: the form's size counts what the window's does
  // not (its caption and borders), so it changes by as much as the window's.
  const double wider = (width() - placed_.width()) * kTwipsPerPixel;
  const double higher = (height() - placed_.height()) * kTwipsPerPixel;
  placed_ = size();
  takingUserSize_ = true;
  barrier_.run([&] {
    form_.move(form_.left(), form_.top(), static_cast<float>(form_.width() + wider),
               static_cast<float>(form_.height() + higher));
  });
  takingUserSize_ = false;
  holdControls();
}

void FormWindow::syncForm(Prop p) {
  if (p == Prop::Caption || p == Prop::Other) setWindowTitle(form_.caption());
  if (p == Prop::BackColor || p == Prop::Other) {
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, toQColor(form_.backColor()));
    pal.setColor(QPalette::WindowText, toQColor(form_.foreColor()));
    client_->setPalette(pal);
  }
  if (p == Prop::Font || p == Prop::Other) client_->setFont(widgetFont(form_.font()));
  if ((p == Prop::BorderStyle || p == Prop::Other) && form_.fixedSize()) {
    if (form_.controlBox())
      CloseButtonOnly(*this);
    else
      BorderOnly(*this);
  }
  // The form takes the size the user gave the window: nothing to place.
  if ((p == Prop::Geometry || p == Prop::Other) && !takingUserSize_) {
    if (form_.width() > 0 && form_.height() > 0) {
      // A form's size counts its caption and borders, which this window's size does not, but
      // not the menu bar, which it does: the window grows where its controls would be cut off.
      placeWindow(QSize(twipsToPixels(form_.width()), twipsToPixels(form_.height())));
      holdControls();
    }
    move(twipsToPixels(form_.left()), twipsToPixels(form_.top()));
  }
  if (p == Prop::Enabled || p == Prop::Other) setEnabled(form_.enabled());
  if (p == Prop::Visible || (p == Prop::Other && form_.visible())) {
    if (form_.visible()) {
      if (form_.windowState() == forms::vbMaximized) {
        showFilling();
      } else if (form_.windowState() == forms::vbMinimized) {
        showMinimized();
      } else {
        show();
      }
      // A window shown takes the keyboard, as a window manager would give it: without one (a
      // bare X server) the keys would reach it but its menus' Alt keys never would.
      if (form_.windowState() != forms::vbMinimized) activateWindow();
    } else {
      hide();
    }
  }
}

void FormWindow::showFilling() {
  // Without a window manager (a bare X server) "maximised" means nothing: take the screen's
  // available area first, then ask for the maximised state where a manager honours it.
  if (QScreen* s = screen()) setGeometry(s->availableGeometry());
  showMaximized();
}

void FormWindow::placeWidget(Control* c) {
  QWidget* w = widgets_.value(c);
  if (!w) return;
  QWidget* parent = client_;
  if (Control* box = c->container()) {
    if (QWidget* cw = widgets_.value(box)) parent = cw;
  }
  if (w->parentWidget() != parent) w->setParent(parent);
  adapterOf_.value(c)->place();
}

void FormWindow::listen(Control* c) {
  const int id = c->changed.connect([this, c](Prop p) { sync(c, p); });
  disconnects_.push_back([c, id] { c->changed.disconnect(id); });
}

void FormWindow::syncCommon(Control* c, QWidget* w, Prop p) {
  const bool all = p == Prop::Other;
  if (all || p == Prop::Geometry || p == Prop::Container) placeWidget(c);
  if (all || p == Prop::Enabled) w->setEnabled(c->enabled());
  if (all || p == Prop::Visible) w->setVisible(c->visible());
  if (all || p == Prop::Font) w->setFont(widgetFont(c->font()));
  if (all || p == Prop::ToolTipText) w->setToolTip(c->toolTipText());
  if (all || p == Prop::BackColor || p == Prop::ForeColor) {
    QPalette pal = w->palette();
    const QColor back = toQColor(c->backColor()), fore = toQColor(c->foreColor());
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, back);
    // The fore colour is that of a control that works: a disabled one keeps the style's lighter
    // letters, so that it looks disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive})
      for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(group, role, fore);
    w->setPalette(pal);
  }
}

void FormWindow::sync(Control* c, Prop p) {
  ControlAdapter* a = adapterOf_.value(c);
  if (!a) return;
  QWidget* w = a->widget();
  if (!w) {
    a->sync(p);  // a helper without a widget (a timer)
    return;
  }
  syncing_ = true;
  syncCommon(c, w, p);
  if (p == Prop::Focus && w->isVisible() && !w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
    w->setFocus(Qt::OtherFocusReason);
  a->sync(p);
  syncing_ = false;
  if (p == Prop::Visible || p == Prop::Enabled || p == Prop::Other) passFocusOnFrom(c, w);
  if (p == Prop::Geometry || p == Prop::Visible || p == Prop::Container || p == Prop::Other) holdControls();
}

// --- menus ------------------------------------------------------------------------------------

void FormWindow::buildMenus() {
  for (forms::MenuItem* top : form_.menuBar()) addMenuItem(nullptr, top);
  menuBar()->installEventFilter(this);  // its Alt keys (openMenuByKey)
}

bool FormWindow::openMenuByKey(const QKeySequence& key) {
  // Alt and a menu's letter. The menu's Click runs before the menu opens: it may change the
  // window and the menu bar itself, and a menu bar changed while its own key opens one of its
  // menus closes that menu again at once. The menu then opens as its Click left it.
  for (forms::MenuItem* top : form_.menuBar()) {
    QMenu* menu = menus_.value(top, nullptr);
    if (!menu) continue;
    QAction* a = menu->menuAction();
    if (!a->isVisible() || QKeySequence::mnemonic(a->text()) != key) continue;
    if (!a->isEnabled() || !top->open()) return true;
    if (!top->hasItems() || !a->isEnabled() || !a->isVisible()) return true;  // a command of its own, or refused
    openedByKey_ = top;
    menuBar()->setActiveAction(a);
    openedByKey_ = nullptr;
    // The first item marked, as the menu bar marks it for its own keys (the Down key a user
    // would press; marking it by code would also open it when it is a submenu).
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &down);
    return true;
  }
  return false;
}

void FormWindow::addMenuItem(QMenu* into, forms::MenuItem* item) {
  const int id = item->changed.connect([this, item](Prop p) {
    if (p == Prop::MenuItems) {
      if (QMenu* m = menus_.value(item)) {
        m->clear();
        for (forms::MenuItem* child : item->items()) addMenuItem(m, child);
      }
    }
    syncMenu(item);
  });
  disconnects_.push_back([item, id] { item->changed.disconnect(id); });

  if (item->hasItems() || item->isTopLevel()) {
    QMenu* menu = into ? into->addMenu(item->caption()) : menuBar()->addMenu(item->caption());
    menu->setObjectName(item->displayName());
    menus_.insert(item, menu);
    actions_.insert(item, menu->menuAction());
    // VB raises a menu's Click when it is opened, before its items show: the handler sets
    // their Enabled and Checked first, and the bindings copy that before the menu appears.
    connect(menu, &QMenu::aboutToShow, this, barrier_.guard([this, item] {
      if (item != openedByKey_) item->open();
    }));
    // A menu-bar entry without items is a command of its own: its Click has run on opening, and
    // the empty list it would show closes at once.
    if (item->isTopLevel() && !item->hasItems())
      connect(menu, &QMenu::aboutToShow, menu, [menu] { QTimer::singleShot(0, menu, &QMenu::close); });
    for (forms::MenuItem* child : item->items()) addMenuItem(menu, child);
  } else if (item->isSeparator()) {
    QAction* sep = into->addSeparator();
    actions_.insert(item, sep);
  } else {
    QAction* a = into->addAction(item->caption());
    a->setObjectName(item->displayName());
    actions_.insert(item, a);
    connect(a, &QAction::triggered, this, [this, item, a] {
      barrier_.run([item] { item->choose(); });
      // Qt toggles a checkable action by itself; the model decides.
      quietly(a, [&] {
        a->setCheckable(item->checked());
        a->setChecked(item->checked());
      });
    });
  }
  syncMenu(item);
}

void FormWindow::syncMenu(forms::MenuItem* m) {
  QAction* a = actions_.value(m);
  if (!a) return;
  const bool command = !menus_.contains(m) && !m->isSeparator();
  if (!m->isSeparator()) {
    // The shortcut is shown beside the caption but handled by a window shortcut of its own
    // (see runShortcut), so that a disabled item can still be enabled by its menu first.
    a->setText(command && !m->shortcut().isEmpty() ? m->caption() + QLatin1Char('\t') + m->shortcut() : m->caption());
  }
  a->setEnabled(m->enabled());
  a->setVisible(m->visible());
  if (command) {
    QShortcut* sc = shortcuts_.value(m);
    if (m->shortcut().isEmpty()) {
      if (sc) sc->setKey(QKeySequence());
    } else {
      if (!sc) {
        sc = new QShortcut(this);
        sc->setContext(Qt::WindowShortcut);
        connect(sc, &QShortcut::activated, this, barrier_.guard([m] { runShortcut(m); }));
        connect(sc, &QShortcut::activatedAmbiguously, this, barrier_.guard([m] { runShortcut(m); }));
        shortcuts_.insert(m, sc);
      }
      sc->setKey(QKeySequence(m->shortcut()));
    }
    quietly(a, [&] {
      a->setCheckable(m->checked());
      a->setChecked(m->checked());
    });
  }
}

QKeySequence FormWindow::shortcutFor(const forms::MenuItem* m) const {
  const QShortcut* sc = shortcuts_.value(m, nullptr);
  return sc ? sc->key() : QKeySequence();
}

bool FormWindow::isMenuKey(const QKeyEvent* ke) const {
  if (ke->key() == 0 || ke->key() == Qt::Key_unknown) return false;
  // The number pad's keys are the same keys as the others for a shortcut.
  const QKeySequence pressed(QKeyCombination(ke->modifiers() & ~Qt::KeypadModifier, Qt::Key(ke->key())));
  for (const QShortcut* sc : shortcuts_)
    if (sc->isEnabled() && !sc->key().isEmpty() && sc->key() == pressed) return true;
  return false;
}

void FormWindow::runShortcut(forms::MenuItem* item) {
  // As Windows does for an accelerator: the menus that hold the item are initialised first,
  // as if the user opened them (their Click runs, top-level menu first), then the command runs
  // when it is still enabled.
  std::vector<forms::MenuItem*> chain;
  for (forms::MenuItem* m = item->parentMenu(); m; m = m->parentMenu()) chain.insert(chain.begin(), m);
  for (forms::MenuItem* m : chain)
    if (!m->open()) return;
  item->choose();
}

void FormWindow::showPopup(forms::MenuItem* item) {
  QMenu* menu = menus_.value(item, nullptr);
  if (!menu) return;
  // A hidden top-level menu is opened at the mouse; its Click runs as it opens (aboutToShow).
  menu->popup(QCursor::pos());
}

// --- user input -------------------------------------------------------------------------------

void FormWindow::keyPressEvent(QKeyEvent* e) {
  // A key that no control took reaches the form itself (its KeyPress), as when no control of a
  // VB form has the focus.
  const QString text = e->text();
  if (form_.loaded() && text.size() == 1 && (text[0].unicode() >= 32 || text[0] == u'\r' || text[0].unicode() == 27)) {
    int16_t ascii = static_cast<int16_t>(text[0].unicode());
    barrier_.run([&] { form_.KeyPress.raise(ascii); });
  }
  QMainWindow::keyPressEvent(e);
}

void FormWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  holdControls();
  keyOrder_->watch(windowHandle());
  // A focus the program gave a control before the window showed (its load or activation)
  // holds once it shows; else the keys go to the window's scrolling client, which takes none.
  if (Control* c = form_.activeControl()) {
    QWidget* focused = QApplication::focusWidget();
    if (QWidget* w = widgetFor(c); w && w->isVisible() && w->isEnabled() && (!focused || !client_->isAncestorOf(focused)))
      w->setFocus(Qt::OtherFocusReason);
  }
}

void FormWindow::passFocusOnFrom(Control* c, QWidget* w) {
  if (w->isVisible() && w->isEnabled()) return;
  // The window's own focus widget: while a menu is open (the Trace menu's opening hides the
  // list) the application's is not the window's, and Qt's own move off a hidden widget may
  // have left it where it was.
  QWidget* focus = focusWidget();
  if (focus && (focus == w || w->isAncestorOf(focus))) {
    QWidget* to = nullptr;
    // The next control in the Tab order that the user sees and can type into.
    for (QWidget* next = w->nextInFocusChain(); next && next != w && !to; next = next->nextInFocusChain()) {
      if (w->isAncestorOf(next) || !client_->isAncestorOf(next)) continue;
      if ((next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || !next->isVisible() || !next->isEnabled()) continue;
      QWidget* control = next;
      while (control->parentWidget() && control->parentWidget() != client_) control = control->parentWidget();
      if (!CoveredBySiblings(control)) to = next;
    }
    if (to) {
      to->setFocus(Qt::TabFocusReason);
    } else {
      focus->clearFocus();  // the keys go to the window itself, never to the hidden control
    }
  }
  // The form follows, also where Qt moved the focus by itself while the widget was being hidden
  // (its focus events came while the window copied the model's properties, and were not passed
  // on): the control that holds the window's focus is the active one.
  if (form_.activeControl() != c) return;
  ControlAdapter* holder = nullptr;
  for (QWidget* x = focusWidget(); x && !holder; x = x->parentWidget()) holder = adapterAt_.value(x, nullptr);
  if (holder && &holder->control() != c) {
    holder->control().setFocus();
  } else {
    form_.moveFocus(nullptr);
  }
}

bool FormWindow::focusNextPrevChild(bool next) {
  // Tab and Shift+Tab pass over a control that another lies over (the collapsed surface grid
  // under the list), as over a hidden one. The walk ends where it started, at the latest.
  QWidget* start = QApplication::focusWidget();
  for (int k = 0; k < 2 * int(widgets_.size()) + 2; ++k) {
    if (!QMainWindow::focusNextPrevChild(next)) return false;
    QWidget* now = QApplication::focusWidget();
    if (!now || now == start || !client_->isAncestorOf(now)) return true;
    QWidget* control = now;
    while (control->parentWidget() && control->parentWidget() != client_) control = control->parentWidget();
    if (!CoveredBySiblings(control)) return true;
  }
  return true;
}

void FormWindow::closeEvent(QCloseEvent* e) {
  // Closing the window is the form's unload; a handler may cancel it.
  if (!form_.loaded() || barrier_.call([this] { return form_.unload(); }, false)) {
    e->accept();
  } else {
    e->ignore();
  }
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
  return barrier_.call([&] { return filterEvent(watched, e); }, false);
}

bool FormWindow::filterEvent(QObject* watched, QEvent* e) {
  if (watched == menuBar() && e->type() == QEvent::Shortcut)
    return openMenuByKey(static_cast<QShortcutEvent*>(e)->key());
  // A menu bar that grew (another font, or wrapped in a narrower window) pushes the controls
  // down: the window follows once the resize is done.
  if (watched == menuBar() && e->type() == QEvent::Resize) {
    QTimer::singleShot(0, this, [this] { holdControls(); });
    return false;
  }
  if (watched == client_ && e->type() == QEvent::MouseMove) {
    // The pointer over the form itself, between the controls (twips from the client's corner).
    auto* me = static_cast<QMouseEvent*>(e);
    form_.MouseMove.raise(vbButtons(me->buttons()), vbShiftState(me->modifiers()),
                          static_cast<float>(me->position().x() * kTwipsPerPixel),
                          static_cast<float>(me->position().y() * kTwipsPerPixel));
    return false;
  }
  // The control of the widget or of one of its parts (a grid's viewport).
  QWidget* w = qobject_cast<QWidget*>(watched);
  ControlAdapter* a = adapterAt_.value(watched, nullptr);
  // A grid's cell editor lies in the grid's viewport.
  if (!a && qobject_cast<QLineEdit*>(w) && w->parentWidget()) a = adapterAt_.value(w->parentWidget(), nullptr);
  if (!a) return QMainWindow::eventFilter(watched, e);
  const bool part = a->widget() != w;

  switch (e->type()) {
    case QEvent::FocusIn:
      focusIn(a, static_cast<QFocusEvent*>(e), part);
      break;
    case QEvent::ShortcutOverride: {
      // Asked first for every key, a menu command's shortcut too, which then never arrives as a
      // key press: Ctrl is no longer alone.
      auto* ke = static_cast<QKeyEvent*>(e);
      if (ke->key() != Qt::Key_Control) ctrlAlone_ = nullptr;
      // A menu command's key is the command's wherever the focus is, as menu accelerators come
      // before a control's own keys: no box keeps it for itself (a text box's undo, copy or
      // paste of Ctrl+Z, C, V), nor does the widget around it that Qt asks next (a combo box
      // around its edit field, a grid around its cell editor). A disabled command's key does
      // nothing then, rather than edit the text behind the user's back.
      if (isMenuKey(ke)) {
        ke->ignore();
        return true;
      }
      break;
    }
    case QEvent::KeyPress:
      if (keyPress(a, static_cast<QKeyEvent*>(e), w, part)) return true;
      break;
    case QEvent::MouseButtonDblClick:
      if (a->doubleClick(static_cast<QMouseEvent*>(e), part)) return true;
      break;
    case QEvent::KeyRelease:
      keyRelease(a, static_cast<QKeyEvent*>(e), part);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
      if (mouse(a, static_cast<QMouseEvent*>(e), watched, w, part)) return true;
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, e);
}

void FormWindow::focusIn(ControlAdapter* a, QFocusEvent* e, bool part) {
  if (part || syncing_) return;
  Control* before = form_.activeControl();
  if (!a->control().setFocus()) {
    // Validate of the control that had the focus kept it there.
    // (A message box shown by Validate gives the window its activation back as it closes.)
    // The press that asked for the focus comes next: it must not act where it was refused
    // (choose a row of a list, press a button).
    if (e->reason() == Qt::MouseFocusReason) refusedClick_ = a;
    if (QWidget* back = widgets_.value(before))
      QTimer::singleShot(0, back, [this, back] {
        refusedClick_ = nullptr;
        back->setFocus(Qt::OtherFocusReason);
      });
  }
}

bool FormWindow::keyPress(ControlAdapter* a, QKeyEvent* ke, QWidget* w, bool part) {
  Control* c = &a->control();
  if (ke->key() != Qt::Key_Control) ctrlAlone_ = nullptr;
  if (part) return false;
  int16_t code = vbKeyCode(ke);
  if (ke->key() == Qt::Key_Control) {
    // Ctrl begins the shortcuts of the menu commands: its KeyDown waits for its release and
    // is raised only when no other key and no click came while it was held (Ctrl+S in a box
    // whose handler takes Ctrl is Save, not that handler).
    if (!ke->isAutoRepeat()) {
      ctrlAlone_ = a;
      ctrlShift_ = vbShiftState(ke->modifiers());
    }
    return false;
  }
  if (code != 0) {
    c->KeyDown.raise(code, vbShiftState(ke->modifiers()));
    if (code == 0) return true;  // the handler swallowed the key
  }
  return a->keyPress(ke, w);
}

void FormWindow::keyRelease(ControlAdapter* a, QKeyEvent* ke, bool part) {
  if (part) return;
  Control* c = &a->control();
  int16_t code = vbKeyCode(ke);
  if (ke->key() == Qt::Key_Control && !ke->isAutoRepeat()) {
    const bool alone = ctrlAlone_ == a;
    ctrlAlone_ = nullptr;
    if (alone) {
      int16_t down = code;
      c->KeyDown.raise(down, ctrlShift_);
    }
  }
  if (code != 0) c->KeyUp.raise(code, vbShiftState(ke->modifiers()));
}

bool FormWindow::mouse(ControlAdapter* a, QMouseEvent* me, QObject* watched, QWidget* w, bool part) {
  if (me->type() == QEvent::MouseButtonPress) ctrlAlone_ = nullptr;
  if (refusedClick_ == a && me->type() != QEvent::MouseMove) return true;
  if (!a->reportsMouse()) return false;  // the widget sends its own (a picture box, in user units)
  // X and Y are twips from the control's own corner (a grid's, not its viewport's).
  QPointF at = me->position();
  if (part) at = w->mapTo(a->widget(), at);
  const ControlMouse m{me, watched, w, static_cast<float>(at.x() * kTwipsPerPixel),
                       static_cast<float>(at.y() * kTwipsPerPixel), vbShiftState(me->modifiers())};
  if (me->type() == QEvent::MouseButtonPress) {
    if (a->mouseDown(m)) return true;
  } else if (me->type() == QEvent::MouseButtonRelease) {
    a->mouseUp(m);
  } else {
    a->mouseMove(m);
  }
  return false;
}

}  // namespace vm::gui
