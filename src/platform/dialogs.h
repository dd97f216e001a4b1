#pragma once
// Message boxes, input boxes and file dialogs. Handlers ask through this interface only:
// the Qt implementation lives in gui/, the scripted one (tests) answers from a queue and
// records every title and text.
#include <QString>

namespace vm {

class Printer;

// VB's MsgBox button and icon flags, combined with |, and its answers.
enum MsgBoxFlags : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4,
  vbRetryCancel = 5, vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline const QString kAppTitle = QStringLiteral("Velmora");

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box; the title defaults to the application title. Returns one of MsgBoxResult.
  virtual int msgBox(const QString& prompt, int flags = vbOKOnly, const QString& title = kAppTitle) = 0;
  // An input box; returns the typed text, or "" when cancelled (as VB's InputBox does).
  virtual QString inputBox(const QString& prompt, const QString& title = kAppTitle,
                           const QString& defaultText = {}) = 0;
  // File dialogs: the chosen path, or "" when cancelled. filter is "Name (*.ext)|..." style.
  virtual QString openFile(const QString& title, const QString& filter, const QString& dir = {}) = 0;
  virtual QString saveFile(const QString& title, const QString& filter, const QString& dir = {},
                           const QString& defaultName = {}) = 0;
  // The save dialog of a list of filters: filterIndex (counted from 1) is the filter shown first
  // and comes back as the one chosen. Choosing an existing file is not questioned here: the
  // caller decides what it means (File > Export adds to an existing lens file).
  virtual QString saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                                   const QString& defaultName, int& filterIndex) {
    (void)filterIndex;
    return saveFile(title, filter, dir, defaultName);
  }
  // An input box whose entry field masks what is typed (passwords). The answer is never
  // recorded or shown; "" when cancelled. Without a masking implementation: the input box.
  virtual QString passwordBox(const QString& prompt, const QString& title = kAppTitle) {
    return inputBox(prompt, title);
  }
  virtual void beep() {}
  // The printer dialog: offers the printer's copies, orientation and destination (a system
  // printer, or a PDF file, which is always offered) and, on OK, puts the user's choices into
  // the printer (Copies, Orientation, page size, the destination). Returns false when
  // cancelled, leaving the printer as it was. Without a printer dialog: cancelled.
  virtual bool showPrinter(Printer& printer) {
    (void)printer;
    return false;
  }
};

}  // namespace vm
