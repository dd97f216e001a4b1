#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QInputDialog>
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

// The height the box's decoration, margins, button row and opened details area take besides
// its text, at most (pixels).
constexpr int kBoxFrameHeight = 240;
constexpr int kDetailsHeight = 120;

// A text as the box shows it on the screen of parent: whole when it fits, else the lines from
// its start that fit, with the whole text in the box's details, which scroll. Every button then
// stays on the screen, the smallest of 800 x 600 included.
void SetFittingText(QMessageBox* box, const QString& text, QWidget* parent) {
  const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    box->setText(text);
    return;
  }
  const QRect room = screen->availableGeometry();
  const QFontMetrics metrics(box->font());
  // A line wider than the box wraps; the box is at most about half as wide as the screen.
  const int wrapWidth = std::max(200, room.width() / 2);
  const auto linesOf = [&](const QString& line) {
    return std::max(1, (metrics.horizontalAdvance(line) + wrapWidth - 1) / wrapWidth);
  };
  const QStringList lines = text.split(QLatin1Char('\n'));
  int total = 0;
  for (const QString& line : lines) total += linesOf(line);
  const int fitting = (room.height() - kBoxFrameHeight) / metrics.lineSpacing();
  if (total <= fitting) {
    box->setText(text);
    return;
  }
  // The head of the text, then the note of what follows, within the room the details leave.
  const int budget = std::max(1, (room.height() - kBoxFrameHeight - kDetailsHeight) / metrics.lineSpacing() - 2);
  QStringList head;
  int used = 0;
  for (const QString& line : lines) {
    if (used + linesOf(line) > budget) break;
    head << line;
    used += linesOf(line);
  }
  const int left = static_cast<int>(lines.size() - head.size());
  head << QString() << QStringLiteral("... and %1 more lines: Show Details... lists the whole text.").arg(left);
  box->setText(head.join(QLatin1Char('\n')));
  box->setDetailedText(text);
}

}  // namespace

QMessageBox* makeMessageBox(const QString& prompt, int flags, const QString& title, QWidget* parent) {
  auto* box = new QMessageBox(parent);
  CloseButtonOnly(*box);
  box->setWindowTitle(title.isEmpty() ? kAppTitle : title);
  SetFittingText(box, plainLines(prompt), parent);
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
