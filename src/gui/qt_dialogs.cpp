#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QShortcutEvent>
#include <QPrinter>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "gui/form_window.h"
#include "gui/one_file_dialog.h"
#include "gui/qt_printer_dialog.h"

namespace vm::gui {

QString qtFileFilter(const QString& vbFilter) {
  if (!vbFilter.contains(QLatin1Char('|'))) return vbFilter;
  const QStringList parts = vbFilter.split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    const QString joined = patterns.join(QLatin1Char(' '));
    const QString vbJoined = parts[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
    if (description.endsWith(QLatin1Char('(') + joined + QLatin1Char(')'))) {
      filters << description;
    } else if (description.endsWith(QLatin1Char('(') + vbJoined + QLatin1Char(')'))) {
      // "All files (*.*)": keep the words, give Qt the pattern it understands.
      filters << description.left(description.size() - vbJoined.size() - 2).trimmed() +
                     QStringLiteral(" (") + joined + QLatin1Char(')');
    } else {
      filters << description + QStringLiteral(" (") + joined + QLatin1Char(')');
    }
  }
  if (parts.size() % 2 == 1 && !parts.last().trimmed().isEmpty()) filters << parts.last().trimmed();
  return filters.join(QStringLiteral(";;"));
}

// The program writes its line breaks as CR LF; a Qt label would show the CR. Every other control
// character, which a stored text quoted in a message may hold, is shown by its ASCII name in
// angle brackets ("<NUL>"): a label would end the text at a NUL and hide the others, and not
// every font has the control pictures of U+2400.
QString plainLines(const QString& text) {
  static const char* const kNames[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT", "LF",
                                       "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                       "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  QString lines = text;
  lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString out;
  out.reserve(lines.size());
  for (const QChar c : lines) {
    const char16_t u = c.unicode();
    if (u == u'\n' || u == u'\t' || (u >= 0x20 && u != 0x7f)) out += c;
    else out += QLatin1Char('<') + QLatin1String(u == 0x7f ? "DEL" : kNames[u]) + QLatin1Char('>');
  }
  return out;
}

// An input box's label names its line edit's shortcut: a "&" in the prompt would mark a letter
// instead of being shown.
QString inputLabel(const QString& prompt) {
  QString out = plainLines(prompt);
  out.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return out;
}

namespace {

// A button's key answers at once. Qt shows a button pressed by its key (the underlined letter,
// with or without Alt) for 100 ms before it counts as clicked (QAbstractButton::animateClick),
// and the command waiting for the answer (the XY plot's question, the save question) would
// start that much later.
class AnswerAtOnce : public QObject {
 public:
  explicit AnswerAtOnce(QMessageBox* box) : QObject(box), box_(box) {}

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Shortcut) {
      auto* button = qobject_cast<QAbstractButton*>(watched);
      if (button && button->isEnabled() && !static_cast<QShortcutEvent*>(e)->isAmbiguous()) {
        button->click();
        return true;
      }
    }
    if (watched == box_ && e->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(e);
      if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) return false;
      for (QAbstractButton* button : box_->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        if (!shortcut.isEmpty() && shortcut[0].key() == key->key() && button->isEnabled()) {
          button->click();
          return true;
        }
      }
    }
    return false;
  }

 private:
  QMessageBox* box_;
};

}  // namespace

int WidthForTitle(const QString& title) {
  // The window manager draws the title in its own font, commonly a bold one of the desktop's
  // size, between the window's icon on the left and its buttons on the right.
  QFont font = QApplication::font();
  font.setBold(true);
  constexpr int kIconAndButtonsPx = 140;
  return QFontMetrics(font).horizontalAdvance(title) + kIconAndButtonsPx;
}

namespace {

// Besides the box itself, the window manager's title bar and borders, at most (pixels).
constexpr int kWindowFrameHeight = 40;
constexpr int kWindowFrameWidth = 20;
// The widest text a box shows unwrapped on a large screen: wider lines wrap (pixels).
constexpr int kWidestText = 960;

// The widest box Qt lays out without breaking words anywhere (QMessageBox's own hard limit).
int WidestBox(const QRect& room) {
  return room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
}

// The room a box has on the screen of parent.
QRect BoxRoom(const QWidget* parent) {
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// A box that grows while it is shown (its details opened) moves up as far as it must to stay
// on the screen with its buttons.
class KeepOnScreen : public QObject {
 public:
  explicit KeepOnScreen(QWidget* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == box_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show) && box_->isVisible()) {
      const QRect room = BoxRoom(box_);
      const QRect frame = box_->frameGeometry();
      if (frame.bottom() > room.bottom())
        box_->move(box_->x(), std::max(room.top(), box_->y() - (frame.bottom() - room.bottom())));
    }
    return false;
  }

 private:
  QWidget* box_;
};

