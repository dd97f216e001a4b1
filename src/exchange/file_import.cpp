// File > Import: every prescription of a lens & glass data file, a lens export file, an older
// prescription database or a Zemax lens file copied into the linked lens & glass data file,
// asking before one of the same name is written over; then the file's first prescription is
// shown.
//
// Choices made on purpose:
// - A locked library file is not written into. A modified working copy is offered for saving
//   once a file is chosen, before anything is read or written (the import replaces it).
// - The program's own database files are refused by what they are, the same file however its
//   path is spelt, so that an import never reads the rows it is deleting.
// - The whole file is read before anything is written. Each prescription is then written in one
//   transaction, its header with its surfaces or nothing. A prescription the data file cannot
//   hold (no usable name, no surfaces) is left out and named in the closing message.
// - Pending events run between prescriptions, never inside one's transaction.
// - Every question (whether to write over a prescription of the same name, and over all of them)
//   is asked once the file is read and before anything is written: no box waits for the user
//   while the import's transaction keeps the lens file locked for other programs. A
//   prescription that another program stores meanwhile under a name the user was not asked
//   about is not written over; the closing message names it.
// - "Import Operation Complete!" follows only an import that imported something; one that
//   imported nothing says so. A failure stops the import; what was imported before it stays.
// - The prescription shown afterwards is the first of the file that the data file holds.
#include <QFile>
#include <QSet>
#include <optional>

#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "catalogue/stored_rx_rules.h"
#include "exchange/import_rx.h"
#include "exchange/import_sources.h"
#include "optics/refractive_indices.h"
#include "optics/trace_state.h"
#include "platform/db/table_source.h"

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kImportError = QStringLiteral("An unspecified import error has occurred.");
const QString kCancelled = kCrLf + kCrLf + QStringLiteral("Import operation cancelled.");

enum class Overwrite { NotAsked, AskEach, ReplaceAll };

struct ImportRun {
  bool zemax = false;
  Overwrite choice = Overwrite::NotAsked;
  int lastAnswer = 0;  // the last answer to an overwrite question; 0: none asked
  int imported = 0;    // prescriptions added or written over
  QStringList left;    // prescriptions left out, and why
};

bool IsProgramFile(AppState& s, const QString& chosen) {
  const QString& dataPath = s.app.DataPath;
  const Value link =
      app::DLookup(s, app::FieldName(app::DefaultsField::LinkFilePath), QStringLiteral("Program Defaults"), QString(), QString());
  return exchange::IsOneOfFiles(chosen, {dataPath + QStringLiteral("/") + app::kDataFileName,
                                         dataPath + QStringLiteral("/") + app::kProgramDbName,
                                         app::ResolveLinkPath(dataPath, link.toString())});
}

// The Zemax route: the file converted into a fresh scratch lens export file. False when the
// import ends here (the user has been told why).
bool ConvertZemaxFile(MainForm& f, const QString& chosen, const QString& scratch) {
  AppState& s = f.state;
  const QString templateFile = s.app.DataPath + QStringLiteral("/") + app::kStructureFileName;
  if (QFile::exists(scratch)) QFile::remove(scratch);
  if (!QFile::copy(templateFile, scratch)) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf +
                      QStringLiteral("The empty lens export file '%1' cannot be copied to '%2'.")
                          .arg(app::kStructureFileName, exchange::kScratchFileName));
    return false;
  }
  QFile(scratch).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const int16_t r = f.zmxImport(chosen);
  if (r == 1) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(QStringLiteral("Velmora was unable to parse the surface information in the selected .zmx file") +
                      kCancelled);
    return false;
  }
  if (r == 2) {
    // zmxImport has said why and that nothing is imported: one refusal, one message.
    app::SetMousePointer(s, app::vbArrow);
    return false;
  }
  if (r > 2 && f.zmxFindMedia(r))
    s.dialogs->msgBox(QStringLiteral("Their were problems identifying glass media in the imported design that may ") +
                      kCrLf +
                      QStringLiteral("impact proper display of this Rx. Be sure to review media shown for each surface."));
  return true;
}

// Asks about a clash; true when the stored prescription is to be written over. Sets stop on
// Cancel.
bool ReplaceClash(AppState& s, ImportRun& run, const QString& name, bool& stop) {
  if (run.choice == Overwrite::ReplaceAll) return true;
  run.lastAnswer = s.dialogs->msgBox(QStringLiteral("Attempting to import Rx '") + name +
                                         QStringLiteral("' which already exists in the Velmora database. Overwrite "
                                                        "existing design?"),
                                     vbYesNoCancel | vbInformation);
  stop = run.lastAnswer == vbCancel;
  return run.lastAnswer == vbYes;
}

