// The main window's load (linking the lens & glass data file, seeding the working copy,
// copying the defaults, building the listing), its unload, and the locking of its controls.
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/no_prescription.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_sql.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "catalogue/stored_rx_rules.h"
#include "editing/editing_state.h"
#include "imaging/imaging_state.h"
#include "optics/trace_state.h"
#include "optics/working_copy_rows.h"
#include "platform/canvas.h"
#include "platform/fonts.h"
#include "platform/format.h"
#include "platform/services.h"
#include "platform/vb.h"

namespace vm::app {

using namespace forms;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The seeding of the working copy gives up after this many copies that added no row.
constexpr int kSeedAttempts = 3;

// Reading a Null field into a text is run-time error 94, which ends the load.
QString textOf(const Value& v) {
  if (v.isNull()) throw VbError(94, QStringLiteral("Invalid use of Null"));
  return v.toString();
}

// Whether the linked file's prescription rxName keeps the lens file's rules, so that it can be
// loaded into the working copy.
bool Loadable(db::Database& pdb, const QString& rxName) { return catalogue::StoredRxRuleBroken(pdb, rxName).isEmpty(); }

// The first prescription of the linked file, in the order its surfaces were stored, that can be
// loaded; empty when none can.
QString FirstLoadableRx(db::Database& pdb) {
  enum : int { kRxName };  // the statement's one column
  auto names = pdb.query(QStringLiteral("SELECT [RxName] FROM [Rx Detail] GROUP BY [RxName] ORDER BY min(rowid)"));
  for (names->moveFirst(); !names->eof(); names->moveNext()) {
    const Value name = names->value(kRxName);
    if (name.isText() && Loadable(pdb, name.toString())) return name.toString();
  }
  return {};
}

}  // namespace

QString DataFileProblem(const QString& path, db::Database* programDb) {
  if (!FileExists(path)) return QStringLiteral("the file does not exist");
  if (QFileInfo(path).size() == 0) return QStringLiteral("the file is empty");
  try {
    // The program database is held by its own connection, which no second one could read.
    std::unique_ptr<db::Database> opened;
    std::error_code ec;
    db::Database* db = programDb;
    if (!db || !std::filesystem::equivalent(QFile::encodeName(path).toStdString(),
                                            QFile::encodeName(programDb->path()).toStdString(), ec)) {
      opened = db::Database::open(path);
      db = opened.get();
    }
    for (const QString& t : {QStringLiteral("Rx"), QStringLiteral("Rx Detail"), QStringLiteral("Glass Catalog")})
      if (!db->hasTable(t)) return QStringLiteral("it has no table [%1]").arg(t);
    // A truncated or overwritten file may still show its tables; its pages tell.
    if (db->scalar(QStringLiteral("PRAGMA main.quick_check(1)")).toString() != QLatin1String("ok"))
      return app::PlainDbReason(db::ErrorKind::Damaged);
  } catch (const db::DbError& e) {
    return app::PlainDbReason(e.number(), e.message());
  }
  return {};
}

namespace {

// The file now linked, or "" when none is.
QString linkedFile(db::Database& db) {
  if (!db.isAttached(app::kDataFileAlias)) return {};
  return db.scalar(QStringLiteral("SELECT file FROM pragma_database_list WHERE name = ?"), {app::kDataFileAlias})
      .toString();
}

}  // namespace

