#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "gui/one_file_dialog.h"
#include "gui/qt_dialogs.h"
#include "support/modal_steps.h"
#include "support/temp_folder.h"

namespace vm::gui {
namespace {

TEST(QtFileFilter, VbPairsBecomeQtFilters) {
  struct Row { const char* vb; const char* qt; };
  for (Row r : {Row{"Lens files (*.lgf)|*.lgf", "Lens files (*.lgf)"},
                Row{"Lens files|*.lgf|All files (*.*)|*.*", "Lens files (*.lgf);;All files (*)"},
                Row{"Zemax (*.zmx)|*.zmx;*.ZMX", "Zemax (*.zmx) (*.zmx *.ZMX)"},
                Row{"Text (*.txt)|*.txt|", "Text (*.txt)"},
                Row{"Images (*.pcx)", "Images (*.pcx)"},
                Row{"", ""}}) {
    SCOPED_TRACE(r.vb);
    EXPECT_EQ(qtFileFilter(r.vb), QString(r.qt));
  }
}

TEST(QtMessageBox, ButtonsIconAndDefaultFollowTheVbFlags) {
  struct Row { int flags; std::vector<int> answers; int defaultAnswer; QMessageBox::Icon icon; int escape; };
  for (const Row& r : {Row{vbOKOnly, {vbOK}, vbOK, QMessageBox::NoIcon, vbOK},
                       Row{vbYesNo | vbQuestion, {vbYes, vbNo}, vbYes, QMessageBox::Question, 0},
                       Row{vbYesNoCancel | vbExclamation | vbDefaultButton2, {vbYes, vbNo, vbCancel}, vbNo,
                           QMessageBox::Warning, vbCancel},
                       Row{vbOKCancel | vbCritical, {vbOK, vbCancel}, vbOK, QMessageBox::Critical, vbCancel},
                       Row{vbRetryCancel | vbInformation | vbDefaultButton2, {vbRetry, vbCancel}, vbCancel,
                           QMessageBox::Information, vbCancel},
                       Row{vbAbortRetryIgnore | vbDefaultButton3, {vbAbort, vbRetry, vbIgnore}, vbIgnore,
                           QMessageBox::NoIcon, 0}}) {
    SCOPED_TRACE(r.flags);
    std::unique_ptr<QMessageBox> box(makeMessageBox("Save changes to currently displayed Rx?", r.flags, "", nullptr));
    EXPECT_EQ(box->windowTitle(), "Velmora");
    EXPECT_EQ(box->text(), "Save changes to currently displayed Rx?");
    EXPECT_EQ(box->icon(), r.icon);
    std::vector<int> answers;
    for (QAbstractButton* b : box->buttons()) answers.push_back(b->property("vbResult").toInt());
    std::sort(answers.begin(), answers.end());
    std::vector<int> expected = r.answers;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(answers, expected);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->property("vbResult").toInt(), r.defaultAnswer);
    EXPECT_EQ(box->escapeButton() ? box->escapeButton()->property("vbResult").toInt() : 0, r.escape);
  }
}

TEST(QtMessageBox, CarriageReturnLineFeedsBecomePlainLineBreaks) {
  std::unique_ptr<QMessageBox> box(makeMessageBox("Glass Catalog index data\r\n\r\nSelect a different wavelength.", vbOKOnly, "", nullptr));
  EXPECT_EQ(box->text(), "Glass Catalog index data\n\nSelect a different wavelength.");
}

TEST(QtMessageBox, ClickedButtonIsTheAnswer) {
  QtDialogs dialogs;
  QTimer::singleShot(0, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons())
      if (b->property("vbResult").toInt() == vbNo) b->click();
  });
  EXPECT_EQ(dialogs.msgBox("Delete?", vbYesNo, "Velmora Hint #3"), vbNo);
}

// A button's key answers at once, not after the 100 ms Qt shows a button pressed by its key:
// the box is closed with the answer as soon as the key has been handled, before any timer runs.
TEST(QtMessageBox, AButtonsKeyAnswersAtOnce) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int answer;
  } cases[] = {{Qt::Key_N, Qt::NoModifier, vbNo}, {Qt::Key_Y, Qt::NoModifier, vbYes},
               {Qt::Key_N, Qt::AltModifier, vbNo}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    QtDialogs dialogs;
    bool closedAtOnce = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      QApplication::setActiveWindow(box);  // Alt+letter goes through the window's shortcuts
      QTest::keyClick(box, c.key, c.modifiers);
      closedAtOnce = !box->isVisible();
      if (!closedAtOnce) QTimer::singleShot(500, [box] { box->close(); });
    });
    EXPECT_EQ(dialogs.msgBox("Maintain constant element curvature for this plot?", vbYesNoCancel), c.answer);
    EXPECT_TRUE(closedAtOnce);
  }
}

