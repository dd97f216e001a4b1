// The object-map window as a real window, offscreen: a map drawn with mouse clicks on the grid,
// saved through the File menu and loaded again; Esc pressed on the window while an image runs;
// and pictures for a person to look at (a drawn map, a letter and a converted picture imaged
// through the library's Cooke triplet in three wavelengths).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cmath>

#include "app/app_state.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "gui/form_window.h"
#include "gui/one_file_dialog.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_form_host.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/map_file.h"
#include "imaging/object_map_grid.h"
#include "imaging/pcx_reader.h"
#include "optics/trace_rx.h"
#include "platform/db/sync_counter.h"
#include "imaging/file_bytes.h"
#include "platform/canvas.h"
#include "support/main_window.h"
#include "support/modal_steps.h"
#include "support/pcx_file.h"
#include "support/temp_folder.h"

namespace vm {
namespace {

using imaging::FrmObjectMap;
using imaging::ObjectMap;

class ObjectMapRealWindow : public ::testing::Test {
 protected:
  ObjectMapRealWindow() {
    w.showStored("Cooke Triplet f/4 50mm");
    optics::TraceRx(w.state, RayCode::Paraxial, RayCode::ChiefBlue);
    app::RunSQL(w.state, "UPDATE [Program Defaults] SET GrayScaleLevels = 2, ExtendedRays = 15, FormSize = 'Large'");
    map.show();
    const QSize extent = window.controlsExtent();
    window.resize(extent.width() + 8, extent.height() + window.menuBar()->sizeHint().height() + 8);
    window.show();
    QApplication::processEvents();
    grid = qobject_cast<QTableView*>(window.widgetFor(&map.FlexObjectMap));
  }

  QString image(const QString& name) const { return w.folder.path() + "/Images/" + name; }
  // A left click of the mouse in the middle of cell (row, col).
  void clickCell(int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
  }
  QRgb cellPixel(int row, int col) {
    const QImage shot = grid->viewport()->grab().toImage();
    return shot.pixel(grid->visualRect(grid->model()->index(row, col)).center()) & 0xFFFFFF;
  }
  void menu(forms::MenuItem& item) {
    QAction* a = window.actionFor(&item);
    ASSERT_NE(a, nullptr) << item.name().toStdString();
    ASSERT_TRUE(a->isEnabled()) << item.name().toStdString();
    a->trigger();
    QApplication::processEvents();
  }
  void shoot(const char* file) {
    QApplication::processEvents();
    EXPECT_TRUE(window.grab().toImage().save(test::outputDir() + "/" + file));
  }
  QString status() const { return qobject_cast<QLabel*>(window.widgetFor(&map.StatusBar1))->text(); }
  int litPixels() const {
    const QImage& img = map.picture().image();
    int lit = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) lit += (img.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
  }

