/*
 * Tests how the main window loads, using a temporary data folder, scripted message boxes, a fake
 * clock and a 1280 x 1024 screen. The fixture opens the program database, and each test changes
 * the program defaults or the data file before calling load. load builds the MainForm, registers
 * it in the app state, sets the plot aspect, attaches a test canvas and runs the window's load.
 * The checks cover the seeding of the working copy in [Rx Detail Temp], falling back from a bad
 * link file, the author filter, the library lock, the drawing scale and the window placement.
 * Later tests cover LockControls, the surface-grid expand button and the two ways of closing.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <functional>
#include <unistd.h>
#include <QFontDatabase>

#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "display/display_modes.h"
#include "editing/editing_state.h"
#include "fake_clock.h"
#include "imaging/imaging_state.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"
#include "support/qt_print.h"

using namespace vm;
using namespace vm::forms;
using app::LayoutSize;

namespace {

// Members are built in the order they are declared, so dialogs exists before s, which is built
// from it, and the canvas exists before any form uses it.
struct LoadTest : ::testing::Test {
  test::DataFolder folder;
  ScriptedDialogs dialogs;
  test::FakeClock clock;
  AppState s{dialogs};
  Canvas canvas;
  std::unique_ptr<MainForm> form;

  // OpenProgramDb works from the paths that SetDataPaths fills in.
  // ACopiedDataFolderLinksAndWritesItsOwnCopy sets DataPath and DbFile by hand and opens the
  // program database again.
  void SetUp() override {
    s.app.clock = &clock;
    s.app.screen = ScreenInfo::fromPixels(1280, 1024);
    app::SetDataPaths(s);
    app::OpenProgramDb(s);
  }
  // Destroys the window in TearDown, while the state and canvas it refers to are still alive.
  void TearDown() override {
    form.reset();
  }
  // Tests in loops call this again; assigning to form destroys the previous window only after the
  // new one is built. mainForm, PlotAspect and the canvas are set before load(), so the scale that
  // load sets lands on this canvas.
  MainForm& load(LayoutSize size = LayoutSize::Medium) {
    form = std::make_unique<MainForm>(s, size);
    s.app.mainForm = form.get();
    s.app.PlotAspect = form->preset.PlotAspect;
    form->Plot.setCanvas(&canvas);
    form->load();
    return *form;
  }
  // There is no WHERE clause, so every row of [Program Defaults] changes. The field name is
  // spliced into the brackets and the value is bound.
  void setDefault(const QString& field, const Value& v) {
    s.app.ProgramDb->execute(QString("UPDATE [Program Defaults] SET [%1] = ?").arg(field), {v});
  }
  Value defaultOf(const QString& field) {
    return s.app.ProgramDb->scalar(QString("SELECT [%1] FROM [Program Defaults]").arg(field));
  }
  std::unique_ptr<db::Database> dataFile() { return db::Database::open(folder.dataFile()); }
  QString firstDetailName() {
    return dataFile()->scalar("SELECT RxName FROM [Rx Detail] ORDER BY rowid LIMIT 1").toString();
  }
  // Walks the listing by absolute position and puts the position back, so the row the form shows
  // does not change.
  QStringList listed() {
    QStringList names;
    db::Recordset* rs = form->DataListing.recordset();
    const int keep = rs->absolutePosition();
    for (int i = 0; i < rs->recordCount(); ++i) {
      rs->setAbsolutePosition(i);
      names << rs->value("RxName").toString();
    }
    rs->setAbsolutePosition(keep);
    return names;
  }
  double workingRows(const QString& name) {
    return s.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE RxName = ?", {name}).number();
  }
};

// On a first start the working copy holds exactly the rows of the first prescription in the data
// file.
TEST_F(LoadTest, FreshStartSeedsTheWorkingCopyAndListsEveryPrescription) {
  const QString first = firstDetailName();
  const double rows = dataFile()->scalar("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?", {first}).number();
  MainForm& f = load();
  EXPECT_TRUE(dialogs.calls().empty()) << dialogs.messages().join("|").toStdString();
  EXPECT_FALSE(s.app.Ended);
  EXPECT_EQ(s.catalogue.CurRxName, first);
  EXPECT_EQ(workingRows(first), rows);
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp]").number(), rows);
  // The working copy's index and ray columns stay empty until a trace writes them.
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp] WHERE N IS NOT NULL OR XmTop IS NOT NULL")
                .number(),
            0);
  EXPECT_EQ(s.settings.CurAuthor, "Administrator");
  EXPECT_EQ(s.settings.ListingSQL, "SELECT * FROM [Rx] ORDER BY [RxName]");
  EXPECT_EQ(listed().size(), 8);
  EXPECT_EQ(f.GridListing.toolTipText(), "8 Rx Record(s)");
  EXPECT_EQ(f.DataListing.field("RxName").toString(), first);
  EXPECT_EQ(f.TextZone.text(), "0.707");
  // 41 copies of a four-character cell make 164 characters.
  EXPECT_EQ(s.imaging.BlankMapRow, QString("0   ").repeated(41));
  EXPECT_EQ(s.imaging.BlankMapRow.size(), 164);
  EXPECT_EQ(f.CommandExpand.caption(), "+");
  EXPECT_FALSE(f.MenuPlot.enabled());
  EXPECT_EQ(s.settings.LibraryLocked, 0);
  EXPECT_TRUE(f.MenuEdit.enabled());
  EXPECT_TRUE(f.MenuFileDelete.enabled());
  EXPECT_TRUE(f.GridDetail.enabled());
  EXPECT_FALSE(f.MenuFileUnlockLibrary.enabled());
  EXPECT_FLOAT_EQ(f.GridListing.top(), 6120);
  // The listing starts at 6120 and ends at 9810 + 330 = 10140, which gives a height of 4020.
  EXPECT_FLOAT_EQ(f.GridListing.height(), 4020);  // down to the read-outs' last row, 9810 + 330
  EXPECT_EQ(f.scaleMode(), vbTwips);
  EXPECT_EQ(s.app.MousePointer, 1);
  EXPECT_EQ(f.GridListing.column(3).numberFormat(), "#######0.000");
  EXPECT_EQ(f.GridDetail.column(7).numberFormat(), "#0.00000000");
  EXPECT_EQ(f.GridDetail.column(1).alignment(), dbgCenter);
  EXPECT_EQ(f.GridListing.column(6).alignment(), dbgCenter);
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT count(*) FROM Rx WHERE [ReadOnly] <> 0").number(), 0);
}

// Seeds the working copy with diameters one larger than in the data file. If the load reseeded it,
// the sum of the diameters would change. The data file is attached as d only long enough to copy
// the rows.
TEST_F(LoadTest, WorkingCopyOfAKnownPrescriptionStaysAsItIs) {
  const QString name = "Cooke Triplet f/4 50mm";
  s.app.ProgramDb->execute("ATTACH DATABASE ? AS d", {folder.dataFile()});
  s.app.ProgramDb->execute(
      "INSERT INTO [Rx Detail Temp] (RxName, Surf, Type, Medium, Diameter) "
      "SELECT RxName, Surf, Type, Medium, Diameter + 1 FROM d.[Rx Detail] WHERE RxName = ?",
      {name});
  s.app.ProgramDb->execute("DETACH DATABASE d");
  const double sum = s.app.ProgramDb->scalar("SELECT sum(Diameter) FROM [Rx Detail Temp]").number();
  load();
  EXPECT_EQ(s.catalogue.CurRxName, name);
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT sum(Diameter) FROM [Rx Detail Temp]").number(), sum);
  EXPECT_EQ(form->DataListing.field("RxName").toString(), name);
  EXPECT_EQ(s.catalogue.RxModified, 0);
}

// A working copy whose name the data file does not know is dropped without a message.
TEST_F(LoadTest, WorkingCopyUnknownToTheLinkedFileIsReplacedByItsFirstPrescription) {
  s.app.ProgramDb->execute("INSERT INTO [Rx Detail Temp] (RxName, Surf, Type) VALUES ('Gone', 1, 'Flat')");
  const QString first = firstDetailName();
  load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(workingRows("Gone"), 0);
  EXPECT_GT(workingRows(first), 0);
  EXPECT_EQ(s.catalogue.CurRxName, first);
  EXPECT_EQ(form->DataListing.field("RxName").toString(), first);
}

TEST_F(LoadTest, NoPrescriptionAtAllEndsWithPleaseRestart) {
  dataFile()->execute("DELETE FROM [Rx Detail]");
  load();
  EXPECT_EQ(dialogs.messages(), QStringList{"Please restart Velmora."});
  EXPECT_EQ(dialogs.calls()[0].title, "Velmora");
  EXPECT_TRUE(s.app.Ended);
}

// RAISE(IGNORE) silently discards every insert into the working copy, so seeding never adds a row.
// The load stops with the same restart message as when there is no prescription at all.
TEST_F(LoadTest, SeedingThatAddsNoRowGivesUpAfterAFewTries) {
  s.app.ProgramDb->execute(
      "CREATE TRIGGER swallow BEFORE INSERT ON [Rx Detail Temp] BEGIN SELECT RAISE(IGNORE); END");
  load();
  EXPECT_EQ(dialogs.messages(), QStringList{"Please restart Velmora."});
  EXPECT_TRUE(s.app.Ended);
}

// A link path that does not exist is quietly reset to the relative default name.
TEST_F(LoadTest, MissingLinkFileIsReplacedByTheDefaultFile) {
  setDefault("LinkFilePath", folder.file("elsewhere/Lenses.lgf"));
  load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(defaultOf("LinkFilePath").toString(), "Velmora_data.lgf");
  EXPECT_EQ(listed().size(), 8);
}

// Every case falls back to the default data file. Only the missing file does so without a message.
TEST_F(LoadTest, LinkToAFileThatCannotServeFallsBackWithAMessage) {
  {
    QFile text(folder.file("notes.lgf"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("these are not prescriptions, just some text long enough to be looked at as a file header\n");
  }
  // This database has [Rx] but no [Rx Detail].
  db::Database::open(folder.file("partial.lgf"), true)->executeScript("CREATE TABLE [Rx] (RxName TEXT)");
  // A file of zero bytes.
  QFile(folder.file("empty.lgf")).open(QIODevice::WriteOnly);
  // The program database itself, which its connection holds: also under another name.
  ASSERT_EQ(::link(QFile::encodeName(folder.programDb()).constData(),
                   QFile::encodeName(folder.file("own.lgf")).constData()), 0);
  struct Case { const char* file; const char* problem; };
  const Case cases[] = {
      {"notes.lgf", "the file is damaged or is not a Velmora database"},
      {"partial.lgf", "it has no table [Rx Detail]"},
      {"empty.lgf", "the file is empty"},
      {"Velmora.tvl", "it has no table [Rx]"},
      {"own.lgf", "it has no table [Rx]"},
      {"missing.lgf", nullptr},  // a missing file is replaced without a word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The messages and Ended are reset, so each case is judged on its own load.
    dialogs.clear();
    s.app.Ended = false;
    setDefault("LinkFilePath", folder.file(c.file));
    load();
    if (c.problem) {
      EXPECT_EQ(dialogs.messages(),
                QStringList{"The lens and glass data file '" + folder.file(c.file) + "' cannot be linked: " +
                            c.problem + ".\r\n\r\nVelmora links '" + s.app.DataPath + "/Velmora_data.lgf' instead."});
      EXPECT_EQ(dialogs.calls()[0].flags, vbOKOnly | vbExclamation);
    } else {
      EXPECT_TRUE(dialogs.calls().empty());
    }
    EXPECT_FALSE(s.app.Ended);
    EXPECT_EQ(defaultOf("LinkFilePath").toString(), "Velmora_data.lgf");
    EXPECT_EQ(listed().size(), 8);
  }
}

// The default data file itself cannot serve: there is nothing to fall back on, so the load says
// why, once, and the program ends with the file as it was.
TEST_F(LoadTest, DefaultDataFileThatCannotBeOpenedIsReportedOnceAndEndsTheProgram) {
  // When the default file itself cannot serve, there is nothing to fall back on. The digest taken
  // before and after the load shows that the load leaves the file's bytes alone.
  const QString file = folder.dataFile();
  auto digest = [&] {
    QFile f(file);
    // If the file cannot be read, the digest is empty. In the missing case, empty is then compared
    // with empty.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
  };
  QByteArray original;
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    original = f.readAll();
  }
  auto rewrite = [&](const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  };
  // Fills the buffer from a fixed formula rather than a random source, so the case is the same on
  // every run.
  QByteArray noise(8192, '\0');
  for (int i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);

  struct Case {
    const char* name;
    std::function<void()> spoil;
    const char* why;
  };
  // Declared outside the cases so that the exclusive transaction stays open during the "in use"
  // load; it is released after the loop.
  std::unique_ptr<db::Database> holder;  // another program holding the file
  const Case cases[] = {
      {"missing", [&] { QFile::remove(file); }, "the file does not exist"},
      {"empty", [&] { rewrite({}); }, "the file is empty"},
      {"truncated", [&] { rewrite(original.left(original.size() / 2)); },
       "the file is damaged or is not a Velmora database"},
      {"random bytes", [&] { rewrite(noise); }, "the file is damaged or is not a Velmora database"},
      {"in use",
       [&] {
         // The earlier cases have spoiled the file, so the original bytes go back first. This way
         // only the lock stands in the way.
         rewrite(original);
         holder = db::Database::open(file);
         holder->execute("BEGIN EXCLUSIVE");
       },
       "the file is in use by another program"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    const QByteArray before = digest();
    dialogs.clear();
    s.app.Ended = false;
    load();
    EXPECT_EQ(dialogs.messages(), QStringList{"The lens and glass data file '" + s.app.DataPath +
                                              "/Velmora_data.lgf' cannot be opened: " + c.why +
                                              ".\r\n\r\nThis application will terminate. . ."});
    EXPECT_TRUE(s.app.Ended);
    EXPECT_EQ(digest(), before);
    EXPECT_EQ(defaultOf("LinkFilePath").toString(), "Velmora_data.lgf");
  }
  holder.reset();
}

TEST_F(LoadTest, LinkPathIsRecordedRelativeToTheDataFolderOnlyForItsOwnFiles) {
  test::TempFolder elsewhere;
  QFile::copy(folder.dataFile(), elsewhere.file("Shared.lgf"));
  struct Case {
    QString stored;
    QString recorded;
    QString linked;
  };
  const Case cases[] = {
      {"Velmora_data.lgf", "Velmora_data.lgf", folder.dataFile()},
      // An older absolute record of the folder's own file becomes relative.
      {folder.dataFile(), "Velmora_data.lgf", folder.dataFile()},
      {elsewhere.file("Shared.lgf"), elsewhere.file("Shared.lgf"), elsewhere.file("Shared.lgf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    setDefault("LinkFilePath", c.stored);
    load();
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(defaultOf("LinkFilePath").toString(), c.recorded);
    EXPECT_EQ(s.app.ProgramDb->scalar("SELECT file FROM pragma_database_list WHERE name = 'lgf'").toString(), c.linked);
  }
}

// The copy's program database links the copy's data file. A write through RunSQL reaches all 8
// prescriptions there and none in the original folder.
TEST_F(LoadTest, ACopiedDataFolderLinksAndWritesItsOwnCopy) {
  test::TempFolder copy;
  for (const QString& name : {QString("Velmora.tvl"), QString("Velmora_data.lgf")})
    ASSERT_TRUE(QFile::copy(folder.file(name), copy.file(name)));
  s.app.DataPath = copy.path();
  s.app.DbFile = copy.file("Velmora.tvl");
  app::OpenProgramDb(s);
  load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT file FROM pragma_database_list WHERE name = 'lgf'").toString(),
            copy.file("Velmora_data.lgf"));
  app::RunSQL(s, "UPDATE [Rx] SET Description = 'changed in the copy'");
  EXPECT_EQ(db::Database::open(copy.file("Velmora_data.lgf"))
                ->scalar("SELECT count(*) FROM [Rx] WHERE Description = 'changed in the copy'")
                .number(),
            8);
  EXPECT_EQ(dataFile()->scalar("SELECT count(*) FROM [Rx] WHERE Description = 'changed in the copy'").number(), 0);
}

// Once Mine.lgf has loaded, a bad new link falls back to Mine.lgf, the link in use, and not to the
// default file. Mine.lgf lies in the data folder, so it is recorded as a relative name.
TEST_F(LoadTest, RelinkingToABadFileKeepsTheLinkInUse) {
  QFile::copy(folder.dataFile(), folder.file("Mine.lgf"));
  setDefault("LinkFilePath", folder.file("Mine.lgf"));
  load();
  ASSERT_TRUE(dialogs.calls().empty());
  db::Database::open(folder.file("empty.lgf"), true)->executeScript("CREATE TABLE t (x)");
  // File > Link stores the new path and runs the load again on the visible window.
  setDefault("LinkFilePath", folder.file("empty.lgf"));
  form->Form_Load();
  ASSERT_EQ(dialogs.messages().size(), 1);
  EXPECT_TRUE(dialogs.messages()[0].endsWith("Velmora links '" + folder.file("Mine.lgf") + "' instead."));
  EXPECT_EQ(defaultOf("LinkFilePath").toString(), "Mine.lgf");
  EXPECT_EQ(s.app.ProgramDb->scalar("SELECT file FROM pragma_database_list WHERE name = 'lgf'").toString(),
            folder.file("Mine.lgf"));
  EXPECT_FALSE(s.app.Ended);
}

// Only Smith's rows are hidden: the user's own prescription and those with a NULL or empty author
// stay listed. The apostrophe in the name shows that the name is bound as the single parameter and
// is never written into the SQL.
TEST_F(LoadTest, AuthorSeesOwnAndUnownedPrescriptionsThroughABoundName) {
  auto data = dataFile();
  data->execute("UPDATE Rx SET Author = 'Smith'");
  data->execute("UPDATE Rx SET Author = ? WHERE RxName = 'Cooke Triplet f/4 50mm'", {"O'Brien"});
  data->execute("UPDATE Rx SET Author = NULL WHERE RxName = 'Newtonian 150mm f/8'");
  data->execute("UPDATE Rx SET Author = '' WHERE RxName = 'Spherical Mirror f/10'");
  // Closes this connection to the data file before the form opens it.
  data.reset();
  setDefault("Author", "O'Brien");
  load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_FALSE(s.settings.ListingSQL.contains("O'Brien"));
  EXPECT_EQ(s.settings.ListingParams.size(), 1u);
  EXPECT_EQ(listed(), QStringList({"Cooke Triplet f/4 50mm", "Newtonian 150mm f/8", "Spherical Mirror f/10"}));
  EXPECT_EQ(form->GridListing.toolTipText(), "3 Rx Record(s)");
}

// Only the exact spelling gets the unfiltered listing. With every row owned by Smith, the
// lowercase name sees nothing.
TEST_F(LoadTest, AdministratorInAnotherCaseIsAnOrdinaryAuthor) {
  dataFile()->execute("UPDATE Rx SET Author = 'Smith'");
  setDefault("Author", "administrator");
  load();
  EXPECT_NE(s.settings.ListingSQL, "SELECT * FROM [Rx] ORDER BY [RxName]");
  EXPECT_EQ(listed().size(), 0);
}

TEST_F(LoadTest, EmptyListingIsShownEmptyAndTheProgramGoesOn) {
  dataFile()->execute("UPDATE Rx SET Author = 'Smith'");
  setDefault("Author", "Nobody");
  MainForm& f = load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_FALSE(s.app.Ended);
  EXPECT_EQ(f.GridListing.toolTipText(), "0 Rx Record(s)");
  EXPECT_EQ(f.CommandExpand.caption(), "+");
  // The drawing scale falls back to D = 1 without a listed prescription.
  EXPECT_DOUBLE_EQ(canvas.ScaleTop(), 1.0);
}

// The lock follows "library" anywhere in the path, in any case, including a folder name. A partial
// word such as "Libra" does not lock. -1 means locked and 0 means unlocked.
TEST_F(LoadTest, LibraryLockFollowsTheLinkPathInAnyLetterCase) {
  struct Case { const char* file; bool locked; };
  const Case cases[] = {{"My Library.lgf", true}, {"LIBRARY.lgf", true}, {"library/Lenses.lgf", true},
                        {"Libra.lgf", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    QFileInfo target(folder.file(c.file));
    QDir().mkpath(target.absolutePath());
    QFile::copy(folder.dataFile(), target.filePath());
    setDefault("LinkFilePath", target.filePath());
    MainForm& f = load();
    EXPECT_EQ(s.settings.LibraryLocked, c.locked ? -1 : 0);
    EXPECT_EQ(f.MenuFileUnlockLibrary.enabled(), c.locked);
    EXPECT_EQ(f.MenuEdit.enabled(), !c.locked);
    EXPECT_EQ(f.MenuFileDelete.enabled(), !c.locked);
    EXPECT_EQ(f.GridDetail.enabled(), !c.locked);
  }
}

TEST_F(LoadTest, EveryPrescriptionLosesItsReadOnlyMark) {
  dataFile()->execute("UPDATE Rx SET [ReadOnly] = -1");
  load();
  EXPECT_EQ(dataFile()->scalar("SELECT count(*) FROM Rx WHERE [ReadOnly] <> 0").number(), 0);
}

// The trigger aborts every update of Rx, so clearing the marks fails. The load still goes on
// without a message, and all 8 marks remain.
TEST_F(LoadTest, DataFileThatRefusesWritesStillStarts) {
  dataFile()->execute("UPDATE Rx SET [ReadOnly] = -1");
  dataFile()->executeScript(
      "CREATE TRIGGER [No Writes] BEFORE UPDATE ON Rx BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly "
      "database'); END");
  load();
  EXPECT_TRUE(dialogs.calls().empty());
  EXPECT_FALSE(s.app.Ended);
  EXPECT_EQ(listed().size(), 8);
  EXPECT_EQ(dataFile()->scalar("SELECT count(*) FROM Rx WHERE [ReadOnly] <> 0").number(), 8);
}

// Each of the four menu values ticks its own item. A value with no menu item, such as 500, and
// NULL both tick 300.
TEST_F(LoadTest, SpotRayCountFollowsTheDefaults) {
  struct Case { Value spotPts; int ticked; };
  const Case cases[] = {{300, 300}, {700, 700}, {1250, 1250}, {2000, 2000}, {500, 300}, {Value::null(), 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spotPts.toString().toStdString());
    setDefault("SpotPts", c.spotPts);
    MainForm& f = load();
    EXPECT_EQ(f.MenuTraceSpotNumber300.checked(), c.ticked == 300);
    EXPECT_EQ(f.MenuTraceSpotNumber700.checked(), c.ticked == 700);
    EXPECT_EQ(f.MenuTraceSpotNumber1250.checked(), c.ticked == 1250);
    EXPECT_EQ(f.MenuTraceSpotNumber2000.checked(), c.ticked == 2000);
  }
}

// Large uses an aspect of 1.764 as a float, which is why the expected value is built from the
// float literal. With D = 25.4 the expected scale is left -89.6112, width 179.2224, top 25.4 and
// height -50.8. A diameter of 0 or NULL falls back to D = 1.
TEST_F(LoadTest, DrawingScaleComesFromTheFirstListedDiameter) {
  struct Case { Value dia; double d; };
  const Case cases[] = {{25.4, 25.4}, {0, 1}, {Value::null(), 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dia.toString().toStdString());
    dataFile()->execute("UPDATE Rx SET [Dia(1)] = ? WHERE RxName = 'AC254-100-A Achromat'", {c.dia});
    MainForm& f = load(LayoutSize::Large);
    // Requires the listed row and the current prescription to agree on their first five characters
    // before the scale is checked.
    ASSERT_EQ(f.DataListing.field("RxName").toString().left(5), s.catalogue.CurRxName.left(5));
    const double aspect = 1.764f;
    EXPECT_NEAR(canvas.ScaleLeft(), -2 * aspect * c.d, 1e-9);
    EXPECT_NEAR(canvas.ScaleTop(), c.d, 1e-12);
    EXPECT_NEAR(canvas.ScaleWidth(), 4 * aspect * c.d, 1e-9);
    EXPECT_NEAR(canvas.ScaleHeight(), -2 * c.d, 1e-12);
  }
}

// The window is maximised when the screen is exactly the preset's size, such as 800 x 600 for
// Small, and not on a larger screen. Either way its position is set at 15 twips per pixel. On 800
// x 600 the top is 4500 minus the height divided by 1.88, and the left centres the width.
TEST_F(LoadTest, WindowIsCentredOrMaximisedByLayout) {
  struct Case { LayoutSize size; int w, h; bool maximised; };
  const Case cases[] = {{LayoutSize::Small, 800, 600, true},    {LayoutSize::Small, 801, 600, false},
                        {LayoutSize::Medium, 1024, 768, true},  {LayoutSize::Medium, 1280, 1024, false},
                        {LayoutSize::MediumWide, 1920, 1080, true}, {LayoutSize::Large, 1920, 1200, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 on %2 x %3").arg(layoutPreset(c.size).layoutCode).arg(c.w).arg(c.h).toStdString());
    s.app.screen = ScreenInfo::fromPixels(c.w, c.h);
    MainForm& f = load(c.size);
    EXPECT_EQ(f.windowState(), c.maximised ? vbMaximized : vbNormal);
    const float d = c.size == LayoutSize::Large ? 1.96f : 1.88f;
    EXPECT_FLOAT_EQ(f.top(), c.h * 15 / 2.0f - f.height() / d);
    EXPECT_FLOAT_EQ(f.left(), c.w * 15 / 2.0f - f.width() / 2);
  }
}

// The printer gets an installed family in place of the missing font, keeps the stored size and
// fills transparently.
TEST_F(LoadTest, SettingsAreCopied) {
  setDefault("Suppress Hints", -1);
  setDefault("FontName", "No Such Font Anywhere");
  setDefault("FontSize", 10);
  load();
  EXPECT_EQ(s.settings.SuppressHints, -1);
  ASSERT_TRUE(s.app.printer);
  // A family that is installed here stands in for the missing one.
  EXPECT_EQ(s.app.printer->FontName(), installedFontFamily("No Such Font Anywhere"));
  EXPECT_TRUE(QFontDatabase::hasFamily(s.app.printer->FontName())) << s.app.printer->FontName().toStdString();
  EXPECT_DOUBLE_EQ(s.app.printer->FontSize(), 10);
  EXPECT_EQ(s.app.printer->FillStyle(), vbFSTransparent);
  EXPECT_FALSE(s.app.Ended);
}

// A NULL author stops the load with error 94 and ends the program.
TEST_F(LoadTest, NullSettingIsAFatalError) {
  setDefault("Author", Value::null());
  load();
  EXPECT_EQ(dialogs.messages(), QStringList{"Error:94 Invalid use of Null"});
  EXPECT_TRUE(s.app.Ended);
}

TEST_F(LoadTest, MissingProgramDatabaseEndsTheProgram) {
  s.app.DbFile = folder.file("nowhere.tvl");
  load();
  EXPECT_EQ(dialogs.messages(),
            QStringList{"Application could not find the database file 'Velmora.tvl' in the $ProgramData folder."
                        "\r\n\r\nThis application will terminate. . ."});
  EXPECT_TRUE(s.app.Ended);
}

// No keeps the window shown and the program database open. Yes ends the program, calls onEnd once
// and closes the database.
TEST_F(LoadTest, ClosingTheWindowAsksAndNoKeepsItOpen) {
  MainForm& f = load();
  f.show();
  dialogs.queueMsgBox(vbNo);
  EXPECT_FALSE(f.unload());
  EXPECT_TRUE(f.visible());
  EXPECT_FALSE(s.app.Ended);
  EXPECT_TRUE(s.app.ProgramDb != nullptr);
  ASSERT_EQ(dialogs.calls().size(), 1u);
  EXPECT_EQ(dialogs.calls()[0].prompt, "Are you sure you want to exit this application?");
  EXPECT_EQ(dialogs.calls()[0].flags, vbYesNo | vbQuestion);
  EXPECT_EQ(dialogs.calls()[0].title, "Velmora");

  int ended = 0;
  s.app.onEnd = [&] { ++ended; };
  dialogs.queueMsgBox(vbYes);
  EXPECT_TRUE(f.unload());
  EXPECT_TRUE(s.app.Ended);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(s.app.ProgramDb, nullptr);
}

TEST_F(LoadTest, ExitFromTheMenuEndsOnYesOnly) {
  MainForm& f = load();
  dialogs.queueMsgBox(vbNo);
  f.MenuFileExit_Click();
  EXPECT_FALSE(s.app.Ended);
  dialogs.queueMsgBox(vbYes);
  f.MenuFileExit_Click();
  EXPECT_TRUE(s.app.Ended);
  EXPECT_EQ(s.app.ProgramDb, nullptr);
}

// ---- LockControls ----

struct LockTest : LoadTest {
  // The 13 controls that LockControls turns on and off. The Edit menu is left out because its own
  // rules are tested separately.
  std::vector<Control*> lockable(MainForm& f) {
    return {&f.MenuFile,   &f.MenuView,         &f.MenuTrace,       &f.MenuPlot,          &f.GridDetail,
            &f.GridListing, &f.ComboDesignNM,   &f.TextUnits,       &f.TextObjectMedium, &f.TextObjectAngle,
            &f.TextObjectDistance, &f.TextObjectHeight, &f.CommandExpand};
  }
};

TEST_F(LockTest, LockingDisablesAllButTheEditMenu) {
  MainForm& f = load();
  f.LockControls(-1);
  for (Control* c : lockable(f)) EXPECT_FALSE(c->enabled()) << c->name().toStdString();
  EXPECT_TRUE(f.MenuEdit.enabled());
}

// The first pass sets only NewRxMode and the second only LibraryLocked; each disables Edit alone.
// Edit is enabled again before each lock, so the check sees what LockControls did.
TEST_F(LockTest, LockingDisablesTheEditMenuForANewPrescriptionOrALockedLibrary) {
  MainForm& f = load();
  for (int which = 0; which < 2; ++which) {
    s.catalogue.NewRxMode = which == 0 ? -1 : 0;
    s.settings.LibraryLocked = which == 1 ? -1 : 0;
    f.MenuEdit.setEnabled(true);
    f.LockControls(-1);
    EXPECT_FALSE(f.MenuEdit.enabled());
  }
}

// MenuPlot is set while the controls are locked, and unlocking leaves it as set. The angle and
// height boxes follow the object distance, so they are checked on their own.
TEST_F(LockTest, UnlockingEnablesAllButKeepsXYPlotAsItWas) {
  MainForm& f = load();
  for (bool plot : {false, true}) {
    f.LockControls(-1);
    f.MenuPlot.setEnabled(plot);
    f.MenuViewRefresh.setEnabled(false);
    f.MenuViewvlView.setEnabled(false);
    f.LockControls(0);
    EXPECT_EQ(f.MenuPlot.enabled(), plot);
    for (Control* c : lockable(f)) {
      if (c != &f.MenuPlot && c != &f.TextObjectAngle && c != &f.TextObjectHeight) {
        EXPECT_TRUE(c->enabled()) << c->name().toStdString();
      }
    }
    // The loaded prescription's object is at infinity: the angle applies, the height does not.
    ASSERT_EQ(f.TextObjectDistance.text(), "-INF");
    EXPECT_TRUE(f.TextObjectAngle.enabled());
    EXPECT_FALSE(f.TextObjectHeight.enabled());
    EXPECT_TRUE(f.MenuEdit.enabled());
    EXPECT_TRUE(f.MenuViewRefresh.enabled());
    EXPECT_TRUE(f.MenuViewvlView.enabled());
    EXPECT_TRUE(f.MenuViewMove.enabled());
    EXPECT_TRUE(f.MenuViewZoomIn.enabled());
    EXPECT_TRUE(f.MenuViewZoomOut.enabled());
    EXPECT_TRUE(f.MenuViewOptionsReset.enabled());
  }
}

// After a locked library is unlocked, Edit and the surface grid stay off, while the listing and
// the File menu come back.
TEST_F(LockTest, UnlockingALockedLibraryKeepsEditAndTheSurfaceGridOff) {
  MainForm& f = load();
  s.settings.LibraryLocked = -1;
  f.LockControls(-1);
  f.LockControls(0);
  EXPECT_FALSE(f.MenuEdit.enabled());
  EXPECT_FALSE(f.GridDetail.enabled());
  EXPECT_TRUE(f.GridListing.enabled());
  EXPECT_TRUE(f.MenuFile.enabled());
}

// With a new prescription in progress, unlocking does not turn vlView or Move back on, and Edit
// stays off.
TEST_F(LockTest, UnlockingDuringANewPrescriptionLeavesViewAndMoveAlone) {
  MainForm& f = load();
  s.catalogue.NewRxMode = -1;
  f.MenuViewvlView.setEnabled(false);
  f.MenuViewMove.setEnabled(false);
  f.LockControls(0);
  EXPECT_FALSE(f.MenuViewvlView.enabled());
  EXPECT_FALSE(f.MenuViewMove.enabled());
  EXPECT_FALSE(f.MenuEdit.enabled());
  EXPECT_TRUE(f.MenuViewRefresh.enabled());
}

// Expanding makes the surface grid (min(rows, 8) + 1) × 285 high. With eight or more rows that is
// 2565, which moves the listing down to 9600 and shrinks it to 2580. Collapsing disarms MoveSurf
// and unlocks the controls.
TEST_F(LockTest, ExpandAndCollapseTheSurfaceGrid) {
  MainForm& f = load(LayoutSize::Large);
  const double rows = s.app.ProgramDb->scalar("SELECT count(*) FROM [Rx Detail Temp]").number();
  f.LockControls(-1);
  f.CommandExpand_Click();  // "+": expands
  EXPECT_EQ(f.CommandExpand.caption(), "-");
  const float h = static_cast<float>(std::min<double>(rows, 8) + 1) * 285;
  EXPECT_FLOAT_EQ(f.GridDetail.height(), h);
  EXPECT_FLOAT_EQ(f.GridListing.top(), 7035 + h);
  EXPECT_FLOAT_EQ(f.GridListing.height(), 5145 - h);
  s.editing.MoveSurfArmed = -1;
  f.CommandExpand_Click();  // "-": collapses and unlocks
  EXPECT_EQ(f.CommandExpand.caption(), "+");
  EXPECT_EQ(s.editing.MoveSurfArmed, 0);
  EXPECT_FLOAT_EQ(f.GridListing.top(), 7035);
  EXPECT_FLOAT_EQ(f.GridListing.height(), 5145);
  EXPECT_TRUE(f.GridListing.enabled());
  // On the black trace display the button does nothing.
  display::SetPlotMode(f, display::PlotMode::TraceDisplay);
  f.CommandExpand_Click();
  EXPECT_EQ(f.CommandExpand.caption(), "+");
}

}  // namespace