bool ReopenReplacedDataFile(AppState& s) {
  if (!s.app.ProgramDb) return true;
  db::Database& db = *s.app.ProgramDb;
  if (db.inTransaction() || !db.isAttached(kDataFileAlias) || !db.fileMoved(kDataFileAlias)) return true;
  const QString path = linkedFile(db);
  try {
    if (const QString problem = DataFileProblem(path, &db); !problem.isEmpty()) throw RuntimeError(0, problem);
    AttachDataFile(db, path);
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(QStringLiteral("The lens and glass data file '%1' was replaced or removed by another program, "
                                     "and the file now there cannot be opened: %2.")
                              .arg(path, e.plainReason()) +
                          kCrLf + QStringLiteral("Changes not saved yet stay in Velmora; they can be saved once "
                                                 "the file is back or another one is linked."),
                      vbOKOnly | vbExclamation);
    return false;
  }
  if (MainForm* f = s.app.mainForm) {
    // The list reads the new file and stays on the prescription it showed (the one the user has
    // just chosen, when the list's row change runs this); nothing is loaded by it.
    // The boxes bound to the list keep what they show, typed values not saved yet above all:
    // the list's moves would load them from the file's record.
    catalogue::ListingRowChangeGuard quiet(s.catalogue);
    struct Shown {
      forms::Control* box;
      Value value;
      bool changed;
    };
    std::vector<Shown> shown;
    for (forms::Control* box : std::initializer_list<forms::Control*>{
             &f->TextObjectMedium, &f->TextObjectDistance, &f->TextObjectAngle, &f->TextObjectHeight, &f->TextUnits})
      shown.push_back({box, box->boundValue(), box->dataChanged()});
    // A typed value stays pending only for the row it was typed against: in a file without that
    // prescription the list stands on another's, which the value must never go into.
    bool sameRow = false;
    SkipFailedStep(s.skippedSteps, [&] {
      const QString listed = f->DataListing.field(RxField::RxName).toString();
      f->DataListing.refresh();
      sameRow = !listed.isEmpty() && catalogue::MoveListingTo(*f, listed);
      if (!sameRow) catalogue::MoveListingTo(*f, s.catalogue.CurRxName);
    });
    for (const Shown& b : shown) {
      b.box->loadBoundValue(b.value);
      b.box->setDataChanged(b.changed && sameRow);
    }
  }
  s.dialogs->msgBox(QStringLiteral("The lens and glass data file '%1' was replaced by another program while Velmora "
                                   "had it open; Velmora now uses the file in its place.")
                        .arg(path),
                    vbOKOnly | vbExclamation);
  return true;
}