  test::MainWindow w;
  FrmObjectMap map{w.state};
  gui::ErrorBarrier barrier{w.dialogs};
  gui::FormWindow window{map, barrier};
  QTableView* grid = nullptr;
};

// A plus sign drawn with the mouse: the cells it covers.
const std::vector<std::pair<int, int>> kPlus = [] {
  std::vector<std::pair<int, int>> cells;
  for (int k = 10; k <= 30; ++k) {
    cells.push_back({20, k});
    if (k != 20) cells.push_back({k, 20});
  }
  return cells;
}();

TEST_F(ObjectMapRealWindow, AMapDrawnWithTheMouseIsSavedAndLoadedAgain) {
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(window.windowTitle(), "Object Map");
  EXPECT_TRUE(grid->isVisible());
  for (auto [r, c] : kPlus) clickCell(r, c);
  clickCell(0, 0);
  clickCell(0, 0);  // white, then black again
  EXPECT_EQ(map.FlexObjectMap.textMatrix(20, 10), "255");
  EXPECT_EQ(map.FlexObjectMap.textMatrix(0, 0), "0");
  EXPECT_EQ(cellPixel(20, 10), 0xFFFFFFu);
  EXPECT_EQ(cellPixel(10, 10), 0x000000u);
  EXPECT_TRUE(window.actionFor(&map.mFileSave)->isEnabled());
  shoot("object_map_drawn.png");

  w.dialogs.queueSaveFile(image("plus"));
  menu(map.mFileSave);
  const imaging::MapRead saved = imaging::LoadMapFile(image("plus.dat"));
  ASSERT_TRUE(saved) << saved.message.toStdString();
  ObjectMap expected(41, 41);
  for (auto [r, c] : kPlus) expected.at(r, c) = 255;
  EXPECT_EQ(*saved.map, expected);
  EXPECT_EQ(window.windowTitle(), "Object Map " + image("plus.dat"));

  menu(map.mFileNew);
  EXPECT_EQ(cellPixel(20, 10), 0x000000u);
  menu(map.mFileOpenShowObject);
  w.dialogs.queueOpenFile(image("plus.dat"));
  menu(map.mFileOpenObjectDAT);
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  // The map was loaded into the grid and imaged: the image view is shown.
  EXPECT_EQ(window.windowTitle(), "Image Plane " + image("plus.dat"));
  EXPECT_FALSE(grid->isVisible());
  EXPECT_EQ(status(), "Parax, one pix = .98 deg");
  // A sharp lens: every map pixel's rays fall on about one pixel of the picture.
  EXPECT_GE(litPixels(), static_cast<int>(kPlus.size()));
  shoot("object_map_plus_image.png");
  menu(map.mView);
  menu(map.mViewObject);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(cellPixel(20, 10), 0xFFFFFFu);
  EXPECT_EQ(cellPixel(30, 20), 0xFFFFFFu);
  EXPECT_EQ(cellPixel(29, 21), 0x000000u);
}

// File > Save to a disk with no space left, over a map saved before: the message names the file
// and the cause, the old map is kept to the byte with no scratch file beside it, and the map
// stays unsaved; with space again it is saved.
TEST_F(ObjectMapRealWindow, ASaveThatFindsNoSpaceSaysSoAndKeepsTheOldMap) {
  ObjectMap old(41, 41);
  old.at(1, 1) = 255;
  ASSERT_TRUE(imaging::SaveMapFile(image("plus.dat"), old).written());
  const QByteArray before = test::fileBytes(image("plus.dat"));
  const QStringList filesBefore = QDir(image("")).entryList(QDir::Files);
  for (auto [r, c] : kPlus) clickCell(r, c);
  {
    db::SyncCounter disk;
    disk.diskFull(true);
    w.dialogs.queueSaveFile(image("plus"));
    menu(map.mFileSave);
  }
  EXPECT_EQ(w.dialogs.messages(),
            QStringList{"The object map file \r\n\r\n" + image("plus.dat") +
                        "\r\n\r\ncannot be written: No space is left on the disk."});
  EXPECT_EQ(test::fileBytes(image("plus.dat")), before);
  EXPECT_EQ(QDir(image("")).entryList(QDir::Files), filesBefore);
  EXPECT_TRUE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(window.windowTitle(), "Object Map");

  w.dialogs.clear();
  w.dialogs.queueSaveFile(image("plus"));
  menu(map.mFileSave);
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  const imaging::MapRead saved = imaging::LoadMapFile(image("plus.dat"));
  ASSERT_TRUE(saved) << saved.message.toStdString();
  EXPECT_EQ(saved.map->at(20, 10), 255);
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
}

// Saved under the name of the window's own scratch file (listed in the Images folder as
// temp.dat once the map was imaged): the file saved is kept, not removed as the scratch file
// right after it was written.
TEST_F(ObjectMapRealWindow, AMapSavedUnderTheScratchFilesNameIsKept) {
  ASSERT_NE(grid, nullptr);
  for (auto [r, c] : kPlus) clickCell(r, c);
  menu(map.mView);
  menu(map.mViewImage);
  ASSERT_TRUE(QFile::exists(image("temp.dat")));
  // Exit offers to save it.
  w.dialogs.queueMsgBox(vbYes);
  w.dialogs.queueSaveFile(image("temp"));
  menu(map.mFile);
  menu(map.mFileExit);
  EXPECT_EQ(w.dialogs.messages(), QStringList{imaging::kSaveCurrentObject});
  EXPECT_EQ(w.dialogs.pendingAnswers(), 0);
  const imaging::MapRead saved = imaging::LoadMapFile(image("temp.dat"));
  ASSERT_TRUE(saved) << saved.message.toStdString();
  ObjectMap expected(41, 41);
  for (auto [r, c] : kPlus) expected.at(r, c) = 255;
  EXPECT_EQ(*saved.map, expected);
}

// File > Save with the real save dialog: the name `a "b" c.dat`, which the dialog reads as the
// list ("b") and once saved as Images/b.dat, is refused in the dialog; the map goes to the file
// named next.
TEST_F(ObjectMapRealWindow, AQuotedNameTypedForSaveIsRefusedAndTheMapGoesWhereItIsNamed) {
  clickCell(20, 20);
  gui::QtDialogs real(&window);
  w.state.dialogs = &real;
  QString refusal;
  {
    test::ModalSteps steps(
        {test::TypeFileName(R"(a "b" c.dat)"), test::ReadMessage(&refusal), test::TypeFileName("a 'b' c.dat")});
    menu(map.mFileSave);
  }
  w.state.dialogs = &w.dialogs;
  EXPECT_EQ(refusal, gui::kMsgQuoteInFileName);
  EXPECT_FALSE(QFileInfo::exists(image("b.dat")));
  const imaging::MapRead saved = imaging::LoadMapFile(image("a 'b' c.dat"));
  ASSERT_TRUE(saved) << saved.message.toStdString();
  EXPECT_EQ(saved.map->at(20, 20), 255);
  EXPECT_EQ(window.windowTitle(), "Object Map " + image("a 'b' c.dat"));
}

TEST_F(ObjectMapRealWindow, EscOnTheWindowStopsARunningImageAndTheNextRunGoesToItsEnd) {
  ObjectMap white(41, 41);
  std::fill(white.levels.begin(), white.levels.end(), 255);
  ASSERT_TRUE(imaging::SaveMapFile(image("white.dat"), white).written());
  map.imagingThreads = 1;
  map.progressEvery = {};
  // The key waits in the queue; the run's first round of events delivers it to the window.
  QApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27))));
  w.dialogs.queueOpenFile(image("white.dat"));
  menu(map.mFileOpenObjectDAT);
  const int partial = litPixels();
  EXPECT_FALSE(map.busy());
  EXPECT_EQ(status(), "Parax, one pix = .98 deg");
  EXPECT_TRUE(window.actionFor(&map.mView)->isEnabled());

  menu(map.mView);
  menu(map.mViewImage);
  EXPECT_GT(litPixels(), partial);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
}