// The save dialog of File > Export: it opens on the filter offered and the proposed name, reports
// the filter chosen, and takes an existing file without asking to replace it.
TEST(QtFileDialog, SaveWithFiltersReportsTheChosenFilter) {
  test::TempFolder dir;
  {
    QFile existing(dir.file("Lenses.lgf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  }
  QtDialogs dialogs;
  QString offeredFilter, offeredName;
  bool confirmsOverwrite = true;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    offeredFilter = dialog->selectedNameFilter();
    confirmsOverwrite = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    offeredName = edit->text();
    dialog->selectNameFilter("Velmora Lens & Glass Data Files (*.lgf)");
    edit->setText("Lenses.lgf");
    QMetaObject::invokeMethod(dialog, "accept");
  });
  // A dialog that would not close (a question about replacing the file) ends the test.
  QTimer::singleShot(5000, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  int filterIndex = 2;
  const QString chosen = dialogs.saveFileFiltered(
      "Export",
      "Velmora Rx Text Files (*.txt)|*.txt|Velmora Lens Export Files (*.lxf)|*.lxf|Velmora Lens & Glass Data Files "
      "(*.lgf)|*.lgf",
      dir.path(), "Cooke Triplet f^4 50mm", filterIndex);
  EXPECT_EQ(offeredFilter, "Velmora Lens Export Files (*.lxf)");
  EXPECT_EQ(offeredName, "Cooke Triplet f^4 50mm");
  EXPECT_FALSE(confirmsOverwrite);
  EXPECT_EQ(chosen, dir.file("Lenses.lgf"));
  EXPECT_EQ(filterIndex, 3);
}

// A typed name with double quotes, which Qt's dialog reads as a list of names (`a "b.dat" c`
// would give b.dat, a file that exists, so that even the open dialog takes it), is refused with a message and the dialog stays open; the name typed next,
// with an apostrophe, blanks and a semicolon, is the file given back. The same for the three
// file dialogs of the program.
TEST(QtFileDialog, ANameWithDoubleQuotesIsRefusedAndTheDialogStaysOpen) {
  test::TempFolder dir;
  for (const char* existing : {"b.dat", "it's q x; drop.dat"}) {
    QFile f(dir.file(existing));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  struct Case {
    const char* what;
    std::function<QString(QtDialogs&)> choose;
    QString mended;  // the name typed after the refusal: a file to open, a new one to write
  } cases[] = {
      {"open", [&](QtDialogs& d) { return d.openFile("Open", "Map files (*.dat)|*.dat", dir.path()); },
       "it's q x; drop.dat"},
      {"save", [&](QtDialogs& d) { return d.saveFile("Save As", "Map files (*.dat)|*.dat", dir.path()); },
       "it's q x; new.dat"},
      {"save with filters",
       [&](QtDialogs& d) {
         int filterIndex = 1;
         return d.saveFileFiltered("Export", "Map files (*.dat)|*.dat|Text (*.txt)|*.txt", dir.path(), "proposal",
                                   filterIndex);
       },
       "it's q x; new.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QtDialogs dialogs;
    QString refusal;
    QString chosen;
    {
      test::ModalSteps steps({test::TypeFileName(R"(it's "b.dat" x; drop.dat)"), test::ReadMessage(&refusal),
                              test::TypeFileName(c.mended)});
      chosen = c.choose(dialogs);
    }
    EXPECT_EQ(refusal, kMsgQuoteInFileName);
    EXPECT_EQ(chosen, dir.file(c.mended));
  }
}

// A box that closes gives the activation back to the window its parent belongs to, also when no
// window was active as it opened (as under X without a window manager, which leaves the focus
// on the root window when a modal box closes).
TEST(QtMessageBox, TheWindowIsActiveAgainWhenTheBoxCloses) {
  QWidget window;
  window.resize(200, 100);
  window.show();
  QApplication::processEvents();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QtDialogs dialogs(&window);
  for (int box = 0; box < 2; ++box) {
    QTimer::singleShot(0, [] {
      auto* open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(open, nullptr);
      open->accept();
    });
    dialogs.msgBox("Select a Surface Type: S,F,I,E,P,H,G", vbOKOnly);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window) << box;
  }
}

// The label of an input box shows a "&" of the prompt (it would otherwise mark a shortcut).
TEST(QtInputBox, ThePromptIsShownAsWritten) {
  QtDialogs dialogs;
  QString shown;
  QTimer::singleShot(0, [&shown] {
    auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    const auto labels = box->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    shown = labels[0]->text();
    box->findChild<QLineEdit*>()->setText("4");
    box->accept();
  });
  EXPECT_EQ(dialogs.inputBox("Zones >\r\n\r\nThen select 'Trace > Axial & Oblique'.", "Ray Fan Drawing", "10"), "4");
  EXPECT_EQ(shown, "Zones >\n\nThen select 'Trace > Axial && Oblique'.");
}

// A window manager draws the title in a bold font of about the desktop's size between the
// window's icon and its buttons (openbox: icon, then iconify, maximise and close, some 20 pixels
// each with the frame): an input box narrower than that cuts its title ("Resca… ength"). The
// bar offers the close button alone, as a message box's.
TEST(QtInputBox, TheTitleShowsWholeWithTheCloseButtonAlone) {
  QtDialogs dialogs;
  for (const QString& title : {QStringLiteral("Rescale Focal Length"), QStringLiteral("Rescale Diameter")}) {
    SCOPED_TRACE(title.toStdString());
    int width = 0;
    Qt::WindowFlags flags;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      width = box->width();
      flags = box->windowFlags();
      box->reject();
    });
    EXPECT_EQ(dialogs.inputBox("Enter New Focal Length.", title, "50.001"), "");
    QFont bold = QApplication::font();
    bold.setBold(true);
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(title) + 4 * 24);
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  }
  std::unique_ptr<QMessageBox> box(makeMessageBox("Delete?", vbYesNo, "Delete Current Rx", nullptr));
  EXPECT_TRUE(box->windowFlags().testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace
}  // namespace vm::gui