// After the first Yes: on the Zemax route (one prescription) ask for each clash; otherwise ask
// whether to write over every further one.
void AskOverwriteAll(AppState& s, ImportRun& run, bool& stop) {
  if (run.choice != Overwrite::NotAsked) return;
  if (run.zemax) {
    run.choice = Overwrite::AskEach;
    return;
  }
  run.lastAnswer =
      s.dialogs->msgBox(QStringLiteral("Overwrite all existing Rx with import designs of same name?"), vbYesNoCancel);
  if (run.lastAnswer == vbCancel) stop = true;
  else run.choice = run.lastAnswer == vbYes ? Overwrite::ReplaceAll : Overwrite::AskEach;
}

void Progress(MainForm& f, const QString& caption) {
  f.MenuImport.setCaption(caption);
  SkipFailedStep(f.state.skippedSteps, [&] { app::DoEvents(f.state); });
}

// The file compares names without regard to the case of the letters A to Z (SQLite's NOCASE).
QString NoCaseKey(const QString& name) {
  QString key = name;
  for (QChar& ch : key)
    if (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) ch = QChar(ch.unicode() + ('a' - 'A'));
  return key;
}

// What the import writes: the prescriptions of the file to write, in its order, each as new or
// over the stored one of its name.
struct ImportPlan {
  struct Entry {
    size_t row;
    bool over;
  };
  std::vector<Entry> entries;
  // Why the lens file could not even be read for the questions (damaged, busy): nothing written.
  QString failure;
};

// The questions of the import, asked before anything is written, so that no box waits for the
// user inside its transaction: the notice that it may take long, then for each prescription of a
// name the file holds already (or one written before it in the same import) whether to write
// over it, until the user cancels. Prescriptions the data file cannot hold are left out and
// named.
ImportPlan PlanImport(AppState& s, ImportRun& run, const std::vector<exchange::ImportedRx>& rows) {
  if (!run.zemax)
    s.dialogs->msgBox(QStringLiteral("If you are importing a large library file, be advised that the import procedure "
                                     "may take several minutes.") +
                      kCrLf + QStringLiteral("A message will be displayed when the import procedure is complete."));
  ImportPlan plan;
  QSet<QString> written;
  for (size_t i = 0; i < rows.size(); ++i) {
    const QString refusal = exchange::ImportRefusal(rows[i], static_cast<int>(i));
    if (!refusal.isEmpty()) {
      run.left << refusal;
      continue;
    }
    const QString name = rows[i].record[exchange::Slot(RxField::RxName)]->toString();
    const QString key = NoCaseKey(name);
    std::optional<int64_t> stored;
    try {
      stored = exchange::StoredRxRow(*s.app.ProgramDb, name);
    } catch (const RuntimeError& e) {
      plan.failure = QStringLiteral("'%1' could not be written: %2.").arg(name, e.plainReason());
      break;
    }
    if (!written.contains(key) && !stored) {
      plan.entries.push_back({i, false});
      written.insert(key);
      continue;
    }
    bool stop = false;
    if (ReplaceClash(s, run, name, stop)) {
      plan.entries.push_back({i, true});
      written.insert(key);
      AskOverwriteAll(s, run, stop);
    }
    if (stop) break;
  }
  return plan;
}

// One prescription as planned. Throws what the writing throws.
void ImportOne(MainForm& f, ImportRun& run, const exchange::ImportedRx& rx, bool over) {
  AppState& s = f.state;
  db::Database& db = *s.app.ProgramDb;
  const QString name = rx.record[exchange::Slot(RxField::RxName)]->toString();
  const std::optional<int64_t> stored = exchange::StoredRxRow(db, name);
  // Stored by another program since the questions: it is not written over unasked.
  if (stored && !over) {
    run.left << QStringLiteral("'%1' was stored by another program during the import and was not imported.").arg(name);
    return;
  }
  Progress(f, (stored ? QStringLiteral("                          ...Updating ")
                      : QStringLiteral("                                 ...Importing ")) +
                  name);
  exchange::WriteImportedRx(db, rx, stored);
  ++run.imported;
}

// The list re-read with its count, on the last row, quietly.
void RereadListing(MainForm& f) {
  catalogue::ListingRowChangeGuard quiet(f.state.catalogue);
  f.DataListing.refresh();
  f.DataListing.moveLast();
  catalogue::SetListingCountTip(f);
}

