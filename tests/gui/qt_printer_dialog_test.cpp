// The printer dialog on Qt: the choice handed to the program's printer, and the real QPrintDialog
// used as a person would (the PDF file picked from the printer list, copies and orientation set,
// OK or Cancel).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include "gui/qt_dialogs.h"
#include "gui/qt_printer_dialog.h"
#include "platform/canvas.h"
#include "support/qt_print.h"
#include "support/temp_folder.h"

namespace vm::gui {
namespace {

TEST(QtPrinterChoice, PdfFileCopiesOrientationAndPageSize) {
  test::TempFolder out;
  QPrinter chosen(QPrinter::HighResolution);
  chosen.setOutputFormat(QPrinter::PdfFormat);
  chosen.setOutputFileName(out.file("triplet.pdf"));
  chosen.setCopyCount(3);
  chosen.setPageOrientation(QPageLayout::Landscape);
  chosen.setPageSize(QPageSize(QPageSize::A4));
  Printer printer;
  printer.setSystemPrinter("Office", [](int) { return std::unique_ptr<QPagedPaintDevice>(); });
  ApplyPrinterChoice(chosen, printer);
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_EQ(printer.Orientation(), vbPRORLandscape);
  EXPECT_EQ(printer.pageSize().id(), QPageSize::A4);
  EXPECT_EQ(printer.pdfFile(), out.file("triplet.pdf"));
  EXPECT_EQ(printer.systemPrinter(), "");  // back to PDF files
}

TEST(QtPrinterChoice, PrepareShowsThePrintersSettings) {
  Printer printer;
  printer.setCopies(2);
  printer.setOrientation(vbPRORLandscape);
  printer.setPdfFile("/tmp/x/lens.pdf");
  QPrinter chosen(QPrinter::HighResolution);
  chosen.setOutputFormat(QPrinter::PdfFormat);
  PrepareDialogPrinter(chosen, printer);
  EXPECT_EQ(chosen.copyCount(), 2);
  EXPECT_EQ(chosen.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(chosen.outputFileName(), "/tmp/x/lens.pdf");
}

// Runs `act` on the modal window shown next (other than `shown`, one already open). A watch
// over `shown` ends with it: a window that never came cannot be answered in a later test, with
// this test's locals gone.
void OnModal(const std::function<void(QWidget&)>& act, QWidget* shown = nullptr) {
  auto* timer = new QTimer(shown);
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act, shown] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == shown || !modal->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    act(*modal);
  });
  timer->start();
}

// Runs `act` on the printer dialog once it is shown.
void OnDialog(const std::function<void(QPrintDialog&)>& act) {
  OnModal([act](QWidget& w) {
    auto* dialog = qobject_cast<QPrintDialog*>(&w);
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

TEST(QtPrinterDialog, PdfFileIsAlwaysAChoiceAndOkAppliesTheChoice) {
  test::TempFolder out;
  const QString pdf = out.file("cooke.pdf");
  QtDialogs dialogs;
  Printer printer;
  bool offered = false;
  OnDialog([&](QPrintDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Print");
    auto* printers = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    for (int i = 0; i < printers->count(); ++i) {
      if (printers->itemText(i).contains("PDF")) {
        offered = true;
        printers->setCurrentIndex(i);
      }
    }
    if (auto* file = dialog.findChild<QLineEdit*>("filename")) file->setText(pdf);
    if (auto* copies = dialog.findChild<QSpinBox*>("copies")) copies->setValue(3);
    // The orientation is on the page of the printer's properties.
    auto* properties = dialog.findChild<QPushButton*>("properties");
    ASSERT_NE(properties, nullptr);
    OnModal([](QWidget& page) {
      auto* landscape = page.findChild<QRadioButton*>("landscape");
      ASSERT_NE(landscape, nullptr);
      landscape->click();
      qobject_cast<QDialog*>(&page)->accept();
    }, &dialog);
    properties->click();
    dialog.accept();
  });
  ASSERT_TRUE(dialogs.showPrinter(printer));
  EXPECT_TRUE(offered);
  EXPECT_EQ(printer.pdfFile(), pdf);
  EXPECT_EQ(printer.systemPrinter(), "");
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_EQ(printer.Orientation(), vbPRORLandscape);

  // The next showing starts from this choice; Cancel leaves the printer as it was.
  OnDialog([&](QPrintDialog& dialog) {
    auto* copies = dialog.findChild<QSpinBox*>("copies");
    ASSERT_NE(copies, nullptr);
    EXPECT_EQ(copies->value(), 3);
    if (auto* file = dialog.findChild<QLineEdit*>("filename")) {
      EXPECT_EQ(file->text(), pdf);
      file->setText(out.file("other.pdf"));
    }
    copies->setValue(5);
    dialog.reject();
  });
  EXPECT_FALSE(dialogs.showPrinter(printer));
  EXPECT_EQ(printer.pdfFile(), pdf);
  EXPECT_EQ(printer.Copies(), 3);
  EXPECT_FALSE(QFileInfo::exists(pdf));  // a dialog prints nothing itself
}

// The environment variable set for the life of one test, and put back after it.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_)
      qputenv(name_, old_);
    else
      qunsetenv(name_);
  }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

// A user whose home has no Documents folder: the PDF file the dialog first proposes lies in a
// folder that exists, so OK prints it instead of refusing a file that cannot be written.
TEST(QtPrinterDialog, TheProposedPdfFileLiesInAFolderThatExists) {
  test::TempFolder home;
  ScopedEnv homeVar("HOME", home.path().toUtf8());
  ScopedEnv config("XDG_CONFIG_HOME", home.file(".config").toUtf8());
  ASSERT_FALSE(QFileInfo::exists(home.file("Documents")));
  QtDialogs dialogs;
  Printer printer;
  QString proposed;
  QStringList warnings;
  OnDialog([&](QPrintDialog& dialog) {
    auto* printers = dialog.findChild<QComboBox*>("printers");
    ASSERT_NE(printers, nullptr);
    for (int i = 0; i < printers->count(); ++i)
      if (printers->itemText(i).contains("PDF")) printers->setCurrentIndex(i);
    auto* file = dialog.findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    proposed = file->text();
    // The Print button, as a person presses it. A refusal comes as a message box over the
    // dialog, which stays open.
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QPushButton* print = buttons->button(QDialogButtonBox::Ok);
    ASSERT_NE(print, nullptr);
    OnModal([&](QWidget& box) {
      warnings << box.findChild<QLabel*>("qt_msgbox_label")->text();
      qobject_cast<QDialog*>(&box)->accept();
    }, &dialog);
    print->click();
    if (dialog.isVisible()) dialog.reject();
  });
  EXPECT_TRUE(dialogs.showPrinter(printer));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("|").toStdString();
  EXPECT_EQ(proposed, home.file("Velmora print.pdf"));
  EXPECT_EQ(printer.pdfFile(), home.file("Velmora print.pdf"));
  printer.Print("Velmora");
  printer.EndDoc();
  EXPECT_TRUE(QFileInfo::exists(home.file("Velmora print.pdf")));
}

}  // namespace
}  // namespace vm::gui