// Sets the box's text at a width chosen for it, and, where the whole text would not fit the
// screen, the lines from its start that do, with the whole text in the box's details (which
// scroll): every button then stays on the screen, on the smallest screen of 800 x 600 too.
//
// The text's width: its widest line, so that a line breaks only where it must (a hint's line
// keeps its last word); no wider than the screen lets a box be; at least as wide as the title
// bar needs to show the title whole. The heights are measured on the text laid out at that width.
void SetFittingText(QMessageBox* box, const QString& text, const QWidget* parent) {
  auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  auto* grid = qobject_cast<QGridLayout*>(box->layout());
  if (!label || !grid) {  // not the box this Qt lays out: leave it to Qt
    box->setText(text);
    return;
  }
  const QRect room = BoxRoom(parent);
  const QFontMetrics metrics(label->font());
  // The box's width besides its text: the margins, the icon and the indent beside the text.
  const QMargins m = grid->contentsMargins();
  const int spacing = std::max(0, grid->horizontalSpacing());
  auto* icon = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
  const bool hasIcon = box->icon() != QMessageBox::NoIcon && icon;
  const int sides = m.left() + m.right() + (hasIcon ? icon->sizeHint().width() + 7 + 2 * spacing : 15 + spacing);

  int widest = 0;
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int most = std::min(WidestBox(room) - kWindowFrameWidth, kWidestText + sides) - sides;
  const int least = std::max(0, WidthForTitle(box->windowTitle()) - sides);
  const int textWidth = std::max(std::min(widest + 1, most), least);
  label->setMinimumWidth(textWidth);

  // The box's height with a given text at that width, its details area opened.
  const auto boxHeight = [&](const QString& shown) {
    label->setText(shown);
    label->setWordWrap(true);  // as the box has it when the text is wider than Qt's wish
    // The box lays itself out anew when its details are set: its layout of now.
    QLayout* layout = box->layout();
    layout->invalidate();
    layout->activate();
    const int width = std::max(layout->totalMinimumSize().width(), textWidth + sides);
    int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    if (!box->detailedText().isEmpty()) {
      for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isHidden() && w->inherits("QMessageBoxDetailsText")) height += w->sizeHint().height() + spacing;
    }
    return height + kWindowFrameHeight;
  };
  box->setText(text);
  if (boxHeight(text) <= room.height()) return;

  // The head of the text, then the note of what follows: as many lines as fit.
  box->setDetailedText(text);
  const auto headOf = [&](qsizetype n) {
    QStringList head = lines.mid(0, n);
    head << QString()
         << QStringLiteral("... and %1 more lines: Show Details... lists the whole text.").arg(lines.size() - n);
    return head.join(QLatin1Char('\n'));
  };
  qsizetype fits = 0, over = lines.size();
  while (over - fits > 1) {
    const qsizetype mid = (fits + over) / 2;
    if (boxHeight(headOf(mid)) <= room.height()) fits = mid;
    else over = mid;
  }
  box->setText(headOf(fits));
}

}  // namespace

QMessageBox* makeMessageBox(const QString& prompt, int flags, const QString& title, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  CloseButtonOnly(*box);
  KeepShownWhileModal(*box);
  box->setWindowTitle(title.isEmpty() ? kAppTitle : title);
  switch (flags & 0x70) {
    case vbCritical: box->setIcon(QMessageBox::Critical); break;
    case vbQuestion: box->setIcon(QMessageBox::Question); break;
    case vbExclamation: box->setIcon(QMessageBox::Warning); break;
    case vbInformation: box->setIcon(QMessageBox::Information); break;
    default: box->setIcon(QMessageBox::NoIcon); break;
  }
  struct ButtonSpec { QMessageBox::StandardButton qt; int result; };
  std::vector<ButtonSpec> specs;
  switch (flags & 0x7) {
    case vbOKCancel: specs = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore:
      specs = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
      break;
    case vbYesNoCancel:
      specs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
      break;
    case vbYesNo: specs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: specs = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: specs = {{QMessageBox::Ok, vbOK}}; break;
  }
  std::vector<QAbstractButton*> buttons;
  for (const ButtonSpec& s : specs) {
    QAbstractButton* b = box->addButton(s.qt);
    b->setProperty("vbResult", s.result);
    buttons.push_back(b);
  }
  size_t defaultIndex = static_cast<size_t>((flags & 0x300) >> 8);
  if (defaultIndex >= buttons.size()) defaultIndex = 0;
  box->setDefaultButton(qobject_cast<QPushButton*>(buttons[defaultIndex]));
  // Esc answers as Windows does: Cancel where there is one, OK in an OK-only box, else nothing.
  QAbstractButton* escape = nullptr;
  for (QAbstractButton* b : buttons) {
    const int r = b->property("vbResult").toInt();
    if (r == vbCancel || (specs.size() == 1 && r == vbOK)) escape = b;
  }
  box->setEscapeButton(escape);
  // Last: the text's room depends on the title, the icon and the buttons.
  SetFittingText(box, plainLines(prompt), parent);
  box->installEventFilter(new KeepOnScreen(box));
  auto* atOnce = new AnswerAtOnce(box);
  box->installEventFilter(atOnce);
  for (QAbstractButton* b : buttons) b->installEventFilter(atOnce);
  return box;
}