// The first of the file's prescriptions that the data file holds, as it is stored there.
QString FirstStored(AppState& s, const std::vector<exchange::ImportedRx>& rows) {
  for (const exchange::ImportedRx& rx : rows) {
    const std::optional<Value>& name = rx.record[exchange::Slot(RxField::RxName)];
    if (!name) continue;
    const Value stored = s.app.ProgramDb->scalar(
        QStringLiteral("SELECT RxName FROM [Rx] WHERE RxName = ? COLLATE NOCASE"), {name->toString()});
    if (stored.isText()) return stored.toString();
  }
  return {};
}

// The prescription to show loaded through the list, as choosing it there loads it.
void ShowImported(MainForm& f, const QString& name) {
  AppState& s = f.state;
  // Loading and redrawing the same rows say a missing index once.
  const optics::OneMissingIndexMessage once(s.trace);
  if (!name.isEmpty() && catalogue::MoveListingQuietlyTo(f, name)) {
    f.GridListing_RowColChange(-1, app::Position(RxField::RxName));
  } else {
    // Not in the list as filtered: the working copy follows its own prescription's stored rows,
    // unless another program has left them unloadable (the working copy then stays).
    if (catalogue::LoadRefusal(s, s.catalogue.CurRxName).isEmpty())
      catalogue::CopyRxIntoWorkingCopy(s, s.catalogue.CurRxName);
    // The list back on it, so that the design wavelength below is its own, not the last row's.
    catalogue::MoveListingQuietlyTo(f, s.catalogue.CurRxName);
    f.DataDetail.refresh();
    // The stored rows again: nothing is left to save, and the Trace menu is usable again.
    f.MenuFileSave.setEnabled(false);
    f.MenuTrace.setEnabled(true);
  }
  // A stored wavelength the window cannot use stays out of the box, which keeps the line the
  // load used instead; the rows read again get their indices for it.
  if (catalogue::StoredDesignNmUsable(f.listing(RxField::DesignNm).value()))
    f.ComboDesignNM.setText(f.listing(RxField::DesignNm).text());
  else
    optics::UpdateRxIndices(s);
  f.MenuViewRefresh_Click();
}

QString ClosingMessage(const ImportRun& run) {
  const bool declined = run.lastAnswer == vbNo || run.lastAnswer == vbCancel;
  const QString left = run.left.join(kCrLf);
  QString text;
  if (run.imported > 0 && !declined) text = QStringLiteral("Import Operation Complete!");
  else if (run.imported == 0 && !declined) text = QStringLiteral("No prescription was imported.");
  if (!left.isEmpty()) text += (text.isEmpty() ? QString() : kCrLf + kCrLf) + left;
  return text;
}

// The file to import, once the import may go on: the expanded view folded back, the library not
// locked, a file chosen that is not one of the program's own, the working copy's changes saved
// when the user wants. Empty when the import ends here.
QString ChooseImportFile(MainForm& f) {
  AppState& s = f.state;
  SkipFailedStep(s.skippedSteps, [&] {
    if (f.state.catalogue.GridExpanded) f.CommandExpand_Click();
  });
  if (s.settings.LibraryLocked == -1) {
    s.dialogs->msgBox(QStringLiteral("The linked 'Library' data file is locked: its Rx data records may not be changed "
                                     "without first selecting 'Unlock Library' from the <File> Menu."),
                      vbOKOnly | vbInformation);
    return {};
  }
  const QString chosen = s.dialogs->openFile(QStringLiteral("Open"), exchange::kImportFilter);
  if (chosen.isEmpty()) return {};
  if (IsProgramFile(s, chosen)) {
    s.dialogs->msgBox(QStringLiteral("You cannot import from the database bound to this application!"),
                      vbOKOnly | vbInformation);
    return {};
  }
  // The working copy is replaced by the import: its changes are saved first when the user wants.
  if (!catalogue::OfferToSaveEdits(f)) return {};
  return chosen;
}

// Reads every prescription of the chosen file (a Zemax file through a scratch lens export file)
// into rows before anything is written. False when the import ends here (the user has been told
// why).
bool ReadImportFile(MainForm& f, const QString& chosen, ImportRun& run, std::vector<exchange::ImportedRx>& rows) {
  AppState& s = f.state;
  run.zemax = exchange::IsZemaxFile(chosen);
  QString source = chosen;
  exchange::LensFileKind kind = exchange::LensFileKindOf(chosen);
  if (run.zemax) {
    source = s.app.DataPath + QStringLiteral("/") + exchange::kScratchFileName;
    kind = exchange::LensFileKind::ExportFile;
    if (!ConvertZemaxFile(f, chosen, source)) return false;
  }

  try {
    rows = exchange::ReadLensFile(*db::OpenTableSource(source), kind);
  } catch (const RuntimeError& e) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + app::MessageAndCause(e));
    return false;
  }
  if (rows.empty()) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(QStringLiteral("The file holds no prescription; nothing was imported."));
    return false;
  }
  return true;
}

