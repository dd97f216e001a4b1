// The object-map window as a model: drawing on the grid, its map files and pictures, Save and Save
// As with the exact files they write, the views and their scale labels, the options stored in
// [Program Defaults], the dialog scaling, the entry point of Trace > Extended Objects, and the
// imaging run with its cancel, its deferred close and its guard against running twice.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app/app_state.h"
#include "app/main_form.h"
#include "app/main_window_form.h"
#include "app/program_db.h"
#include "file_bytes.h"
#include "imaging/frm_object_map.h"
#include "imaging/imaging_state.h"
#include "imaging/map_file.h"
#include "imaging/object_map_grid.h"
#include "imaging/object_map_options.h"
#include "imaging/pcx_reader.h"
#include "optics/trace_rx.h"
#include "optics/trace_state.h"
#include "platform/canvas.h"
#include "support/main_window.h"
#include "support/pcx_file.h"
#include "support/read_outs.h"
#include "support/temp_folder.h"

namespace vm::imaging {
namespace {

// One saved row with every level 0: 41 fields, each the level padded to four characters, then CR
// LF. That makes 41 × 4 + 2 = 166 bytes, the figure the full-save check uses.
const QString kBlankRow = QString("0   ").repeated(41) + "\r\n";

// The window's events during a long step: the test decides what happens in them.
class EventHook : public PauseClock {
 public:
  std::function<void()> onEvents;
  int rounds = 0;
  // Reported time is rounds × 0.01, so it moves only when events are processed.
  double now() override { return rounds * 0.01; }
  void processEvents() override {
    ++rounds;
    if (onEvents) onEvents();
  }
};

class ObjectMapWindow : public ::testing::Test {
 protected:
  // The clock is set before any window opens, so every window built by open() uses the hook.
  ObjectMapWindow() { w.state.app.clock = &events; }

  FrmObjectMap& open() {
    // Assigning a new window destroys the earlier one. Tests that call open() twice therefore see
    // the options the first window stored.
    window = std::make_unique<FrmObjectMap>(w.state);
    window->show();
    return *window;
  }
  QString images() const { return w.folder.path() + "/Images"; }
  QString image(const QString& name) const { return images() + "/" + name; }
  void click(int row, int col, int times = 1) {
    // A click the grid refuses (userClick returns false), as on a disabled grid, fails the test at
    // once.
    for (int i = 0; i < times; ++i) ASSERT_TRUE(window->FlexObjectMap.userClick(row, col));
  }
  Value stored(const char* field) {
    // Reads one column of [Program Defaults] directly, to see what the window stored.
    return w.state.app.ProgramDb->scalar(QStringLiteral("SELECT [%1] FROM [Program Defaults]").arg(field));
  }
  void setDefault(const char* field, const Value& v) {
    // Writes the value as a bound parameter. The window reads these defaults when it opens or when
    // it asks, so this is called before either happens.
    app::RunSQL(w.state, QStringLiteral("UPDATE [Program Defaults] SET [%1] = ?").arg(field), {v});
  }
  // The map as the window's File > Save writes it: each row of the grid, CR LF after each.
  static QByteArray rowsText(const QStringList& rows) {
    QByteArray out;
    // The rows already end in CR LF. Latin-1 bytes are compared with the file's bytes.
    for (const QString& r : rows) out += r.toLatin1();
    return out;
  }
  // Fails at once if the map file could not be written, so a later check does not fail for the
  // wrong reason.
  void writeMap(const QString& path, const ObjectMap& map) { ASSERT_TRUE(SaveMapFile(path, map).written()); }

