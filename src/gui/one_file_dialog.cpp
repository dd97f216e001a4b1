#include "gui/one_file_dialog.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QMessageBox>
#include <memory>

#include "gui/qt_dialogs.h"

namespace vm::gui {

OneFileDialog::OneFileDialog(QWidget* parent, const QString& caption, const QString& directory,
                             const QString& filter)
    : QFileDialog(parent, caption, directory, filter) {}

QString OneFileDialog::choose() {
  if (exec() != QDialog::Accepted || selectedFiles().isEmpty()) return {};
  return QDir::fromNativeSeparators(selectedFiles().first());
}

void OneFileDialog::clearListSelection() {
  for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) view->clearSelection();
}

void OneFileDialog::accept() {
  // The line edit exists only in Qt's own dialog; a native one reads names as typed.
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  // The name field decides: Qt's dialog takes a row selected in its file list before the name
  // typed, and rows get selected behind the user's back (the names of a refused text as it is
  // typed, the folder itself as the list is filled in the background), which made Return open
  // the folder again instead of taking the name. A row the user picks puts its name in the field.
  if (edit && !edit->text().isEmpty()) clearListSelection();
  if (edit && edit->text().contains(QLatin1Char('"'))) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(kMsgQuoteInFileName, vbOKOnly | vbExclamation, kAppTitle, this));
    box->exec();
    // Back to the name (without a window manager nothing gives the dialog the focus again).
    activateWindow();
    edit->setFocus();
    return;
  }
  QFileDialog::accept();
}

}  // namespace vm::gui