// A map file written by hand whose third line stops after ten fields: the fields it lacks read
// as black, the map is loaded into the grid and imaged, and nothing is refused.
TEST_F(ObjectMapRealWindow, AMapLineShorterThanTheOthersReadsItsMissingFieldsAsBlack) {
  QByteArray text;
  for (int r = 0; r < 41; ++r) text += QByteArray("255 ").repeated(r == 2 ? 10 : 41) + "\r\n";
  QFile f(image("short-line.dat"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
  f.close();
  menu(map.mFileOpenShowObject);
  w.dialogs.queueOpenFile(image("short-line.dat"));
  menu(map.mFileOpenObjectDAT);
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  EXPECT_EQ(window.windowTitle(), "Image Plane " + image("short-line.dat"));
  EXPECT_EQ(status(), "Parax, one pix = .98 deg");
  EXPECT_GT(litPixels(), 0);
  menu(map.mView);
  menu(map.mViewObject);
  ASSERT_TRUE(grid->isVisible());
  EXPECT_EQ(cellPixel(2, 9), 0xFFFFFFu);
  EXPECT_EQ(cellPixel(2, 10), 0x000000u);
  EXPECT_EQ(cellPixel(2, 40), 0x000000u);
  EXPECT_EQ(cellPixel(3, 40), 0xFFFFFFu);
  EXPECT_EQ(map.FlexObjectMap.textMatrix(2, 10), "0");
}

// Pictures whose header rules them out get the window's three-line note alone; a picture that
// is not square gets the reader's message on its size first.
TEST_F(ObjectMapRealWindow, APictureOfAnotherKindGetsTheFormatNoteAlone) {
  struct Case {
    const char* name;
    int offset, value;  // the header byte changed
    bool readerSpeaks;
  };
  const Case cases[] = {
      {"version 3", 1, 3, false},
      {"24-bit, three planes", 65, 3, false},
      {"1 bit per pixel", 3, 1, false},
      {"not square", 10, 20, true},  // Ymax: 41 wide, 21 high
  };
  ObjectMap greys(41, 41);
  greys.at(20, 20) = 255;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray pcx = test::GreyPcx(greys);
    pcx[c.offset] = char(c.value);
    const QString path = image(QString("%1.pcx").arg(c.offset));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pcx);
    f.close();
    w.dialogs.clear();
    w.dialogs.queueOpenFile(path);
    menu(map.mFileOpenObjectPCX);
    QStringList expected{imaging::kPcxNotSupportedMessage};
    if (c.readerSpeaks)
      expected.prepend("The .pcx file \r\n\r\n" + path +
                       "\r\n\r\nis not square.  Dimensions are 41 x 21 (width x height) pixels.\r\n"
                       "Edit the image file so that it is exactly square and try again.");
    EXPECT_EQ(w.dialogs.messages(), expected);
    EXPECT_FALSE(QFile::exists(image(QString("%1.dat").arg(c.offset))));
    EXPECT_TRUE(window.actionFor(&map.mFileOpenObjectPCX)->isEnabled());
  }
}