namespace {

// The data controls on the program database, and the window placed and sized as the layout
// wants it.
void PlaceWindow(MainForm& form, AppState& s) {
  for (DataControl* dc : {&form.DataDetail, &form.DataListing}) {
    dc->setDatabase(s.app.ProgramDb.get());
    dc->setDatabaseName(s.app.DbFile);
  }
  const ScreenInfo& screen = s.app.screen;
  if (form.windowState() == vbNormal) {
    // A little above the vertical centre.
    const float top = static_cast<float>(screen.heightTwips) / 2.0f - form.height() / form.preset.centringDivisor;
    const float left = static_cast<float>(screen.widthTwips) / 2.0f - form.width() / 2.0f;
    form.move(left, top, form.width(), form.height());
  }
  form.setWindowState(form.preset.maximisedAtLoad(static_cast<float>(screen.widthTwips / screen.twipsPerPixelX),
                                                  static_cast<float>(screen.heightTwips / screen.twipsPerPixelY))
                          ? vbMaximized
                          : vbNormal);
}

// The data file linked by the load, and the one the working copy was taken from: the one linked
// until now when File > Link runs the load again, else the one the settings name (the file the
// last run linked).
struct LinkedFiles {
  QString link;
  QString workingCopyFile;
};

// Links the data file the settings name, or the one in use (or the default file) when it cannot
// serve. False when the program has ended (nothing to fall back on). The settings are not
// written here: a start that fails afterwards leaves them as they were (StoreLink).
bool LinkDataFile(AppState& s, db::Database& pdb, db::Recordset& defaults, LinkedFiles& files) {
  Dialogs& dialogs = *s.dialogs;
  QString& link = files.link;
  link = app::ResolveLinkPath(s.app.DataPath, textOf(defaults.value(DefaultsField::LinkFilePath)));
  files.workingCopyFile = [&] {
    const QString attached = linkedFile(pdb);
    return attached.isEmpty() ? link : attached;
  }();
  const QString defaultFile = s.app.DataPath + QLatin1Char('/') + app::kDataFileName;
  if (!FileExists(link)) link = defaultFile;

  // The new file is checked before the old link is given up: a file that cannot serve would
  // otherwise leave the program without data, unable to start again. The link in use (or the
  // default file) stays, and the setting is made to name it.
  if (QString problem = DataFileProblem(link, &pdb); !problem.isEmpty()) {
    QString current = linkedFile(pdb);
    QString fallback = (!current.isEmpty() && DataFileProblem(current, &pdb).isEmpty()) ? current : defaultFile;
    if (app::SamePathNoCase(fallback, link) || !DataFileProblem(fallback, &pdb).isEmpty()) {
      // Nothing to fall back on: the program cannot go on without its data; say why, once.
      app::SetMousePointer(s, app::vbArrow);
      dialogs.msgBox(QStringLiteral("The lens and glass data file '%1' cannot be opened: %2.").arg(link, problem) +
                         kCrLf + kCrLf + QStringLiteral("This application will terminate. . ."),
                     vbOKOnly | vbExclamation);
      app::EndProgram(s);
      return false;
    }
    dialogs.msgBox(QStringLiteral("The lens and glass data file '%1' cannot be linked: %2.").arg(link, problem) +
                       kCrLf + kCrLf + QStringLiteral("Velmora links '%1' instead.").arg(fallback),
                   vbOKOnly | vbExclamation);
    link = fallback;
  }
  app::DoEvents(s);
  app::AttachDataFile(pdb, link);
  app::DoEvents(s);
  return true;
}

// The settings name the file linked, as LinkPathToStore records it: a file inside the data folder
// relative to it, so that a copy of the folder links its own file. A record that named another
// file is replaced; an absolute record of the file linked, from before such files were recorded
// relative to the folder, is recorded anew where the program database can be written.
void StoreLink(AppState& s, db::Recordset& defaults, LinkedFiles& files) {
  const QString stored = textOf(defaults.value(DefaultsField::LinkFilePath));
  const QString toStore = app::LinkPathToStore(s.app.DataPath, files.link);
  if (toStore == stored) return;
  const bool sameFile = app::ResolveLinkPath(s.app.DataPath, stored) == files.link;
  try {
    defaults.edit();
    defaults.setValue(DefaultsField::LinkFilePath, toStore);
    defaults.update();
  } catch (const db::DbError&) {
    defaults.cancelUpdate();
    if (!sameFile) throw;
  }
}

// Seeds the working copy with a prescription when it holds none: the first that can be loaded.
// False when none can, or the copies add nothing.
bool SeedWorkingCopy(AppState& s, db::Database& pdb) {
  for (int attempt = 0;; ++attempt) {
    if (optics::WorkingCopyRowCount(pdb) > 0) return true;
    const QString first = FirstLoadableRx(pdb);
    if (first.isEmpty() || attempt >= kSeedAttempts) return false;
    catalogue::CopyRxIntoWorkingCopy(s, first);
  }
}

// The working copy's prescription becomes the current one. The linked file must
// know it; otherwise its first one is taken.
void TakeWorkingCopyRx(AppState& s, db::Database& pdb, const LinkedFiles& files) {
  s.catalogue.CurRxName = textOf(optics::WorkingCopyRxName(pdb));

  const Value found = app::DLookup(s, app::FieldName(app::SurfaceField::RxName), QStringLiteral("Rx Detail"),
                                   QStringLiteral("[RxName] = ?"), QStringLiteral("NO FILE"), {s.catalogue.CurRxName});
  const bool known = !(found.isText() && found.toString() == QLatin1String("NO FILE"));
  // A working copy taken from another file (the link was replaced, or File > Link chose
  // another file): the same name may stand for another prescription here, whose row its
  // results must not reach. The linked file's own rows of that name replace it, when they
  // can be loaded.
  const bool otherFile = !app::SamePathNoCase(files.workingCopyFile, files.link);
  if (!known || (otherFile && !Loadable(pdb, s.catalogue.CurRxName))) {
    // The file's first prescription that can be loaded; none: the working copy stays, shown
    // by nothing (the list's check in the load).
    const QString replacement = FirstLoadableRx(pdb);
    if (!replacement.isEmpty()) {
      catalogue::CopyRxIntoWorkingCopy(s, replacement);
      // The listing is positioned on the name below: let it find the prescription now shown.
      s.catalogue.CurRxName = replacement;
    }
  } else if (otherFile) {
    catalogue::CopyRxIntoWorkingCopy(s, s.catalogue.CurRxName);
  }
}

// The author, the hints and the number of spot points from the settings.
void ReadSettings(MainForm& form, AppState& s, db::Recordset& defaults) {
  s.settings.CurAuthor = textOf(defaults.value(DefaultsField::Author));
  Value hints = defaults.value(DefaultsField::SuppressHints);
  if (hints.isNull()) throw VbError(94, QStringLiteral("Invalid use of Null"));
  s.settings.SuppressHints = hints.number() != 0 ? -1 : 0;
  Value spot = defaults.value(DefaultsField::SpotPts);
  if (spot.isNumber()) {
    const double n = spot.number();
    if (n == 300) form.MenuTraceSpotNumber300_Click();
    else if (n == 700) form.MenuTraceSpotNumber700_Click();
    else if (n == 1250) form.MenuTraceSpotNumber1250_Click();
    else if (n == 2000) form.MenuTraceSpotNumber2000_Click();
  }
}

// The printer font. Printing goes to PDF, so there is no printer driver to miss; a font
// that is not installed is replaced by an installed family, and a missing size keeps the
// printer's own.
void SetPrinterFont(AppState& s, db::Recordset& defaults) {
  if (!s.app.printer) s.app.printer = std::make_unique<Printer>();
  Value fontName = defaults.value(DefaultsField::FontName);
  Value fontSize = defaults.value(DefaultsField::FontSize);
  s.app.printer->setFontName(installedFontFamily(fontName.isNull() ? QString() : fontName.toString()));
  if (fontSize.isNumber()) s.app.printer->setFontSize(static_cast<float>(fontSize.number()));
  s.app.printer->setFillStyle(vbFSTransparent);
}

// The list of this author's prescriptions, and the surface grid on the working
// copy as seeded (it is drawn once its indices are computed).
void OpenListing(MainForm& form, AppState& s) {
  // The author is a bound value, never part of the statement's text.
  const catalogue::SqlCondition own = catalogue::AllOf({catalogue::ListingAuthorCondition(s.settings.CurAuthor)});
  s.settings.ListingSQL = catalogue::SelectRx(own, QStringLiteral("[RxName]"));
  s.settings.ListingParams = own.params;
  form.DataListing.setRecordSource(s.settings.ListingSQL, s.settings.ListingParams);
  form.DataListing.setRecordsetType(1);
  form.DataListing.refresh();
  {
    catalogue::DetailRowChangeGuard notYet(s.catalogue);
    form.DataDetail.refresh();
  }
}

// The per-run state, the list's collapsed place and the drawing's scale from the
// first listed prescription's Dia(1).
void ResetRunState(MainForm& form, AppState& s) {
  s.imaging.BlankMapRow = QStringLiteral("0   ").repeated(41);
  s.editing.MeasurePending = 0;
  s.catalogue.RxModified = 0;
  form.TextZone.setText(Format(0.707, QStringLiteral("0.##0")));

  form.GridListing.move(form.GridListing.left(), form.preset.listingTopCollapsed, form.GridListing.width(),
                        form.preset.listingHeightCollapsed);
  app::DoEvents(s);
  form.GridListing.refresh();
  s.editing.InsertedSurf = 0;
  form.setScaleMode(vbTwips);

  double d = app::NzNum(form.DataListing.field(RxField::Dia1));
  if (d == 0) d = 1;
  if (Canvas* canvas = form.Plot.canvas()) {
    const double aspect = s.app.PlotAspect;
    canvas->Scale(-2 * aspect * d, d, 2 * aspect * d, -d);
  }
  s.catalogue.SortOrder.clear();
}

// The grids' number formats and alignments.
void FormatGridColumns(MainForm& form) {
  struct ColumnFormat {
    DataGrid* grid;
    int column;
    const char* format;  // "" keeps the designed format
    int16_t alignment;   // -1 keeps the designed alignment
  };
  const ColumnFormat formats[] = {
      {&form.GridDetail, 1, "", dbgCenter},
      {&form.GridDetail, 4, "#####0.000", dbgRight},
      {&form.GridDetail, 5, "#####0.000", dbgRight},
      {&form.GridDetail, 6, "#####0.000", dbgRight},
      {&form.GridDetail, 7, "#0.00000000", dbgRight},
      {&form.GridDetail, 8, "0.000000E+00", -1},
      {&form.GridDetail, 9, "0.000000E+00", -1},
      {&form.GridDetail, 10, "0.000000E+00", -1},
      {&form.GridDetail, 11, "#####0.000", -1},
      {&form.GridListing, 3, "#######0.000", dbgRight},
      {&form.GridListing, 4, "#####0.000", dbgRight},
      {&form.GridListing, 5, "", dbgCenter},
      {&form.GridListing, 6, "#####0.0", dbgCenter},
      {&form.GridListing, 7, "#######0.00", dbgCenter},
      // RelF, the focal length in millimetres the drawing writes at full precision: to the
      // thousandth, as Design FL, so that it fits its column.
      {&form.GridListing, Position(RxField::RelF), "#######0.000", dbgRight},
      // SFactor, the lens view's scale, which Zoom Out multiplies by 4 / 3: to the thousandth,
      // as Dia(1), so that a repeating fraction fits its column.
      {&form.GridListing, Position(RxField::SFactor), "#####0.000", dbgRight},
  };
  for (const ColumnFormat& f : formats) {
    GridColumn& col = f.grid->column(f.column);
    if (*f.format) col.setNumberFormat(QString::fromLatin1(f.format));
    if (f.alignment >= 0) col.setAlignment(f.alignment);
  }
}

// The list on the working copy's prescription. An empty listing (no
// prescription visible to this author) is shown empty rather than ending the program. True when
// the list shows no prescription that can be loaded.
bool PositionListing(MainForm& form, AppState& s) {
  DataControl& listing = form.DataListing;
  listing.moveLast();
  form.GridListing.setToolTipText(QString::number(listing.recordCount()) + QStringLiteral(" Rx Record(s)"));
  const QString current = s.catalogue.CurRxName;
  const bool listed = listing.findFirst([&current](const db::Recordset& rs) {
    return rs.value(RxField::RxName).toString().compare(current, Qt::CaseInsensitive) == 0;
  });
  if (!listed && listing.recordCount() > 0) {
    // The list does not show the working copy's prescription (another author's, for one): an
    // edit and a save would reach a prescription the user cannot see. The list's first
    // prescription that can be loaded is taken instead, as choosing it there would load it;
    // when none can, the list stays on its first and the window shows none (in the load).
    int row = 0;
    for (; row < listing.recordCount(); ++row) {
      listing.setBookmark(row);
      if (Loadable(*s.app.ProgramDb, listing.field(RxField::RxName).toString())) break;
    }
    if (row == listing.recordCount()) {
      listing.moveFirst();
      return true;
    }
    s.catalogue.CurRxName = listing.field(RxField::RxName).toString();
    catalogue::CopyRxIntoWorkingCopy(s, s.catalogue.CurRxName);
    catalogue::DetailRowChangeGuard notYet(s.catalogue);
    form.DataDetail.refresh();
  }
  return false;
}

// A library (a linked file whose path says so) is locked: Edit, File > Delete Rx and the surface
// grid are off, File > Unlock Library on.
void ApplyLibraryLock(MainForm& form, AppState& s, const QString& link) {
  const bool library = link.toUpper().contains(QLatin1String("LIBRARY"));
  s.settings.LibraryLocked = library ? -1 : 0;
  form.MenuFileUnlockLibrary.setEnabled(library);
  form.MenuEdit.setEnabled(!library);
  form.MenuFileDelete.setEnabled(!library);
  form.GridDetail.setEnabled(!library);
}

}  // namespace