  test::MainWindow w;
  EventHook events;
  std::unique_ptr<FrmObjectMap> window;
};

// The map opens centred on the main window, wherever the window stands.
TEST_F(ObjectMapWindow, OpensCentredOnTheMainWindow) {
  // The main window is placed at (1500, 900), 24000 by 15000 twips, so its centre is at (13500,
  // 8400). The map window's centre must fall there.
  app::WindowOf(w.form).move(1500, 900, 24000, 15000);
  FrmObjectMap& f = open();
  ASSERT_LT(f.width(), 24000);
  ASSERT_LT(f.height(), 15000);
  EXPECT_FLOAT_EQ(f.left() + f.width() / 2, 1500 + 12000);
  EXPECT_FLOAT_EQ(f.top() + f.height() / 2, 900 + 7500);
}

// ---- the grid -----------------------------------------------------------------------------

TEST_F(ObjectMapWindow, TwoGreyLevelsToggleACellAndMarkTheMapEdited) {
  // The two-level option comes from the stored default, which the window reads when it opens.
  setDefault("GrayScaleLevels", Value(2.0));
  FrmObjectMap& f = open();
  EXPECT_TRUE(f.mViewOptionsGrayscale2.checked());
  EXPECT_FALSE(f.mViewOptionsGrayscale7.checked());
  // Save starts disabled because nothing has been edited yet.
  EXPECT_FALSE(f.mFileSave.enabled());
  click(3, 4);
  EXPECT_EQ(f.FlexObjectMap.textMatrix(3, 4), "255");
  EXPECT_EQ(f.FlexObjectMap.cellBackColorAt(3, 4), RGB(255, 255, 255));
  click(3, 4);
  EXPECT_EQ(f.FlexObjectMap.textMatrix(3, 4), "0");
  EXPECT_EQ(f.FlexObjectMap.cellForeColorAt(3, 4), RGB(0, 0, 0));
  // A click on row 1 after one on row 3 leaves LastMapRow at 3, the greatest row index edited so
  // far.
  click(1, 0);
  EXPECT_TRUE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(w.state.imaging.LastMapRow, 3);  // the lowest row edited, not the last one
  EXPECT_TRUE(f.mFileSave.enabled());
  EXPECT_FALSE(f.mFileSaveAs.enabled());  // nothing saved yet to save under another name
  // faIndex numbers cells row by row, 41 to a row, so row 3, column 4 is 3 × 41 + 4 = 127.
  EXPECT_EQ(f.faIndex(3, 4), 3 * 41 + 4);
}

TEST_F(ObjectMapWindow, SevenGreyLevelsFromTheSettingsCycleBackToTheStart) {
  setDefault("GrayScaleLevels", Value(7.0));
  FrmObjectMap& f = open();
  EXPECT_TRUE(f.mViewOptionsGrayscale7.checked());
  EXPECT_FALSE(f.mViewOptionsGrayscale2.checked());
  QStringList seen;
  for (int i = 0; i < 7; ++i) {
    click(40, 40);
    seen << f.FlexObjectMap.textMatrix(40, 40);
  }
  EXPECT_EQ(seen, (QStringList{"255", "192", "160", "128", "96", "64", "0"}));
  // After seven clicks the cell is back at 0 and coloured black.
  EXPECT_EQ(f.FlexObjectMap.cellBackColorAt(40, 40), RGB(0, 0, 0));
}

// ---- Save, Save As ------------------------------------------------------------------------

// The caption names the map's file; a folder named like the image view does not make the window
// take the object view for the image view, whose labels it would then keep.
TEST_F(ObjectMapWindow, AMapInAFolderNamedImagePlaneStillGetsTheImageViewsLabels) {
  FrmObjectMap& f = open();
  // Inches are set so the unit label written by the Image toggle can be checked.
  w.form.TextUnits.setText("in");
  const QString folder = images() + "/Image Plane tests";
  ASSERT_TRUE(QDir().mkpath(folder));
  click(0, 0);
  w.dialogs.queueSaveFile(folder + "/star.dat");
  ASSERT_TRUE(f.mFileSave.choose());
  ASSERT_EQ(f.caption(), "Object Map " + folder + "/star.dat");
  // A marker text. If the toggle left the labels alone, this would still read "keep".
  f.Text1[0].setText("keep");
  test::ShowReadOut(w.state, ReadOut::ImageHeight, "12");
  f.Toggle("Image");
  EXPECT_EQ(f.Text1[0].text(), "40");
  EXPECT_EQ(f.Text1[1].text(), "-  40");
  EXPECT_EQ(f.Text1[4].text(), "in");
  EXPECT_EQ(f.caption(), "Image Plane " + folder + "/star.dat");
}

TEST_F(ObjectMapWindow, SaveWritesTheEditedRowsAndBlankRowsBelowThemUnderTheChosenName) {
  setDefault("GrayScaleLevels", Value(2.0));
  FrmObjectMap& f = open();
  // With two levels each first click sets 255, so row 0 reads 255, 0, 255 and then 38 zeros.
  click(0, 0);
  click(0, 2);
  w.dialogs.queueSaveFile(image("star"));  // no extension: .dat is added
  ASSERT_TRUE(f.mFileSave.choose());

  const QString path = image("star.dat");
  QStringList rows{"255 0   255 " + QString("0   ").repeated(38) + "\r\n"};
  for (int r = 1; r < 41; ++r) rows << kBlankRow;
  EXPECT_EQ(test::fileBytes(path), rowsText(rows));
  const auto saves = w.dialogs.calls(ScriptedDialogs::Kind::SaveFile);
  ASSERT_EQ(saves.size(), 1u);
  // The filter pairs a description with a pattern, all separated by "|" with a trailing "|".
  EXPECT_EQ(saves[0].filter, "Extended Object Data Files (*.dat)|*.dat|All Files (*.*)|*.*|");
  EXPECT_EQ(saves[0].dir, images());
  EXPECT_EQ(w.state.imaging.ObjectFile, path);
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(f.caption(), "Object Map " + path);
  EXPECT_TRUE(f.mFileSaveAs.enabled());
  EXPECT_EQ(f.StatusBar1.simpleText(), "");
  EXPECT_TRUE(f.mFile.enabled());
  // The finished save beeps exactly once.
  EXPECT_EQ(w.dialogs.beepCount(), 1);
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST_F(ObjectMapWindow, SaveOfRowFiveWritesRowsNoughtToFiveFromTheGridAndAName_DAT_Unchanged) {
  FrmObjectMap& f = open();
  // Two levels are chosen from the menu here rather than from the stored default.
  f.mViewOptionsGrayscale2.choose();
  click(5, 40);
  // Row 2 is clicked after row 5, yet the map still runs to row 5, the greatest row edited.
  click(2, 1);
  w.dialogs.queueSaveFile(image("R5.DAT"));
  ASSERT_TRUE(f.mFileSave.choose());
  QStringList rows;
  for (int r = 0; r < 41; ++r) {
    QString row = QString("0   ").repeated(41);
    if (r == 2) row.replace(4, 4, "255 ");
    // Column 1 starts at character 4 (1 × 4) and column 40 at character 160 (40 × 4).
    if (r == 5) row.replace(160, 4, "255 ");
    rows << row + "\r\n";
  }
  EXPECT_EQ(test::fileBytes(image("R5.DAT")), rowsText(rows));
  // ".DAT" in capitals already counts as the map extension, so nothing is appended.
  EXPECT_FALSE(QFile::exists(image("R5.DAT.dat")));
}

TEST_F(ObjectMapWindow, EscWhileSavingLeavesTheFileTheEditsAndTheCaptionAsTheyWere) {
  FrmObjectMap& f = open();
  f.mViewOptionsGrayscale2.choose();
  const QString path = image("keep.dat");
  // The old contents must survive the cancelled save below.
  test::writeFile(path, "old map\r\n");
  click(7, 7);
  const QString caption = f.caption();
  int rows = 0;
  events.onEvents = [&] {
    EXPECT_FALSE(f.mFile.enabled());  // no other command while the rows are written
    int16_t esc = 27;
    // Esc is key code 27, passed as an int16_t lvalue to the key handler. It is pressed during the
    // third row's events.
    if (++rows == 3) f.Form_KeyPress(esc);
  };
  w.dialogs.queueSaveFile(path);
  ASSERT_TRUE(f.mFileSave.choose());
  // No rows are written after the Esc, so the event count stays at 3.
  EXPECT_EQ(rows, 3);
  // The cancelled save leaves the earlier contents of the file byte for byte.
  EXPECT_EQ(test::fileBytes(path), QByteArray("old map\r\n"));
  EXPECT_TRUE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(w.state.imaging.ObjectFile, "");
  EXPECT_EQ(f.caption(), caption);
  // A cancelled save leaves LastMapKey at 0, whereas closing the window leaves 27.
  EXPECT_EQ(w.state.imaging.LastMapKey, 0);
  EXPECT_EQ(f.StatusBar1.simpleText(), "");
  EXPECT_TRUE(f.mFile.enabled());
  EXPECT_TRUE(f.mView.enabled());
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
  // The next save goes to its end.
  events.onEvents = {};
  w.dialogs.queueSaveFile(path);
  ASSERT_TRUE(f.mFileSave.choose());
  // A full save is 41 rows of 166 bytes, 6806 bytes.
  EXPECT_EQ(test::fileBytes(path).size(), 41 * 166);
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
}

TEST_F(ObjectMapWindow, SavingShowsEachRowInTheStatusBar) {
  FrmObjectMap& f = open();
  click(0, 0);
  QStringList shown;
  // Each row lets events run once, so the status bar is sampled once per row: 41 texts, counted
  // from 1.
  events.onEvents = [&] { shown << f.StatusBar1.simpleText(); };
  w.dialogs.queueSaveFile(image("rows.dat"));
  f.mFileSave.choose();
  ASSERT_EQ(shown.size(), 41);
  EXPECT_EQ(shown.front(), "Saving Row 1     <Esc> to quit");
  EXPECT_EQ(shown.back(), "Saving Row 41     <Esc> to quit");
}

TEST_F(ObjectMapWindow, AFailedSaveSaysWhyAndKeepsTheMapUnsaved) {
  FrmObjectMap& f = open();
  click(0, 0);
  // The folder does not exist, so the file cannot be opened for writing.
  const QString path = w.folder.path() + "/no such folder/m.dat";
  w.dialogs.queueSaveFile(path);
  f.mFileSave.choose();
  ASSERT_EQ(w.dialogs.messages().size(), 1);
  // Only the start is fixed. The reason after it comes from the failed write.
  EXPECT_TRUE(w.dialogs.messages()[0].startsWith("The object map file \r\n\r\n" + path + "\r\n\r\ncannot be written: "));
  EXPECT_TRUE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(w.state.imaging.ObjectFile, "");
  EXPECT_EQ(f.caption(), "Object Map");
}

TEST_F(ObjectMapWindow, SaveRightAfterOpeningWritesNothingAndNamesTheFile) {
  FrmObjectMap& f = open();
  const QString path = image("LetterF.dat");
  const QByteArray before = test::fileBytes(path);
  // Show Object Map is turned on so the opened map is loaded into the grid. Without it the grid
  // stays empty and disabled.
  f.mFileOpenShowObject.choose();
  w.dialogs.queueOpenFile(path);
  f.mFileOpenObjectDAT.choose();  // images it too (the run fails without a trace: its message)
  // The recorded dialogs are cleared so the check below sees only what the save asked for.
  w.dialogs.clear();
  f.mViewObject.choose();
  ASSERT_TRUE(f.mFileSave.choose());
  // An unedited map that already has a file name saves with no dialog and no write.
  EXPECT_TRUE(w.dialogs.calls(ScriptedDialogs::Kind::SaveFile).empty());
  EXPECT_EQ(test::fileBytes(path), before);
  EXPECT_EQ(f.caption(), "Object Map " + path);
}

TEST_F(ObjectMapWindow, SaveAsWritesTheGridWithItsEditsAndLeavesTheOpenedFileAlone) {
  FrmObjectMap& f = open();
  f.mViewOptionsGrayscale2.choose();
  const QString path = image("DoubleStar.dat");
  const QByteArray before = test::fileBytes(path);
  f.mFileOpenShowObject.choose();
  w.dialogs.queueOpenFile(path);
  f.mFileOpenObjectDAT.choose();
  f.mViewObject.choose();
  // The edit at (0, 0) is meant to be the only difference between the copy and the opened map.
  click(0, 0);
  ASSERT_TRUE(f.mFileSaveAs.enabled());
  w.dialogs.queueSaveFile(image("copy"));
  ASSERT_TRUE(f.mFileSaveAs.choose());
  const MapRead copy = LoadMapFile(image("copy.dat"));
  ASSERT_TRUE(copy) << copy.message.toStdString();
  const MapRead original = LoadMapFile(path);
  ASSERT_TRUE(original);
  ObjectMap expected = *original.map;
  expected.at(0, 0) = 255;
  EXPECT_EQ(*copy.map, expected);
  EXPECT_EQ(test::fileBytes(path), before);
  EXPECT_EQ(w.state.imaging.ObjectFile, image("copy.dat"));
  EXPECT_EQ(f.caption(), "Object Map " + image("copy.dat"));
  // After Save As the map is clean, so Save stays disabled until the next edit.
  EXPECT_FALSE(f.mFileSave.enabled());
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
}

TEST_F(ObjectMapWindow, SaveAsOfAnUneditedMapCopiesTheWholeMapNotJustTheGrid) {
  FrmObjectMap& f = open();
  // The map is 50 by 50, larger than the 41 by 41 grid. A copy rebuilt from the grid would lose
  // row 49 and the columns past 40, so the bytes must match the source.
  ObjectMap big(50, 50);
  big.at(49, 49) = 90;
  writeMap(image("big.dat"), big);
  w.dialogs.queueOpenFile(image("big.dat"));
  f.mFileOpenObjectDAT.choose();
  f.mViewObject.choose();
  w.dialogs.queueSaveFile(image("big copy.dat"));
  ASSERT_TRUE(f.mFileSaveAs.choose());
  EXPECT_EQ(test::fileBytes(image("big copy.dat")), test::fileBytes(image("big.dat")));
}

// ---- opening maps and pictures ------------------------------------------------------------

TEST_F(ObjectMapWindow, AShortMapFillsItsRowsAndTheGridTakesOnlyFortyOneFieldsOfEach) {
  FrmObjectMap& f = open();
  ObjectMap map(10, 45);
  map.at(0, 0) = 255;
  map.at(9, 40) = 64;
  map.at(9, 44) = 200;  // beyond the grid's columns
  writeMap(image("short.dat"), map);
  f.mFileOpenShowObject.choose();
  click(20, 20);  // an edit the open replaces (after the question)
  // No to the save question lets the open go ahead and drop the edit at (20, 20).
  w.dialogs.queueMsgBox(vbNo);
  w.dialogs.queueOpenFile(image("short.dat"));
  f.mFileOpenObjectDAT.choose();
  EXPECT_EQ(w.dialogs.messages().front(), "Save current object?");
  EXPECT_EQ(f.FlexObjectMap.textMatrix(0, 0), "255");
  EXPECT_EQ(f.FlexObjectMap.textMatrix(9, 40), "64");
  EXPECT_EQ(f.FlexObjectMap.textMatrix(9, 1), "0");
  EXPECT_EQ(f.FlexObjectMap.textMatrix(10, 0), "");  // cleared, never set
  EXPECT_EQ(f.FlexObjectMap.textMatrix(20, 20), "");
  // LastMapRow becomes the file's last row, 9, though nothing was clicked there.
  EXPECT_EQ(w.state.imaging.LastMapRow, 9);
  EXPECT_EQ(w.state.imaging.ObjectFile, image("short.dat"));
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
  // After opening a map the window shows the Image Plane view, named in the caption.
  EXPECT_EQ(f.caption(), "Image Plane " + image("short.dat"));
}

TEST_F(ObjectMapWindow, AMalformedMapIsRefusedWithItsReasonAndChangesNothing) {
  FrmObjectMap& f = open();
  f.mViewOptionsGrayscale2.choose();
  f.mFileOpenShowObject.choose();
  click(4, 4);
  test::writeFile(image("bad.dat"), "0   300 \r\n");
  w.dialogs.queueMsgBox(vbNo);
  w.dialogs.queueOpenFile(image("bad.dat"));
  f.mFileOpenObjectDAT.choose();
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{"Save current object?", "The object map file \r\n\r\n" + image("bad.dat") +
                                                     "\r\n\r\nholds \"300\" in line 1, field 2, which is not a "
                                                     "grey level from 0 to 255."}));
  // The refused open leaves the grid with the edit made before it.
  EXPECT_EQ(f.FlexObjectMap.textMatrix(4, 4), "255");
  EXPECT_TRUE(w.state.imaging.ObjectDirty);
  EXPECT_EQ(w.state.imaging.ObjectFile, "");
  EXPECT_EQ(f.caption(), "Object Map");
  EXPECT_TRUE(f.mFile.enabled());
}

TEST_F(ObjectMapWindow, APictureIsConvertedBesideItselfAndShownInTheGrid) {
  FrmObjectMap& f = open();
  ObjectMap greys(41, 41);
  greys.at(0, 40) = 96;
  greys.at(40, 0) = 255;
  // GreyPcx builds a PCX picture whose pixels carry these grey levels.
  test::writeFile(image("Target.PCX"), test::GreyPcx(greys));
  f.mFileOpenShowObject.choose();
  w.dialogs.queueOpenFile(image("Target.PCX"));
  f.mFileOpenObjectPCX.choose();
  const auto opens = w.dialogs.calls(ScriptedDialogs::Kind::OpenFile);
  ASSERT_EQ(opens.size(), 1u);  // the map load that follows asks for no file
  EXPECT_EQ(opens[0].filter, "Extended Object PCX Files (*.pcx)|*.pcx|All Files (*.*)|*.*|");
  const MapRead beside = LoadMapFile(image("Target.dat"));
  ASSERT_TRUE(beside);
  // The .dat written beside the picture holds exactly the picture's greys.
  EXPECT_EQ(*beside.map, greys);
  EXPECT_EQ(f.FlexObjectMap.textMatrix(0, 40), "96");
  EXPECT_EQ(f.FlexObjectMap.textMatrix(40, 0), "255");
  EXPECT_EQ(w.state.imaging.ObjectFile, image("Target.PCX"));
  // ObjectFile names the picture itself, not its .dat, and PCXLoaded ends false.
  EXPECT_FALSE(w.state.imaging.PCXLoaded);
}

TEST_F(ObjectMapWindow, APictureMarkedEncodingZeroIsConvertedAndAMapNameThatLinksElsewhereIsRefused) {
  FrmObjectMap& f = open();
  ObjectMap greys(41, 41);
  greys.at(2, 3) = 201;  // a grey of the test palette (k, k, k): 3 x (201 div 3)
  QByteArray picture = test::GreyPcx(greys);
  // With the header's encoding byte set to 0, the picture must still be read and converted.
  picture[2] = 0;  // encoding byte 0
  test::writeFile(image("zero.pcx"), picture);
  w.dialogs.queueOpenFile(image("zero.pcx"));
  f.mFileOpenShowObject.choose();
  f.mFileOpenObjectPCX.choose();
  // No message names the picture, so the encoding byte drew no warning.
  for (const QString& m : w.dialogs.messages()) EXPECT_FALSE(m.contains(".pcx")) << m.toStdString();
  const MapRead zero = LoadMapFile(image("zero.dat"));
  ASSERT_TRUE(zero);
  EXPECT_EQ(*zero.map, greys);
  EXPECT_EQ(f.FlexObjectMap.textMatrix(2, 3), "201");
  EXPECT_EQ(w.state.imaging.ObjectFile, image("zero.pcx"));

  // A map name that is a link to a file of the user's outside the Images folder.
  w.dialogs.clear();
  test::TempFolder elsewhere;
  test::writeFile(elsewhere.file("plan.txt"), "kept as it is");
  test::writeFile(image("linked.pcx"), test::GreyPcx(greys));
  // linked.dat is a symbolic link to a file outside Images. Converting linked.pcx must refuse to
  // write through it.
  ASSERT_TRUE(QFile::link(elsewhere.file("plan.txt"), image("linked.dat")));
  w.dialogs.queueOpenFile(image("linked.pcx"));
  f.mFileOpenObjectPCX.choose();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"The object map file \r\n\r\n" + image("linked.dat") +
                                              "\r\n\r\ncannot be written: it is a symbolic link."});
  EXPECT_EQ(test::fileBytes(elsewhere.file("plan.txt")), QByteArray("kept as it is"));
  // The refused conversion leaves ObjectFile on the picture opened before.
  EXPECT_EQ(w.state.imaging.ObjectFile, image("zero.pcx"));
}