namespace {

// Without a window manager nothing gives the focus back when a modal box closes: the keys typed
// next would reach no window (X leaves its focus on the root). The window that was active when
// the box opened, or else the window of the boxes' parent, is made active again.
class ActiveWindowAfterBox {
 public:
  explicit ActiveWindowAfterBox(QWidget* parent) : window_(QApplication::activeWindow()) {
    if (!window_ && parent) window_ = parent->window();
  }
  ~ActiveWindowAfterBox() {
    if (window_ && window_->isVisible() && QApplication::activeWindow() != window_) window_->activateWindow();
  }
  ActiveWindowAfterBox(const ActiveWindowAfterBox&) = delete;
  ActiveWindowAfterBox& operator=(const ActiveWindowAfterBox&) = delete;

 private:
  QPointer<QWidget> window_;
};

}  // namespace

namespace {

// The input box as the user meets it, run to its answer (empty when cancelled).
QString runInputBox(QWidget* parent, const QString& prompt, const QString& title, const QString& defaultText,
                    QLineEdit::EchoMode mode) {
  QInputDialog box(parent);
  CloseButtonOnly(box);
  KeepShownWhileModal(box);
  box.setWindowTitle(title.isEmpty() ? kAppTitle : title);
  box.setLabelText(inputLabel(prompt));
  box.setTextEchoMode(mode);
  box.setTextValue(defaultText);
  // The dialog's layout sets its own least and most size from its contents: the text field is
  // made wide enough for the title bar (less the layout's margins).
  if (auto* field = box.findChild<QLineEdit*>()) {
    const QMargins m = box.layout() ? box.layout()->contentsMargins() : QMargins();
    field->setMinimumWidth(WidthForTitle(box.windowTitle()) - m.left() - m.right());
  }
  return box.exec() == QDialog::Accepted ? box.textValue() : QString();
}

}  // namespace

int QtDialogs::msgBox(const QString& prompt, int flags, const QString& title) {
  ActiveWindowAfterBox active(parent_);
  QMessageBox* box = makeMessageBox(prompt, flags, title, parent_);
  box->exec();
  QAbstractButton* clicked = box->clickedButton();
  int result = clicked ? clicked->property("vbResult").toInt() : 0;
  if (result == 0) {
    // Closed without a button (only possible where Esc has no button): the default answer.
    result = box->defaultButton() ? box->defaultButton()->property("vbResult").toInt() : vbOK;
  }
  delete box;
  return result;
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  ActiveWindowAfterBox active(parent_);
  return runInputBox(parent_, prompt, title, defaultText, QLineEdit::Normal);
}

QString QtDialogs::passwordBox(const QString& prompt, const QString& title) {
  ActiveWindowAfterBox active(parent_);
  return runInputBox(parent_, prompt, title, QString(), QLineEdit::Password);
}

QString QtDialogs::openFile(const QString& title, const QString& filter, const QString& dir) {
  ActiveWindowAfterBox active(parent_);
  OneFileDialog dialog(parent_, title, dir, qtFileFilter(filter));
  dialog.setFileMode(QFileDialog::ExistingFile);
  return dialog.choose();
}

QString QtDialogs::saveFile(const QString& title, const QString& filter, const QString& dir,
                            const QString& defaultName) {
  ActiveWindowAfterBox active(parent_);
  QString start = dir;
  if (!defaultName.isEmpty()) start = dir.isEmpty() ? defaultName : QDir(dir).filePath(defaultName);
  OneFileDialog dialog(parent_, title, start, qtFileFilter(filter));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  return dialog.choose();
}

QString QtDialogs::saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                                    const QString& defaultName, int& filterIndex) {
  OneFileDialog dialog(parent_, title, QString(), QString());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // The caller adds to an existing lens file; the dialog must not offer to replace it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  const QStringList filters = qtFileFilter(filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  if (!dir.isEmpty()) dialog.setDirectory(dir);
  if (!defaultName.isEmpty()) dialog.selectFile(defaultName);
  const QString file = dialog.choose();
  if (file.isEmpty()) return {};
  const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
  if (chosen >= 0) filterIndex = static_cast<int>(chosen) + 1;
  return file;
}

void QtDialogs::beep() { QApplication::beep(); }

bool QtDialogs::showPrinter(Printer& printer) {
  ActiveWindowAfterBox active(parent_);
  if (!printerChoice_) printerChoice_ = std::make_shared<QPrinter>(QPrinter::HighResolution);
  return RunPrinterDialog(*printerChoice_, printer, parent_);
}

}  // namespace vm::gui