// Pictures for a person: the letter map and a 256 x 256 picture of bars and rings through the
// triplet in red, design and blue light (lateral colour shows as coloured fringes at the edge).
TEST_F(ObjectMapRealWindow, ALetterAndAConvertedPictureThroughTheTripletInThreeWavelengths) {
  menu(map.mViewOptionsIncludeFC);
  menu(map.mViewOptionsNumberOfRays30);
  w.dialogs.queueOpenFile(image("LetterF.dat"));
  menu(map.mFileOpenObjectDAT);
  EXPECT_EQ(status(), "Parax, one pix = .98 deg");
  shoot("object_map_letter_f_triplet_rgb.png");

  ObjectMap picture(256, 256);
  for (int r = 0; r < 256; ++r) {
    for (int c = 0; c < 256; ++c) {
      const double x = c - 127.5, y = r - 127.5, radius = std::hypot(x, y);
      bool lit = std::fmod(radius, 24) < 6 && radius < 120;                   // rings
      if (r >= 20 && r < 60) lit = lit || (c >= 100 && c < 160 && (c / 6) % 2);  // bars at the top
      picture.at(r, c) = lit ? 255 : 0;
    }
  }
  test::TempFolder pictures;
  const QString pcx = pictures.file("Rings.pcx");
  QFile f(pcx);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(test::GreyPcx(picture));
  f.close();
  menu(map.mFileOpenShowObject);
  w.dialogs.queueOpenFile(pcx);
  menu(map.mFileOpenObjectPCX);
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  EXPECT_TRUE(QFile::exists(pictures.file("Rings.dat")));
  // 40 degrees over 256 lines: 0.156 degrees a pixel.
  EXPECT_EQ(status(), "Parax, one pix = .16 deg");
  EXPECT_GT(litPixels(), 1000);
  shoot("object_map_pcx_triplet_rgb.png");
  menu(map.mView);
  menu(map.mViewObject);
  shoot("object_map_pcx_grid.png");
}

// The window as the program opens it: made before the form's load, which scales the map and
// the status bars below it to the screen. Every control shows whole, with nothing to scroll.
// Sets the menu bars' font as a window shows, as a desktop's theme gives menus their font.
class MenuFontAsShown : public QObject {
 public:
  MenuFontAsShown(const QFont& font, QObject* parent) : QObject(parent), font_(font) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Show) QApplication::setFont(font_, "QMenuBar");
    return false;
  }

 private:
  QFont font_;
};