TEST_F(ObjectMapWindow, APictureThatCannotBeConvertedGetsTheReadersReasonThenTheFormatNote) {
  FrmObjectMap& f = open();
  // A one-field map is opened first, so a failed picture can be seen to leave it as the current
  // file.
  test::writeFile(image("old.dat"), "1   \r\n");
  w.dialogs.queueOpenFile(image("old.dat"));
  f.mFileOpenObjectDAT.choose();
  w.dialogs.clear();
  // 100 zero bytes: shorter than the 897 the reader needs, as its message states.
  test::writeFile(image("short.pcx"), QByteArray(100, '\0'));
  w.dialogs.queueOpenFile(image("short.pcx"));
  f.mFileOpenObjectPCX.choose();
  EXPECT_EQ(w.dialogs.messages(),
            (QStringList{"The .pcx file \r\n\r\n" + image("short.pcx") +
                             "\r\n\r\nis too short for a PCX picture with a 256-colour palette: it has 100 bytes, "
                             "where at least 897 are needed.",
                         kPcxNotSupportedMessage}));
  EXPECT_FALSE(QFile::exists(image("short.dat")));
  EXPECT_EQ(w.state.imaging.ObjectFile, image("old.dat"));
}

// ---- New and closing ----------------------------------------------------------------------

