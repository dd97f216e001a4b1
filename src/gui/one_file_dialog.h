#pragma once
// The file dialog of every command that opens or writes one file. Qt's own dialog reads a typed
// name holding double quotes as a list of names ("a" "b") and hands back one of them: the name
// `a "b" c.dat` came back as b.dat, a different file, in the folder shown. Here such a name is
// refused with a message and the dialog stays open with the name for the user to mend; every
// other name is the dialog's as usual.
#include <QFileDialog>

namespace vm::gui {

inline const QString kMsgQuoteInFileName =
    QStringLiteral("A file name typed here cannot hold a double quote (\"). Type the name without it.");

class OneFileDialog : public QFileDialog {
 public:
  // As QFileDialog's: directory may end in the file name to offer.
  OneFileDialog(QWidget* parent, const QString& caption, const QString& directory, const QString& filter);
  // The chosen file, or "" when the dialog was cancelled.
  QString choose();

 protected:
  void accept() override;

 private:
  void clearListSelection();
};

}  // namespace vm::gui