// With a desktop whose menu font is larger than the one the window is sized with before it
// shows, the menu bar grows as the window shows and pushes the controls down: the window
// grows with it.
TEST(ObjectMapWindowSize, HoldsEveryControlTheLoadScaled) {
  const struct {
    const char* formSize;
    bool largeMenuFont;
  } cases[] = {{"Auto", false}, {"Medium", false}, {"Large", false}, {"Small", false},
               {"Auto", true},  {"Medium", true},  {"Large", true},  {"Small", true}};
  const QFont menuFont = QApplication::font("QMenuBar");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formSize);
    SCOPED_TRACE(c.largeMenuFont ? "a large menu font" : "the plain menu font");
    struct RestoreMenuFont {
      QFont font;
      ~RestoreMenuFont() { QApplication::setFont(font, "QMenuBar"); }
    } restore{menuFont};
    test::MainWindow w;
    app::RunSQL(w.state, QStringLiteral("UPDATE [Program Defaults] SET FormSize = '%1'").arg(c.formSize));
    FrmObjectMap map{w.state};
    gui::ErrorBarrier barrier{w.dialogs};
    gui::FormWindow window{map, barrier};
    if (c.largeMenuFont) {
      QFont large = menuFont;
      large.setPixelSize(30);
      window.installEventFilter(new MenuFontAsShown(large, &window));
    }
    map.show();
    QApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    const QRect shown = scroll->viewport()->rect();
    for (forms::StatusBar* bar : {&map.StatusBar1, &map.StatusBar2}) {
      SCOPED_TRACE(bar->name().toStdString());
      QWidget* widget = window.widgetFor(bar);
      ASSERT_NE(widget, nullptr);
      const QRect at(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
      EXPECT_TRUE(shown.contains(at)) << at.bottom() << " below " << shown.bottom();
    }
    const QSize extent = window.controlsExtent();
    EXPECT_GE(shown.width(), extent.width());
    EXPECT_GE(shown.height(), extent.height());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    map.hide();
  }
}

}  // namespace
}  // namespace vm

namespace vm {
namespace {

// What a window manager is told of a window's title bar: its close button alone, no minimise
// or maximise button (the flags become the window's Motif hints).
void ExpectCloseButtonOnly(const QWidget* window) {
  const Qt::WindowFlags f = window->windowFlags();
  EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint)) << std::hex << f.toInt();
  EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint)) << std::hex << f.toInt();
  EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint)) << std::hex << f.toInt();
  EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint)) << std::hex << f.toInt();
  EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint)) << std::hex << f.toInt();
}

// Trace > Extended Objects shows the window as the program does, modally over the main window;
// a message it gives is the program's message box.
TEST(ObjectMapTitleBar, TheWindowAndItsMessagesHaveNoMinimiseOrMaximiseButton) {
  test::MainWindow w;
  gui::ErrorBarrier barrier{w.dialogs};
  gui::QtFormHost host{barrier};
  FrmObjectMap map{w.state};
  bool looked = false;
  {
    test::ModalSteps steps({[&](QWidget* modal) {
      auto* window = qobject_cast<gui::FormWindow*>(modal);
      if (!window || !window->isVisible()) return false;
      EXPECT_EQ(window->windowTitle(), map.caption());
      ExpectCloseButtonOnly(window);
      looked = true;
      map.hide();
      return true;
    }});
    host.showModal(map, &w.form);
  }
  EXPECT_TRUE(looked);

  gui::QtDialogs real;
  QString text;
  bool boxLooked = false;
  {
    test::ModalSteps steps({[&](QWidget* modal) {
      if (!qobject_cast<QMessageBox*>(modal) || !modal->isVisible()) return false;
      ExpectCloseButtonOnly(modal);
      boxLooked = true;
      return test::ReadMessage(&text)(modal);
    }});
    real.msgBox("Error reading the map file.", vbOKOnly, "Image Plane");
  }
  EXPECT_TRUE(boxLooked);
  EXPECT_EQ(text, "Error reading the map file.");
}

}  // namespace
}  // namespace vm