void MainForm::Form_Load() {
  AppState& s = state;
  Dialogs& dialogs = *s.dialogs;
  // Every run-time error of the load ends the program; a fault of the program itself goes on to
  // the gui, which shows it.
  auto fatal = [&](const RuntimeError& e) {
    app::SetMousePointer(s, app::vbArrow);
    dialogs.msgBox(QStringLiteral("Error:") + QString::number(e.number()) + QLatin1Char(' ') + e.message());
    app::EndProgram(s);
  };

  // The data file, the working copy and the settings: a run-time error here ends the program,
  // which cannot go on without them.
  std::unique_ptr<db::Recordset> defaults;
  LinkedFiles files;
  std::optional<db::Transaction> loadWrites;
  try {
    PlaceWindow(*this, s);
    if (!FileExists(s.app.DbFile) || !s.app.ProgramDb) {
      dialogs.msgBox(QStringLiteral("Application could not find the database file 'Velmora.tvl' in the $ProgramData "
                                    "folder.") +
                     kCrLf + kCrLf + QStringLiteral("This application will terminate. . ."));
      app::EndProgram(s);
      return;
    }
    db::Database& pdb = *s.app.ProgramDb;
    defaults = pdb.openTable(QStringLiteral("Program Defaults"));
    defaults->moveFirst();
    if (!LinkDataFile(s, pdb, *defaults, files)) return;
    // What the load writes (the link's record, the working copy seeded or replaced) is kept only
    // when the load succeeds: a start that fails writes nothing.
    loadWrites.emplace(pdb);
    StoreLink(s, *defaults, files);
    if (!SeedWorkingCopy(s, pdb)) {
      loadWrites.reset();
      dialogs.msgBox(QStringLiteral("Please restart Velmora."));
      app::EndProgram(s);
      return;
    }
    TakeWorkingCopyRx(s, pdb, files);
    ReadSettings(*this, s, *defaults);
  } catch (const RuntimeError& e) {
    loadWrites.reset();
    fatal(e);
    return;
  }

  // A printer font that cannot be set is only a step skipped: printing still works.
  SkipFailedStep(s.skippedSteps, [&] { SetPrinterFont(s, *defaults); });

  // The listing, the per-run state and the window.
  bool noneLoadable = false;  // the list shows no prescription that can be loaded
  // The list's row change would load each row the list passes over here, replacing the working
  // copy just seeded; the load only positions the list on the current prescription.
  try {
    catalogue::ListingRowChangeGuard quiet(s.catalogue);
    defaults.reset();
    OpenListing(*this, s);
    ResetRunState(*this, s);
    FormatGridColumns(*this);
    app::DoEvents(s);
    noneLoadable = PositionListing(*this, s);
    setCaption(QStringLiteral("Velmora ") + s.catalogue.CurRxName);

    catalogue::SetGridExpanded(*this, true);
    CommandExpand_Click();
    app::SetMousePointer(s, app::vbArrow);
    MenuPlot.setEnabled(false);
    loadWrites->commit();
  } catch (const RuntimeError& e) {
    loadWrites.reset();
    fatal(e);
    return;
  }

  // A data file that cannot be written (read-only, or a library on a read-only medium) keeps
  // its ReadOnly marks; the program starts all the same.
  SkipFailedStep(s.skippedSteps, [&] { app::RunSQL(s, QStringLiteral("UPDATE Rx SET [ReadOnly] = 0")); });

  s.trace.HintShown = 0;
  s.trace.TiltLimitShown = 0;
  ApplyLibraryLock(*this, s, files.link);

  // A list that shows no prescription (none visible to this author) leaves the program running,
  // so that the author can be changed, but shows none: not the working copy it keeps hidden.
  if (app::ListingShowsNone(*this) || noneLoadable) {
    app::ShowNoPrescription(*this);
  } else {
    app::ShowPrescriptionsAgain(*this);
  }
}