// Writes the planned prescriptions one by one, the menu bar showing which, until one fails.
// Returns what failed, or "".
QString ImportAll(MainForm& f, ImportRun& run, const std::vector<exchange::ImportedRx>& rows, const ImportPlan& plan) {
  AppState& s = f.state;
  f.MenuImport.setCaption(QString());
  f.MenuImport.setVisible(true);
  QString failure;
  for (const ImportPlan::Entry& entry : plan.entries) {
    try {
      ImportOne(f, run, rows[entry.row], entry.over);
    } catch (const RuntimeError& e) {
      const QString name = rows[entry.row].record[exchange::Slot(RxField::RxName)]->toString();
      failure = QStringLiteral("'%1' could not be written: %2.").arg(name, e.plainReason());
      break;
    }
    SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
    app::SetMousePointer(s, app::vbHourglass);
  }
  f.MenuImport.setVisible(false);
  return failure;
}

// After the import's transaction was undone: the working copy is back as it was, and the list,
// the surfaces and the drawing show it.
void ShowWorkingCopyAgain(MainForm& f, const QString& current, int16_t modified) {
  AppState& s = f.state;
  s.catalogue.CurRxName = current;
  s.catalogue.RxModified = modified;
  f.setCaption(QStringLiteral("Velmora ") + current);
  SkipFailedStep(s.skippedSteps, [&] { RereadListing(f); });
  SkipFailedStep(s.skippedSteps, [&] { catalogue::MoveListingQuietlyTo(f, current); });
  SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
  SkipFailedStep(s.skippedSteps, [&] { f.MenuViewRefresh_Click(); });
}

}  // namespace

void MainForm::MenuFileImport_Click() {
  AppState& s = state;
  const QString chosen = ChooseImportFile(*this);
  if (chosen.isEmpty()) return;
  app::SetMousePointer(s, app::vbHourglass);

  ImportRun run;
  std::vector<exchange::ImportedRx> rows;
  if (!ReadImportFile(*this, chosen, run, rows)) return;

  // The questions are asked before the transaction begins: none waits inside it.
  const ImportPlan plan = PlanImport(s, run, rows);
  if (!plan.failure.isEmpty()) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + plan.failure);
    return;
  }

  // The prescriptions, the load and drawing of the first one (which derive its focal length,
  // diameters and default lines) and the closing write: one commit for each file they change,
  // so that no record is stored without the fields the drawing gives it.
  const size_t failuresBefore = s.skippedSteps.count();
  app::CommandTransaction command(s);
  try {
    s.skippedSteps.throwIfSkippedSince(failuresBefore);
  } catch (const RuntimeError& e) {
    command.rollback();
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + app::MessageAndCause(e));
    return;
  }
  const QString current = s.catalogue.CurRxName;
  const int16_t modified = s.catalogue.RxModified;
  const QString failure = ImportAll(*this, run, rows, plan);

  SkipFailedStep(s.skippedSteps, [&] { RereadListing(*this); });
  app::SetMousePointer(s, app::vbArrow);
  if (!failure.isEmpty()) {
    // The prescriptions before the one that failed are stored.
    command.commit();
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + failure);
    return;
  }
  SkipFailedStep(s.skippedSteps, [&] { ShowImported(*this, FirstStored(s, rows)); });
  SkipFailedStep(s.skippedSteps, [&] { app::RunSQL(s, QStringLiteral("UPDATE Rx SET [ReadOnly] = 0")); });
  try {
    // A step that failed on the way leaves an imported record without a field it derives:
    // nothing is stored then.
    s.skippedSteps.throwIfSkippedSince(failuresBefore);
    command.commitOrThrow();
  } catch (const RuntimeError& e) {
    command.rollback();
    s.dialogs->msgBox(kImportError + kCrLf + kCrLf + app::MessageAndCause(e));
    ShowWorkingCopyAgain(*this, current, modified);
    return;
  }
  const QString closing = ClosingMessage(run);
  if (!closing.isEmpty()) s.dialogs->msgBox(closing);
}

}  // namespace vm
