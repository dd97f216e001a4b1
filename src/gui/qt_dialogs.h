#pragma once
// The Qt implementation of the program's dialogs: QMessageBox with VB's buttons, icons and
// default button, QInputDialog for the input box, QFileDialog for open and save.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "platform/dialogs.h"

class QMessageBox;
class QPrinter;

namespace vm::gui {

// "Lens files (*.lgf)|*.lgf|All files (*.*)|*.*" -> "Lens files (*.lgf);;All files (*)".
// Each VB pair is description|patterns (patterns separated by ';'). A description that already
// ends in its patterns in parentheses is kept; otherwise the patterns are appended. "*.*" means
// every file, which Qt writes "*". A filter without "|" is passed on as it is.
QString qtFileFilter(const QString& vbFilter);

// The least width of a dialog whose title bar shows `title` whole, in pixels.
int WidthForTitle(const QString& title);

// The message box msgBox shows, not yet run: its buttons, icon, default and escape buttons
// follow the VB flags. The answer of a button is its MsgBoxResult, kept in the button's
// "vbResult" property.
QMessageBox* makeMessageBox(const QString& prompt, int flags, const QString& title, QWidget* parent);

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  int msgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = kAppTitle) override;
  QString inputBox(const QString& prompt, const QString& title = kAppTitle,
                   const QString& defaultText = {}) override;
  QString passwordBox(const QString& prompt, const QString& title = kAppTitle) override;
  QString openFile(const QString& title, const QString& filter, const QString& dir = {}) override;
  QString saveFile(const QString& title, const QString& filter, const QString& dir = {},
                   const QString& defaultName = {}) override;
  QString saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                           const QString& defaultName, int& filterIndex) override;
  void beep() override;
  // QPrintDialog (gui/qt_printer_dialog.h); the dialog's choices are kept for its next showing.
  bool showPrinter(Printer& printer) override;

 private:
  QPointer<QWidget> parent_;
  std::shared_ptr<QPrinter> printerChoice_;
};

}  // namespace vm::gui