void MainForm::Form_Unload(int16_t& Cancel) {
  // The close box takes no focus: the box being typed into is checked first, as File > Exit is.
  if (!validateActive()) {
    Cancel = -1;
    return;
  }
  MenuFileExit_Click();
  // Reached with the program still running only when the user answered No.
  if (!state.app.Ended) Cancel = -1;
}

void MainForm::LockControls(int16_t lock) {
  const int16_t libraryLocked = state.settings.LibraryLocked;
  if (lock == -1) {
    for (Control* c : std::initializer_list<Control*>{
             &MenuFile, &MenuEdit, &MenuView, &MenuTrace, &MenuPlot, &GridDetail, &GridListing, &ComboDesignNM,
             &TextUnits, &TextObjectMedium, &TextObjectAngle, &TextObjectDistance, &TextObjectHeight, &CommandExpand})
      c->setEnabled(false);
  } else {
    MenuFile.setEnabled(true);
    MenuEdit.setEnabled(libraryLocked == 0);
    MenuView.setEnabled(true);
    MenuTrace.setEnabled(true);
    GridDetail.setEnabled(libraryLocked == 0);
    for (Control* c : std::initializer_list<Control*>{&GridListing, &ComboDesignNM, &TextUnits, &TextObjectMedium,
                                                      &TextObjectDistance, &CommandExpand})
      c->setEnabled(true);
    // An object at infinity has a field angle and no height, one at a distance a height and no
    // angle: the box that does not apply stays off, as the distance box left it.
    const bool infinite = TextObjectDistance.text() == QLatin1String("-INF");
    TextObjectAngle.setEnabled(infinite);
    TextObjectHeight.setEnabled(!infinite);
    if (state.catalogue.NewRxMode == 0) {
      MenuViewvlView.setEnabled(true);
      MenuViewMove.setEnabled(true);
    }
    for (Control* c : std::initializer_list<Control*>{&MenuViewRefresh, &MenuViewZoomIn, &MenuViewZoomOut,
                                                      &MenuViewOptionsReset})
      c->setEnabled(true);
  }
  // The Edit menu last, from the new-prescription mode and the library lock.
  if (state.catalogue.NewRxMode == -1) {
    MenuEdit.setEnabled(false);
  } else {
    MenuEdit.setEnabled(libraryLocked == 0);
  }
}

}  // namespace vm::app
