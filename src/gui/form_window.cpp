#include "gui/form_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScreen>
#include <QShortcut>
#include <QShortcutEvent>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <cmath>

#include "gui/flex_grid_widget.h"
#include "gui/widgets.h"
#include "platform/canvas.h"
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

namespace {

// A label's caption: "&" marks an access key in VB as in Qt, but a QLabel without a buddy
// would show it; "&&" is a plain ampersand.
QString labelText(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += caption[i];
  }
  return out;
}

Qt::Alignment textAlignment(int16_t a) {
  switch (a) {
    case forms::kAlignRight: return Qt::AlignRight;
    case forms::kAlignCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

// Sets a widget's text without letting it signal back.
template <typename W, typename F>
void quietly(W* w, F f) {
  const bool was = w->blockSignals(true);
  f();
  w->blockSignals(was);
}

}  // namespace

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
  for (Control* c : form_.controls()) {
    if (c->kind() == ControlKind::Menu) continue;
    if (QWidget* w = createWidget(c)) {
      w->setObjectName(c->displayName());
      widgets_.insert(c, w);
      controlOf_.insert(w, c);
      if (auto* view = qobject_cast<QAbstractScrollArea*>(w); view && c->kind() == ControlKind::DataGrid) {
        controlOf_.insert(view->viewport(), c);
        controlOf_.insert(static_cast<QTableView*>(view)->horizontalHeader()->viewport(), c);
      }
    }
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
  for (Control* c : form_.controls())
    if (c->kind() == ControlKind::DataGrid && widgets_.contains(c)) widgets_.value(c)->raise();
  for (Control* c : form_.controls())
    if (c->container() && widgets_.contains(c)) widgets_.value(c)->raise();
  buildMenus();

  const int id = form_.changed.connect([this](Prop p) { syncForm(p); });
  disconnects_.push_back([this, id] { form_.changed.disconnect(id); });
  const int popupId = form_.PopupRequested.connect([this](forms::MenuItem* m) { showPopup(m); });
  disconnects_.push_back([this, popupId] { form_.PopupRequested.disconnect(popupId); });
  syncForm(Prop::Other);
  client_->setMinimumSize(controlsExtent());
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
  if (p == Prop::Geometry || p == Prop::Other) {
    if (form_.width() > 0 && form_.height() > 0) {
      // A form's size counts its caption and borders, which this window's size does not, but
      // not the menu bar, which it does: the window grows where its controls would be cut off.
      const QSize extent = controlsExtent();
      const int bar = menuBar()->actions().isEmpty() ? 0 : menuBar()->sizeHint().height();
      resize(std::max(twipsToPixels(form_.width()), extent.width()),
             std::max(twipsToPixels(form_.height()), extent.height() + bar));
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

QWidget* FormWindow::createWidget(Control* c) {
  switch (c->kind()) {
    case ControlKind::TextBox: {
      auto* tb = static_cast<forms::TextBox*>(c);
      if (tb->multiLine()) {
        auto* w = new QPlainTextEdit(client_);
        w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        w->document()->setDocumentMargin(1);
        connect(w, &QPlainTextEdit::textChanged, this, barrier_.guard([this, tb, w] {
          if (syncing_) return;
          if (!tb->userEdit(w->toPlainText()) || tb->text() != w->toPlainText()) {
            quietly(w, [&] { w->setPlainText(tb->text()); });
          }
        }));
        w->installEventFilter(this);
        return w;
      }
      auto* w = new QLineEdit(client_);
      w->setTextMargins(1, 0, 1, 0);
      connect(w, &QLineEdit::textEdited, this, barrier_.guard([tb, w](const QString& t) {
        if (!tb->userEdit(t) || tb->text() != t) {
          const int pos = w->cursorPosition();
          quietly(w, [&] { w->setText(tb->text()); });
          w->setCursorPosition(std::min<int>(pos, static_cast<int>(tb->text().size())));
        }
      }));
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::Label: {
      auto* w = new QLabel(client_);
      w->setTextFormat(Qt::PlainText);
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::ComboBox: {
      auto* cb = static_cast<forms::ComboBox*>(c);
      auto* w = new QComboBox(client_);
      w->setEditable(cb->style() == 0);
      w->setInsertPolicy(QComboBox::NoInsert);
      // Only a choice from the list is a Click: Qt also activates an item whose text was typed
      // when the typing ends (focus out, Enter), and with a case-blind completer even a text in
      // other capitals, which the box would then show instead of what was typed.
      connect(w, &QComboBox::activated, this, barrier_.guard([cb, w](int index) {
        if (cb->listIndex() == -1 && cb->text() == w->itemText(index)) return;  // typed, not chosen
        cb->userSelect(index);
      }));
      if (w->completer()) w->completer()->setCaseSensitivity(Qt::CaseSensitive);
      if (QLineEdit* le = w->lineEdit()) {
        // The edit field's mouse is the box's (its double-click).
        controlOf_.insert(le, c);
        le->installEventFilter(this);
        connect(le, &QLineEdit::textEdited, this, barrier_.guard([cb, le](const QString& t) {
          if (!cb->userEdit(t)) le->setText(cb->text());
        }));
      }
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::CommandButton: {
      auto* b = static_cast<forms::CommandButton*>(c);
      auto* w = new QPushButton(client_);
      connect(w, &QPushButton::clicked, this, barrier_.guard([b] { b->press(); }));
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::CheckBox: {
      auto* cb = static_cast<forms::CheckBox*>(c);
      auto* w = new QCheckBox(client_);
      connect(w, &QCheckBox::clicked, this, barrier_.guard([cb](bool on) { cb->setValue(on ? 1 : 0); }));
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::Frame: return new QGroupBox(client_);
    case ControlKind::Line: return new LineWidget(*static_cast<forms::Line*>(c), client_);
    case ControlKind::PictureBox: {
      auto* w = new PictureWidget(*static_cast<forms::PictureBox*>(c), barrier_, client_);
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::DataGrid: {
      auto* g = static_cast<forms::DataGrid*>(c);
      auto* view = new GridView(client_);
      auto* model = new GridModel(*g, barrier_, view);
      view->setModel(model);
      auto* delegate = new GridDelegate(*g, barrier_, view);
      view->setItemDelegate(delegate);
      // The cell editor's keys and mouse are the grid's: Enter and the right button reach the
      // grid's handlers while a cell is open.
      delegate->editorCreated = [this](QWidget* editor) { editor->installEventFilter(this); };
      // Enter in an open cell: the grid's KeyPress sees it first (a handler may move on, which
      // stores what was typed); otherwise the editor stores it and closes.
      delegate->enterPressed = [this, g] {
        return barrier_.call(
            [g] {
              const int row = g->row(), col = g->col();
              int16_t ascii = 13;
              g->KeyPress.raise(ascii);
              return ascii == 0 || g->row() != row || g->col() != col;
            },
            false);
      };
      // Esc in the cell drops what was typed; the cell shows its stored value again.
      connect(delegate, &QAbstractItemDelegate::closeEditor, this,
              barrier_.guard([g](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::RevertModelCache) g->cancelEdit();
              }));
      view->setSelectionMode(QAbstractItemView::SingleSelection);
      view->setSelectionBehavior(QAbstractItemView::SelectItems);
      // Typing opens the current cell, as do F2 and a double-click. A click on the current cell
      // does not: Qt opens it only after the double-click interval and drops the keys typed
      // before that.
      view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
      view->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
      view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
      view->verticalHeader()->setMinimumSectionSize(8);
      view->verticalHeader()->setFixedWidth(16);
      view->horizontalHeader()->setHighlightSections(false);
      view->setWordWrap(false);
      connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
              barrier_.guard([this, g, view](const QModelIndex& now, const QModelIndex&) {
                if (syncing_ || !now.isValid()) return;
                g->userMove(now.row(), now.column());
                // A move the grid refused or turned back (Cancel on the save question): the
                // click that made it selects its cell once this returns, so the grid's own cell
                // is highlighted again after that.
                if (g->row() != now.row() || g->col() != now.column())
                  QTimer::singleShot(0, view, [view, g] {
                    const QModelIndex at = view->model()->index(g->row(), g->col());
                    if (at.isValid()) view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
                  });
              }));
      connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
              barrier_.guard([g](int section) { g->HeadClick.raise(section); }));
      view->installEventFilter(this);
      view->viewport()->installEventFilter(this);
      // The column heads belong to the grid: the mouse over them is the grid's.
      view->horizontalHeader()->viewport()->installEventFilter(this);
      view->horizontalHeader()->viewport()->setMouseTracking(true);
      headerViewports_.insert(view->horizontalHeader()->viewport());
      return view;
    }
    case ControlKind::FlexGrid: {
      auto* w = new FlexGridWidget(*static_cast<forms::FlexGrid*>(c), barrier_, client_);
      w->installEventFilter(this);
      return w;
    }
    case ControlKind::StatusBar: {
      auto* w = new QLabel(client_);
      w->setTextFormat(Qt::PlainText);
      w->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      w->setAutoFillBackground(true);
      w->setIndent(2);
      return w;
    }
    case ControlKind::Timer: {
      auto* t = static_cast<forms::Timer*>(c);
      auto* timer = new QTimer(this);
      connect(timer, &QTimer::timeout, this, barrier_.guard([t] { t->fire(); }));
      helpers_.insert(c, timer);
      return nullptr;
    }
    default: return nullptr;  // data controls, common dialogs: nothing to show
  }
}

void FormWindow::placeWidget(Control* c) {
  QWidget* w = widgets_.value(c);
  if (!w) return;
  QWidget* parent = client_;
  if (Control* box = c->container()) {
    if (QWidget* cw = widgets_.value(box)) parent = cw;
  }
  if (w->parentWidget() != parent) w->setParent(parent);
  if (c->kind() == ControlKind::Line) {
    static_cast<LineWidget*>(w)->place();
    return;
  }
  w->setGeometry(twipsToPixels(c->left()), twipsToPixels(c->top()), std::max(0, twipsToPixels(c->width())),
                 std::max(0, twipsToPixels(c->height())));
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
  const bool all = p == Prop::Other;
  if (c->kind() == ControlKind::Timer) {
    auto* t = static_cast<forms::Timer*>(c);
    auto* timer = static_cast<QTimer*>(helpers_.value(c));
    if (!timer) return;
    if (t->enabled() && t->interval() > 0) {
      if (!timer->isActive() || timer->interval() != t->interval()) timer->start(t->interval());
    } else {
      timer->stop();
    }
    return;
  }
  QWidget* w = widgets_.value(c);
  if (!w) return;
  syncing_ = true;
  syncCommon(c, w, p);
  if (p == Prop::Focus && w->isVisible() && !w->hasFocus() && !w->isAncestorOf(QApplication::focusWidget()))
    w->setFocus(Qt::OtherFocusReason);
  switch (c->kind()) {
    case ControlKind::TextBox: {
      auto* tb = static_cast<forms::TextBox*>(c);
      if (auto* le = qobject_cast<QLineEdit*>(w)) {
        if ((all || p == Prop::Text) && le->text() != tb->text()) quietly(le, [&] { le->setText(tb->text()); });
        if (all || p == Prop::Locked) le->setReadOnly(tb->locked());
        if (all || p == Prop::Alignment) le->setAlignment(textAlignment(tb->alignment()) | Qt::AlignVCenter);
        if (all || p == Prop::MaxLength) le->setMaxLength(tb->maxLength() > 0 ? tb->maxLength() : 32767);
        if (all || p == Prop::BorderStyle) le->setFrame(tb->borderStyle() != 0);
        if (all || p == Prop::Other)
          le->setEchoMode(tb->passwordChar().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
      } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        if ((all || p == Prop::Text) && pe->toPlainText() != tb->text())
          quietly(pe, [&] { pe->setPlainText(tb->text()); });
        if (all || p == Prop::Locked) pe->setReadOnly(tb->locked());
        if (all || p == Prop::Alignment) {
          QTextOption opt = pe->document()->defaultTextOption();
          opt.setAlignment(textAlignment(tb->alignment()));
          pe->document()->setDefaultTextOption(opt);
        }
        if (all || p == Prop::BorderStyle) pe->setFrameShape(tb->borderStyle() != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
      }
      break;
    }
    case ControlKind::Label: {
      auto* l = static_cast<forms::Label*>(c);
      auto* lw = static_cast<QLabel*>(w);
      if (all || p == Prop::Caption) lw->setText(labelText(l->caption()));
      if (all || p == Prop::Alignment) lw->setAlignment(textAlignment(l->alignment()) | Qt::AlignTop);
      if (all || p == Prop::BorderStyle) lw->setFrameShape(l->borderStyle() != 0 ? QFrame::Box : QFrame::NoFrame);
      // A VB label wraps its caption within its width. The stand-in fonts run a little wider
      // than the Windows ones, so a label only one line high does not wrap: its caption is cut
      // at the edge instead of losing its last words to an invisible second line.
      lw->setWordWrap(lw->height() >= 2 * QFontMetrics(lw->font()).height());
      // BackStyle 0 is transparent: the form shows through.
      lw->setAutoFillBackground(l->backStyle() != 0);
      break;
    }
    case ControlKind::ComboBox: {
      auto* cb = static_cast<forms::ComboBox*>(c);
      auto* box = static_cast<QComboBox*>(w);
      quietly(box, [&] {
        if (all || p == Prop::Items) {
          box->clear();
          for (const auto& item : cb->items()) box->addItem(item.text);
        }
        if (all || p == Prop::Items || p == Prop::ListIndex || p == Prop::Text) {
          box->setCurrentIndex(cb->listIndex());
          if (box->isEditable() && box->currentText() != cb->text()) box->setEditText(cb->text());
        }
        if (all || p == Prop::Locked) box->setEnabled(c->enabled() && !cb->locked());
      });
      break;
    }
    case ControlKind::CommandButton:
      if (all || p == Prop::Caption) static_cast<QPushButton*>(w)->setText(static_cast<forms::CommandButton*>(c)->caption());
      break;
    case ControlKind::CheckBox: {
      auto* cb = static_cast<forms::CheckBox*>(c);
      auto* box = static_cast<QCheckBox*>(w);
      if (all || p == Prop::Caption) box->setText(cb->caption());
      quietly(box, [&] {
        box->setTristate(cb->value() == 2);
        box->setCheckState(cb->value() == 1 ? Qt::Checked : cb->value() == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
      });
      break;
    }
    case ControlKind::Frame:
      if (all || p == Prop::Caption) static_cast<QGroupBox*>(w)->setTitle(labelText(static_cast<forms::Frame*>(c)->caption()));
      break;
    case ControlKind::Line:
      static_cast<LineWidget*>(w)->place();
      break;
    case ControlKind::PictureBox: {
      auto* pb = static_cast<forms::PictureBox*>(c);
      auto* pw = static_cast<PictureWidget*>(w);
      pw->attachCanvas();
      // The drawing surface is the picture box's area.
      if (vm::Canvas* canvas = pb->canvas(); canvas && (all || p == Prop::Geometry))
        canvas->setSizeTwips(pb->width(), pb->height());
      pw->update();
      break;
    }
    case ControlKind::DataGrid: {
      auto* g = static_cast<forms::DataGrid*>(c);
      auto* view = static_cast<QTableView*>(w);
      auto* model = static_cast<GridModel*>(view->model());
      const bool reload = all || p == Prop::Data || p == Prop::Columns;
      if (reload) {
        // A reload drops an open editor; the typing goes on in the grid, not elsewhere.
        QWidget* focused = QApplication::focusWidget();
        const bool typing = focused && focused != view && view->isAncestorOf(focused);
        model->reload();
        if (typing && view->isVisible()) {
          view->setFocus(Qt::OtherFocusReason);
          // The released editor hides once the key that closed it is handled, which hands the
          // focus on along the chain: take it back then.
          QTimer::singleShot(0, view, [view] {
            if (auto* grid = dynamic_cast<GridView*>(view)) grid->endStrayEdit();
            QWidget* now = QApplication::focusWidget();
            if (view->isVisible() && now != view && !view->isAncestorOf(now)) view->setFocus(Qt::OtherFocusReason);
          });
        }
        for (int k = 0; k < g->columnCount(); ++k) {
          view->setColumnWidth(k, twipsToPixels(g->column(k).width()));
          view->setColumnHidden(k, !g->column(k).visible());
        }
      }
      // The pending edit of the current cell: its editor shows it already; repaint the cell for
      // the case that no editor is open (typing sent by code).
      if (p == Prop::Text) view->viewport()->update();
      if (all || p == Prop::Other) {
        view->verticalHeader()->setDefaultSectionSize(std::max(8, twipsToPixels(g->rowHeight())));
        view->horizontalHeader()->setFixedHeight(std::max(8, twipsToPixels(g->rowHeight())));
      }
      // A reload forgets the view's current cell: the grid's is set again.
      if (reload || p == Prop::Row || p == Prop::Col) {
        const QModelIndex at = model->index(g->row(), g->col());
        if (at.isValid() && view->currentIndex() != at) {
          // An editor still open on the cell the grid left holds nothing the grid waits for (a
          // handler wrote the cell or moved on while the user typed): it closes unsaved, so that
          // the view's move does not store its text into the cell left.
          if (QWidget* editor = view->indexWidget(view->currentIndex()); editor && !g->editing()) {
            emit view->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
            QTimer::singleShot(0, view, [view] {
              if (auto* grid = dynamic_cast<GridView*>(view)) grid->endStrayEdit();
            });
          }
          view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
          view->scrollTo(at);
        }
        view->verticalHeader()->viewport()->update();
      }
      if (all || p == Prop::Other) {
        if (view->verticalScrollBar()->value() != g->firstRow()) view->verticalScrollBar()->setValue(g->firstRow());
      }
      break;
    }
    case ControlKind::FlexGrid: {
      auto* fw = static_cast<FlexGridWidget*>(w);
      if (all || p == Prop::Data) fw->reload();
      else if (p == Prop::Other) fw->syncLayout();
      break;
    }
    case ControlKind::StatusBar:
      if (all || p == Prop::Text) static_cast<QLabel*>(w)->setText(static_cast<forms::StatusBar*>(c)->simpleText());
      break;
    default: break;
  }
  syncing_ = false;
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

QString FormWindow::gridSelection(forms::DataGrid* g, QWidget* pressed) const {
  // The text selected in the open cell, else the whole text of the current cell.
  auto* editor = qobject_cast<QLineEdit*>(pressed);
  if (!editor) {
    if (auto* view = qobject_cast<QTableView*>(widgets_.value(g)))
      editor = qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  }
  if (editor && editor->hasSelectedText()) return editor->selectedText();
  return g->text();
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
  keyOrder_->watch(windowHandle());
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
  if (watched == client_ && e->type() == QEvent::MouseMove) {
    // The pointer over the form itself, between the controls (twips from the client's corner).
    auto* me = static_cast<QMouseEvent*>(e);
    form_.MouseMove.raise(vbButtons(me->buttons()), vbShiftState(me->modifiers()),
                          static_cast<float>(me->position().x() * kTwipsPerPixel),
                          static_cast<float>(me->position().y() * kTwipsPerPixel));
    return false;
  }
  // The control of the widget, or of the grid whose viewport this is.
  QWidget* w = qobject_cast<QWidget*>(watched);
  Control* c = controlOf_.value(watched, nullptr);
  // A grid's cell editor lies in the grid's viewport.
  if (!c && qobject_cast<QLineEdit*>(w) && w->parentWidget()) c = controlOf_.value(w->parentWidget(), nullptr);
  const bool viewport = c && widgets_.value(c) != w;
  if (!c) return QMainWindow::eventFilter(watched, e);

  switch (e->type()) {
    case QEvent::FocusIn: {
      if (viewport || syncing_) break;
      Control* before = form_.activeControl();
      if (!c->setFocus()) {
        // Validate of the control that had the focus kept it there.
        // (A message box shown by Validate gives the window its activation back as it closes.)
        if (QWidget* back = widgets_.value(before))
          QTimer::singleShot(0, back, [back] { back->setFocus(Qt::OtherFocusReason); });
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* ke = static_cast<QKeyEvent*>(e);
      const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
      if (viewport) break;
      int16_t code = vbKeyCode(ke);
      if (code != 0) {
        c->KeyDown.raise(code, vbShiftState(ke->modifiers()));
        if (code == 0) return true;  // the handler swallowed the key
      }
      // KeyPress for a character; a data grid offers the characters itself (userEdit).
      const QString text = ke->text();
      if (c->kind() != ControlKind::DataGrid && text.size() == 1 && (text[0].unicode() >= 32 || text[0] == u'\r' || text[0] == u'\b' || text[0].unicode() == 27)) {
        int16_t ascii = static_cast<int16_t>(text[0].unicode());
        const int16_t typed = ascii;
        c->KeyPress.raise(ascii);
        if (ascii == 0) return true;
        if (ascii != typed && ascii >= 32) {
          if (auto* le = qobject_cast<QLineEdit*>(w)) {
            le->insert(QString(QChar(static_cast<char16_t>(ascii))));
            emit le->textEdited(le->text());
            return true;
          }
        }
      }
      // The characters typed into a grid are offered by the grid itself (userEdit); Enter,
      // which types nothing, is offered here.
      if (c->kind() == ControlKind::DataGrid && enter) {
        int16_t ascii = 13;
        c->KeyPress.raise(ascii);
        if (ascii == 0) return true;
      }
      break;
    }
    case QEvent::MouseButtonDblClick: {
      if (c->kind() == ControlKind::ComboBox || c->kind() == ControlKind::TextBox) c->DblClick.raise();
      // A double-click on a grid cell: DblClick first. When its handler changed the grid (a
      // value cycled, a medium picked), the cell shows the result and no editor opens on it.
      if (!viewport || c->kind() != ControlKind::DataGrid) break;
      auto* g = static_cast<forms::DataGrid*>(c);
      auto* view = static_cast<QTableView*>(widgets_.value(c));
      const QModelIndex at = view->indexAt(static_cast<QMouseEvent*>(e)->position().toPoint());
      if (!at.isValid()) break;
      const int before = g->cellChanges();
      g->DblClick.raise();
      if (g->cellChanges() != before) return true;
      break;
    }
    case QEvent::KeyRelease: {
      if (viewport) break;
      auto* ke = static_cast<QKeyEvent*>(e);
      int16_t code = vbKeyCode(ke);
      if (code != 0) c->KeyUp.raise(code, vbShiftState(ke->modifiers()));
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
      if (c->kind() == ControlKind::PictureBox) break;  // the picture widget sends its own, in user units
      auto* me = static_cast<QMouseEvent*>(e);
      // X and Y are twips from the control's own corner (a grid's, not its viewport's).
      QPointF at = me->position();
      if (viewport) at = w->mapTo(widgets_.value(c), at);
      const float x = static_cast<float>(at.x() * kTwipsPerPixel);
      const float y = static_cast<float>(at.y() * kTwipsPerPixel);
      const int16_t shift = vbShiftState(me->modifiers());
      if (e->type() == QEvent::MouseButtonPress) {
        // Pressing on a column head with Shift, Ctrl or Alt down: the grid sees the pointer there
        // with those keys (its MouseMove), before the press, as a move onto the head would show.
        if (headerViewports_.contains(watched)) c->MouseMove.raise(vbButtons(me->buttons()), shift, x, y);
        if (c->kind() == ControlKind::DataGrid) {
          auto* g = static_cast<forms::DataGrid*>(c);
          g->setSelText(gridSelection(g, w));
        }
        c->MouseDown.raise(vbButton(me->button()), shift, x, y);
        // The right button acts on the current cell (its popup menu); it does not move the cell.
        if (c->kind() == ControlKind::DataGrid && me->button() == Qt::RightButton) return true;
      } else if (e->type() == QEvent::MouseButtonRelease) {
        c->MouseUp.raise(vbButton(me->button()), shift, x, y);
        if (c->kind() == ControlKind::Label && me->button() == Qt::LeftButton) c->Click.raise();
      } else {
        c->MouseMove.raise(vbButtons(me->buttons()), shift, x, y);
      }
      break;
    }
    default: break;
  }
  return QMainWindow::eventFilter(watched, e);
}

}  // namespace vm::gui