TEST_F(ObjectMapWindow, NewAsksToSaveAndAYesWhoseSaveIsCancelledKeepsTheMap) {
  FrmObjectMap& f = open();
  click(1, 1);
  w.dialogs.queueMsgBox(vbYes);  // then no name is chosen
  f.mFileNew.choose();
  EXPECT_EQ(w.dialogs.messages(), QStringList{"Save current object?"});
  // Yes, followed by a cancelled file dialog, keeps the edited cell.
  EXPECT_NE(f.FlexObjectMap.textMatrix(1, 1), "");
  EXPECT_TRUE(w.state.imaging.ObjectDirty);

  w.dialogs.queueMsgBox(vbNo);
  f.mFileNew.choose();
  EXPECT_EQ(f.FlexObjectMap.textMatrix(1, 1), "");
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
  // New sets LastMapRow to -1, the value for which GridMap yields an all-black map.
  EXPECT_EQ(w.state.imaging.LastMapRow, -1);
  EXPECT_EQ(f.caption(), "Object Map");
  // New leaves the grid enabled for editing.
  EXPECT_TRUE(f.FlexObjectMap.enabled());
}

TEST_F(ObjectMapWindow, ClosingWithAnUnsavedMapAsksAndNoRemovesTheScratchFile) {
  FrmObjectMap& f = open();
  click(2, 2);
  w.dialogs.queueMsgBox(vbYes);  // no name chosen: the window stays
  // unload returns false when the Yes leads to a save with no name, and the window stays loaded.
  EXPECT_FALSE(f.unload());
  EXPECT_TRUE(f.loaded());
  // A scratch file is written now so the No below can be seen to delete it.
  test::writeFile(ScratchMapPath(w.state), kBlankRow.toLatin1());
  w.dialogs.queueMsgBox(vbNo);
  EXPECT_TRUE(f.unload());
  EXPECT_FALSE(QFile::exists(ScratchMapPath(w.state)));
  // Closing leaves LastMapKey at 27, the Esc code.
  EXPECT_EQ(w.state.imaging.LastMapKey, 27);
  EXPECT_EQ(w.dialogs.messages(), (QStringList{"Save current object?", "Save current object?"}));
}

