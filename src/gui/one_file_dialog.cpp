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

void OneFileDialog::accept() {
  // The line edit exists only in Qt's own dialog; a native one reads names as typed.
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (edit && edit->text().contains(QLatin1Char('"'))) {
    std::unique_ptr<QMessageBox> box(makeMessageBox(kMsgQuoteInFileName, vbOKOnly | vbExclamation, kAppTitle, this));
    box->exec();
    // The dialog selected the quoted names in its file list as they were typed; left selected,
    // they would come before the name typed next and Return would open their folder instead.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>()) view->clearSelection();
    // Back to the name (without a window manager nothing gives the dialog the focus again).
    activateWindow();
    edit->setFocus();
    return;
  }
  QFileDialog::accept();
}

}  // namespace vm::gui