TEST_F(ObjectMapWindow, TraceExtendedObjectsOpensAFreshWindowWithoutAnOldScratchMap) {
  // Leftovers from earlier work: a scratch map and a dirty, named map with a last row. The menu
  // command must clear all of them without asking to save.
  test::writeFile(ScratchMapPath(w.state), "left over\r\n");
  w.state.imaging.ObjectFile = "x.dat";
  w.state.imaging.LastMapRow = 12;
  w.state.imaging.ObjectDirty = true;
  // The menu item is enabled directly so it can be chosen here.
  w.form.MenuTraceExtended.setEnabled(true);
  ASSERT_TRUE(w.form.MenuTraceExtended.choose());
  EXPECT_FALSE(QFile::exists(ScratchMapPath(w.state)));
  EXPECT_EQ(w.state.imaging.ObjectFile, "");
  EXPECT_EQ(w.state.imaging.LastMapRow, -1);
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
}

// ---- views and labels ---------------------------------------------------------------------

TEST_F(ObjectMapWindow, TheObjectViewLabelsTheHalfFieldByAngleOrByHeight) {
  w.form.TextObjectAngle.setText("5");
  w.form.TextObjectHeight.setText("2");
  FrmObjectMap& f = open();
  auto labels = [&] {
    QStringList out;
    for (int k = 0; k <= 5; ++k) out << f.Text1[k].text();
    return out;
  };
  // With a non-zero angle, the labels are plus and minus the angle, in degrees.
  EXPECT_EQ(labels(), (QStringList{"5", "-5", "-5", "5", "Deg", "Deg"}));
  // An angle of 0 switches the labels to the object height, in the units of TextUnits.
  w.form.TextObjectAngle.setText("0");
  w.form.TextUnits.setText("mm");
  // Toggle is called with the view name in differing cases across these tests, "OBJECT", "Object"
  // and "Image", with the same effect.
  f.Toggle("OBJECT");
  EXPECT_EQ(labels(), (QStringList{"2", "-2", "-2", "2", "mm", "mm"}));
  EXPECT_TRUE(f.FlexObjectMap.visible());
  EXPECT_TRUE(f.mFileNew.enabled());
}

TEST_F(ObjectMapWindow, TheImageViewLabelsTheRoundedImageHeightOnceWhileItIsShown) {
  FrmObjectMap& f = open();
  w.form.TextUnits.setText("in");
  struct Case {
    const char* h;
    const char* top;  // "" : the labels keep their texts
  } cases[] = {{"0.35", "0.8"}, {"12", "40"}, {"1", "2.2"}, {"-0.35", "0.6"}, {"0", ""}, {"", ""}, {"abc", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    // Back to the object view first, so the Image toggle below is a real switch and relabels.
    f.Toggle("Object");
    f.Text1[0].setText("keep");
    test::ShowReadOut(w.state, ReadOut::ImageHeight, c.h);
    f.Toggle("Image");
    if (*c.top == '\0') {
      EXPECT_EQ(f.Text1[0].text(), "keep");
      continue;
    }
    const QString s = c.top;
    EXPECT_EQ(f.Text1[0].text(), s);
    // The lower and left labels show a minus, two spaces and the value.
    EXPECT_EQ(f.Text1[1].text(), "-  " + s);
    EXPECT_EQ(f.Text1[2].text(), "-  " + s);
    EXPECT_EQ(f.Text1[3].text(), s);
    EXPECT_EQ(f.Text1[4].text(), "in");
    EXPECT_EQ(f.Text1[5].text(), "in");
  }
  // Shown again at once: the image view is already shown; the labels stay.
  test::ShowReadOut(w.state, ReadOut::ImageHeight, "12");
  f.Toggle("Image");
  f.Text1[0].setText("9");
  f.Toggle("Image");
  EXPECT_EQ(f.Text1[0].text(), "9");
  // The image view hides the grid and disables New, Save and Save As.
  EXPECT_FALSE(f.FlexObjectMap.visible());
  EXPECT_FALSE(f.mFileNew.enabled());
  EXPECT_FALSE(f.mFileSave.enabled());
  EXPECT_FALSE(f.mFileSaveAs.enabled());
}

TEST_F(ObjectMapWindow, TheTopScaleValueCarriesTheOtherThreeAndAutoscaleLocksIt) {
  FrmObjectMap& f = open();
  EXPECT_TRUE(f.mViewOptionsAutoscale.checked());
  EXPECT_TRUE(f.Text1[0].locked());
  // With Autoscale on, the top label is locked and an edit of it is refused.
  EXPECT_FALSE(f.Text1[0].userEdit("3"));
  f.mViewOptionsAutoscale.choose();
  EXPECT_FALSE(f.Text1[0].locked());
  // Once unlocked, the top value sets the other three: the right label is equal, the lower and
  // left are negated. There is no spacing, unlike the image view's labels.
  ASSERT_TRUE(f.Text1[0].userEdit("2.5"));
  EXPECT_EQ(f.Text1[3].text(), "2.5");
  EXPECT_EQ(f.Text1[1].text(), "-2.5");
  EXPECT_EQ(f.Text1[2].text(), "-2.5");
}

TEST_F(ObjectMapWindow, ImageIsOfferedOnlyForAFileOrAnEditedGrid) {
  FrmObjectMap& f = open();
  // Opening the View menu sets whether Image is offered. With no edit and no file it is not.
  f.mView.open();
  EXPECT_FALSE(f.mViewImage.enabled());
  click(0, 0);
  f.mView.open();
  EXPECT_TRUE(f.mViewImage.enabled());
}

TEST_F(ObjectMapWindow, ViewImageWritesAnEditedGridToTheScratchFileAndTracesThat) {
  FrmObjectMap& f = open();
  f.mViewOptionsGrayscale2.choose();
  click(0, 1);
  QStringList shown;
  events.onEvents = [&] { shown << f.StatusBar1.simpleText(); };
  f.mView.open();
  ASSERT_TRUE(f.mViewImage.choose());
  EXPECT_EQ(w.state.imaging.ObjectFile, ScratchMapPath(w.state));
  // Row 0 with only column 1 white: "0   ", "255 ", "0   ".
  EXPECT_EQ(test::fileBytes(ScratchMapPath(w.state)).left(12), QByteArray("0   255 0   "));
  EXPECT_FALSE(w.state.imaging.ObjectDirty);
  // The caption shows no file name while the scratch file is traced.
  EXPECT_EQ(f.caption(), "Image Plane");
  EXPECT_TRUE(shown.isEmpty());  // written without letting events run
  EXPECT_TRUE(f.mFile.enabled());

  // Back in the grid the map can be saved, but not under another name.
  f.mViewObject.choose();
  EXPECT_EQ(f.caption(), "Object Map");
  EXPECT_TRUE(f.mFileSave.enabled());
  // ObjectFile names the scratch file, yet Save As stays disabled.
  EXPECT_FALSE(f.mFileSaveAs.enabled());
  EXPECT_TRUE(f.FlexObjectMap.enabled());

  // An unedited map is traced as it is: the scratch file is not written again.
  QFile::remove(ScratchMapPath(w.state));
  f.mViewImage.choose();
  // Removing the scratch file and choosing Image again shows that a clean map is traced without
  // rewriting it.
  EXPECT_FALSE(QFile::exists(ScratchMapPath(w.state)));
}

TEST_F(ObjectMapWindow, WithoutShowObjectMapAnOpenedFilesGridCannotBeEdited) {
  FrmObjectMap& f = open();
  w.dialogs.queueOpenFile(image("LetterF.dat"));
  f.mFileOpenObjectDAT.choose();
  f.mViewObject.choose();
  EXPECT_FALSE(f.FlexObjectMap.enabled());
  // Without Show Object Map, the opened map is not loaded into the grid and the grid is disabled.
  // New enables it again.
  EXPECT_EQ(f.FlexObjectMap.textMatrix(10, 20), "");
  f.mFileNew.choose();
  EXPECT_TRUE(f.FlexObjectMap.enabled());
}

// ---- options in [Program Defaults] --------------------------------------------------------

TEST_F(ObjectMapWindow, RayCountAndGreyLevelsAreStoredAndTickedAtTheNextOpening) {
  struct Case {
    double stored;
    // A pointer to the member that should be the one ticked item for the stored count.
    forms::MenuItem FrmObjectMap::*ticked;
  } cases[] = {{80, &FrmObjectMap::mViewOptionsNumberOfRays80},
               {30, &FrmObjectMap::mViewOptionsNumberOfRays30},
               {15, &FrmObjectMap::mViewOptionsNumberOfRays15},
               {5, &FrmObjectMap::mViewOptionsNumberOfRays5},
               {12, &FrmObjectMap::mViewOptionsNumberOfRays5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    setDefault("ExtendedRays", Value(c.stored));
    FrmObjectMap& f = open();
    int ticked = 0;
    for (auto* item : {&f.mViewOptionsNumberOfRays80, &f.mViewOptionsNumberOfRays30, &f.mViewOptionsNumberOfRays15,
                       &f.mViewOptionsNumberOfRays5})
      ticked += item->checked();
    // Exactly one ray count is ticked, whatever was stored.
    EXPECT_EQ(ticked, 1);
    EXPECT_TRUE((f.*c.ticked).checked());
  }

  FrmObjectMap& f = open();
  ASSERT_TRUE(f.mViewOptionsNumberOfRays30.choose());
  ASSERT_TRUE(f.mViewOptionsGrayscale7.choose());
  // Choosing an option writes it to [Program Defaults] at once.
  EXPECT_EQ(stored("ExtendedRays").toDouble(), 30);
  EXPECT_EQ(stored("GrayScaleLevels").toDouble(), 7);
  EXPECT_FALSE(f.mViewOptionsNumberOfRays5.checked());
  EXPECT_FALSE(f.mViewOptionsGrayscale2.checked());
  FrmObjectMap& again = open();
  EXPECT_TRUE(again.mViewOptionsNumberOfRays30.checked());
  EXPECT_TRUE(again.mViewOptionsGrayscale7.checked());
  ASSERT_TRUE(again.mViewOptionsGrayscale2.choose());
  EXPECT_EQ(stored("GrayScaleLevels").toDouble(), 2);
  // The window just opened reads back the two-level choice stored by the one before.
  EXPECT_TRUE(open().mViewOptionsGrayscale2.checked());
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST_F(ObjectMapWindow, TheBlackThresholdAsksAgainUntilAWholeNumberFromOneTo255) {
  FrmObjectMap& f = open();
  // The default is set after the window opens. The question still offers 40, so it is read when
  // the question is asked.
  setDefault("BlackThreshhold", Value(40.0));
  // Four refused answers, each followed by a beep and the question again, before 128 is accepted.
  for (const char* a : {"300", "-4", "12.5", "abc"}) w.dialogs.queueInputBox(a);
  w.dialogs.queueInputBox("128");
  ASSERT_TRUE(f.mViewOptionsBlack.choose());
  const auto asks = w.dialogs.calls(ScriptedDialogs::Kind::InputBox);
  ASSERT_EQ(asks.size(), 5u);
  EXPECT_EQ(asks[0].title, "Setting Grayscale Black Threshhold . . .");
  EXPECT_EQ(asks[0].prompt,
            "Enter a value from 1 to 255.\r\n\r\nObject points with grayscale levels below this value will be set "
            "to black and not be traced.");
  EXPECT_EQ(asks[0].defaultText, "40");
  EXPECT_EQ(w.dialogs.beepCount(), 4);
  EXPECT_EQ(stored("BlackThreshhold").toDouble(), 128);

  // Zero and empty answers end the question and keep 128. Each uses exactly one queued answer.
  for (const char* a : {"0", ""}) {
    SCOPED_TRACE(a);
    w.dialogs.queueInputBox(a);
    f.mViewOptionsBlack.choose();
    EXPECT_EQ(stored("BlackThreshhold").toDouble(), 128);
  }
  // A text that could change the statement is no number: it is refused like any other.
  w.dialogs.queueInputBox("1; UPDATE [Program Defaults] SET BlackThreshhold = 2");
  // After the refused text, the empty answer ends the question. No queued answer is left over.
  w.dialogs.queueInputBox("");
  f.mViewOptionsBlack.choose();
  EXPECT_EQ(stored("BlackThreshhold").toDouble(), 128);
  EXPECT_EQ(w.dialogs.pendingAnswers(), 0);
}

// ---- dialog scaling -----------------------------------------------------------------------

TEST_F(ObjectMapWindow, TheWindowScalesToTheScreenOnlyForTheAutoAndMediumSizes) {
  struct Case {
    const char* formSize;
    int screenWidth;
    float width, height;  // of the window, twips
    float mapSide;        // of the grid and the picture
    float cell;           // every column width and row height
  } cases[] = {
      {"Auto", 1000, 6075, 6000 * 640.0f / 600, 4935, 118},
      {"medium", 1280, 6075 * 1.28f, 6000 * 1.28f, 6200, 152},
      {"Large", 1920, 6075, 6000, 4935, 118},
      {"Small", 800, 6075, 6000, 4935, 118},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formSize);
    setDefault("FormSize", Value(QString::fromLatin1(c.formSize)));
    // Every case uses a screen 1024 pixels high; only the width and the stored size change.
    w.state.app.screen = ScreenInfo::fromPixels(c.screenWidth, 1024);
    FrmObjectMap& f = open();
    EXPECT_NEAR(f.width(), c.width, 1);
    EXPECT_NEAR(f.height(), c.height, 1);
    EXPECT_EQ(f.FlexObjectMap.width(), c.mapSide);
    EXPECT_EQ(f.ExtPlot.height(), c.mapSide);
    EXPECT_EQ(f.FlexObjectMap.colWidth(0), c.cell);
    EXPECT_EQ(f.FlexObjectMap.rowHeight(40), c.cell);
  }
}

// ---- imaging ------------------------------------------------------------------------------

class ObjectMapImaging : public ObjectMapWindow {
 protected:
  // The library's Cooke triplet after a full trace, as the imaging needs it.
  void traceTriplet() {
    w.showStored("Cooke Triplet f/4 50mm");
    // A paraxial trace through to the blue chief ray. A filled TextD[22] shows that the read-outs
    // the imaging uses are present.
    optics::TraceRx(w.state, RayCode::Paraxial, RayCode::ChiefBlue);
    ASSERT_FALSE(w.form.TextD[22].text().isEmpty());
  }
  FrmObjectMap& openFile(const QString& path) {
    // An already open window is reused, so hooks set on it before the file opens stay in place.
    FrmObjectMap& f = window ? *window : open();
    // One thread and no progress interval are set before the open, because opening a map starts
    // the imaging run.
    f.imagingThreads = 1;
    f.progressEvery = {};
    w.dialogs.queueOpenFile(path);
    f.mFileOpenObjectDAT.choose();
    return f;
  }
  int litPixels() const {
    const QImage& img = window->picture().image();
    int lit = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) lit += (img.pixel(x, y) & 0xFFFFFF) != 0;
    return lit;
  }
  int pictures() const {
    int n = 0;
    // Only drawn items of the Picture kind count, not labels or lines.
    for (const DrawnItem& d : window->picture().drawn()) n += d.kind == DrawnItem::Kind::Picture;
    return n;
  }
};

TEST_F(ObjectMapImaging, ALetterMapThroughTheTripletIsDrawnAsOnePictureWithItsReadOuts) {
  traceTriplet();
  FrmObjectMap& f = openFile(image("LetterF.dat"));
  // Any messages are joined into the failure text so an unexpected one shows its wording.
  EXPECT_TRUE(w.dialogs.messages().isEmpty()) << w.dialogs.messages().join("|").toStdString();
  // 40 degrees of field over 41 lines: 0.9756 degrees a pixel, shown as "#,###.##".
  EXPECT_EQ(f.StatusBar1.simpleText(), "Parax, one pix = .98 deg");
  // The Airy disk of 12.5 mm at 587.6 nm (2 atan(1.22 x 587.6e-6 / 12.5) = 0.0066 degrees) is
  // far below a pixel: no reduction.
  EXPECT_EQ(f.StatusBar2.simpleText(), "No reduction in 41 object lines from diffraction.");
  // The image height of f = 50 mm at 20 degrees, 50 tan 20 = 18.2 mm, rounds up to a scale of 40.
  EXPECT_EQ(f.Text1[0].text(), "40");
  EXPECT_EQ(f.Text1[1].text(), "-  40");  // as the image view labelled it: the scale is the same
  ASSERT_EQ(pictures(), 1);
  const DrawnItem& pic = f.picture().drawn().back();
  // The picture spans -40 to 40 in x, with y running from 40 at the top to -40, the same extent as
  // the scale labels.
  EXPECT_EQ(pic.x1, -40);
  EXPECT_EQ(pic.y1, 40);
  EXPECT_EQ(pic.x2, 40);
  EXPECT_EQ(pic.y2, -40);
  EXPECT_GT(litPixels(), 100);
  // The run focuses at the paraxial image plane of the trace.
  EXPECT_EQ(w.state.imaging.FocusZ, w.state.trace.ParaxImageZ());
  // With no reduction, the reduced map written for the run matches the source file byte for byte.
  EXPECT_EQ(test::fileBytes(ReducedMapPath(w.state)), test::fileBytes(image("LetterF.dat")));
  EXPECT_EQ(f.caption(), "Image Plane " + image("LetterF.dat"));
  EXPECT_TRUE(f.mFile.enabled());
  EXPECT_TRUE(f.mView.enabled());
  EXPECT_FALSE(f.busy());
  // The pointer is set back to 1 after the run.
  EXPECT_EQ(w.state.app.MousePointer, 1);
  // One completed run, one beep.
  EXPECT_EQ(w.dialogs.beepCount(), 1);
  EXPECT_TRUE(w.state.skippedSteps.empty());
}

TEST_F(ObjectMapImaging, EscMidwayStopsTheRunAndTheWindowGoesOnWorking) {
  traceTriplet();
  // An all-white map, so every object point is traced and a cut-short run leaves visibly fewer
  // pixels.
  writeMap(image("white.dat"), [] {
    ObjectMap m(41, 41);
    std::fill(m.levels.begin(), m.levels.end(), 255);
    return m;
  }());
  int reports = 0;
  events.onEvents = [&] {
    EXPECT_TRUE(window->busy());
    EXPECT_FALSE(window->mFile.enabled());
    EXPECT_FALSE(window->mView.enabled());
    EXPECT_EQ(window->StatusBar1.simpleText().left(23), "Parax   <Esc> to Cancel");
    int16_t esc = 27;
    // Esc is pressed on the first progress round of the run.
    if (++reports == 1) window->Form_KeyPress(esc);
  };
  open();
  FrmObjectMap& f = openFile(image("white.dat"));
  EXPECT_EQ(reports, 1);
  const int partial = litPixels();
  EXPECT_EQ(pictures(), 1);  // what was traced before Esc is shown
  // After the cancel, the status bar still shows the pixel scale of the run.
  EXPECT_EQ(f.StatusBar1.simpleText(), "Parax, one pix = .98 deg");
  EXPECT_EQ(w.state.imaging.LastMapKey, 0);
  EXPECT_FALSE(f.busy());
  EXPECT_TRUE(f.mFile.enabled());
  EXPECT_TRUE(w.dialogs.messages().isEmpty());

  events.onEvents = {};
  f.mView.open();
  ASSERT_TRUE(f.mViewImage.choose());
  // A full run of the same map lights more pixels than the cancelled one.
  EXPECT_GT(litPixels(), partial);
  // The count reaches 2 once the second, uncancelled run has finished.
  EXPECT_EQ(w.dialogs.beepCount(), 2);
}

TEST_F(ObjectMapImaging, ClosingDuringARunCancelsItAndClosesWhenItHasStopped) {
  traceTriplet();
  bool closedAtOnce = true;
  events.onEvents = [&] {
    // unload is asked while the run is busy. closedAtOnce keeps its answer.
    if (window->loaded() && window->busy()) closedAtOnce = window->unload();
  };
  open();
  FrmObjectMap& f = openFile(image("LetterF.dat"));
  EXPECT_FALSE(closedAtOnce);  // nothing goes while the threads run
  // The window is unloaded once the run has stopped.
  EXPECT_FALSE(f.loaded());
  EXPECT_FALSE(f.busy());
  // After the close, LastMapKey holds 27, the Esc code.
  EXPECT_EQ(w.state.imaging.LastMapKey, 27);
  EXPECT_TRUE(w.dialogs.messages().isEmpty());
}

TEST_F(ObjectMapImaging, TheHandlerIsNotEnteredAgainFromTheEventsOfItsRun) {
  traceTriplet();
  int nested = 0;
  events.onEvents = [&] {
    // Only the first event round re-enters the window, so the checks run once.
    if (nested++ > 0) return;
    window->XSpot();
    // Choosing View > Image from within the run's events is refused, and the run stays busy.
    EXPECT_FALSE(window->mViewImage.choose());
    EXPECT_TRUE(window->busy());
  };
  open();
  openFile(image("LetterF.dat"));
  EXPECT_GT(nested, 0);
  EXPECT_EQ(w.dialogs.beepCount(), 1);  // one run ended
  EXPECT_EQ(pictures(), 1);
}

TEST_F(ObjectMapImaging, ARunThatCannotStartSaysWhyAndLeavesTheWindowUsable) {
  // No trace yet: the read-outs are empty.
  w.showStored("Cooke Triplet f/4 50mm");
  FrmObjectMap& f = openFile(image("LetterF.dat"));
  // Without a trace the effective diameter is unknown. The run stops with this message before
  // anything is drawn.
  EXPECT_EQ(w.dialogs.messages(),
            QStringList{"The effective diameter of the prescription is not known, so the blur by diffraction cannot "
                        "be worked out. Run Trace > Axial & Oblique and try again."});
  EXPECT_EQ(f.StatusBar1.simpleText(), "");
  EXPECT_EQ(pictures(), 0);
  EXPECT_TRUE(f.mFile.enabled());
  EXPECT_FALSE(f.busy());
  // The pointer is back at 1 even though the run never started.
  EXPECT_EQ(w.state.app.MousePointer, 1);
}

}  // namespace
}  // namespace vm::imaging
