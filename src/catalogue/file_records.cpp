// The File menu's records: opening the menu, New Rx, Save As and Delete Rx. Save is in
// file_save.cpp, Exit with the expand button in file_exit_expand.cpp; Open Glass Cat's handler
// here hands over to the glass catalogue (glass_catalog.cpp).
//
// Choices made on purpose:
// - New Rx, Save As and Delete Rx write their rows in one transaction each: a failure leaves
//   the data file and the working copy as they were, says so, and ends the command (nothing is
//   left half made, and CurRxName never names a prescription that was not written).
// - After the list is re-read, the commands position it on the prescription to show without
//   loading what it passes over, then run the list's row change once on that row, which loads it.
#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/no_prescription.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/stale_things.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "catalogue/glass_catalog.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "catalogue/stored_rx_rules.h"
#include "catalogue/surface_grid.h"
#include "optics/surface_type_text.h"
#include "optics/working_copy_rows.h"
#include "platform/canvas.h"
#include "platform/stored_number.h"

namespace vm {

using namespace forms;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxNameLength = 25;
const QString kDataErrorMessage = QStringLiteral("An unspecified data error has occurred.");

// As every command that takes a name: the first 25 characters, without blanks at the ends.
QString typedName(const QString& answer) { return answer.left(kMaxNameLength).trimmed(); }

bool nameTaken(AppState& s, const QString& name) {
  // The data file compares names without regard to letter case.
  return s.app.ProgramDb->scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE RxName = ? COLLATE NOCASE"), {name})
             .number() > 0;
}

QString nameInUseMessage(const QString& name) {
  return QStringLiteral("An Rx with name '") + name + QStringLiteral("' already exists in this database.") + kCrLf +
         kCrLf + QStringLiteral("Enter a different name.");
}

// Re-reads the list, shows its count and puts it on name; then the list's row change loads it.
void showInList(MainForm& f, const QString& name) {
  {
    catalogue::ListingRowChangeGuard quiet(f.state.catalogue);
    f.DataListing.refresh();
    f.DataListing.moveLast();
    catalogue::SetListingCountTip(f);
    catalogue::MoveListingTo(f, name);
  }
  f.GridListing_RowColChange(-1, app::Position(RxField::RxName));
}

}  // namespace

void MainForm::MenuFile_Click() {
  AppState& s = state;
  const catalogue::CatalogueState& c = s.catalogue;
  if (c.RxModified == -1) MenuFileSave.setEnabled(true);
  for (TextBox* legend : {&LegendParaxial, &LegendDLC, &LegendMidPoint}) legend->setVisible(false);
  if (s.settings.LibraryLocked == 0) MenuFileDelete.setEnabled(true);
  if (s.drawing.Screen.blackTraceDisplay()) {
    for (MenuItem* item : {&MenuFileNewRx, &MenuFileCopy, &MenuFileDelete, &MenuFileImport, &MenuFileFind,
                           &MenuFileMaintain, &MenuFileLink})
      item->setEnabled(false);
  } else {
    if (c.NewRxMode == -1) {
      MenuFileNewRx.setEnabled(false);
      MenuFileCopy.setEnabled(false);
      MenuEdit.setEnabled(false);
    } else {
      MenuFileNewRx.setEnabled(true);
      MenuFileCopy.setEnabled(true);
      MenuEdit.setEnabled(s.settings.LibraryLocked != -1);
    }
    for (MenuItem* item : {&MenuFileImport, &MenuFileLink, &MenuFileFind, &MenuFileMaintain}) item->setEnabled(true);
  }
  // Tracing what is not saved would trace the stored prescription's rays over the edited one.
  MenuTrace.setEnabled(!MenuFileSave.enabled());
  if (app::ShowsNoPrescription(*this)) app::WithholdRxCommands(*this);
}

void MainForm::MenuFileNewRx_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  if (!catalogue::OfferToSaveEdits(*this)) return;

  QString name;
  for (;;) {
    name = typedName(s.dialogs->inputBox(QStringLiteral("Enter a unique name for the New Rx.")));
    if (name.isEmpty()) return;
    bool taken = false;
    try {
      taken = nameTaken(s, name);
    } catch (const RuntimeError& e) {
      s.dialogs->msgBox(kDataErrorMessage + app::CauseLine(e));
      return;
    }
    if (!taken) break;
    if (s.dialogs->msgBox(nameInUseMessage(name), vbOKCancel | vbExclamation, QStringLiteral("Name Already in Use")) ==
        vbCancel)
      return;
  }

  // The new record and the load and drawing that follow: one commit for each file they change.
  app::CommandTransaction command(s);
  // The list leaves the record shown: a value typed into its object boxes goes into it, as on
  // any other move of the list.
  SkipFailedStep(s.skippedSteps, [&] { DataListing.updateRecord(); });
  try {
    db::Database& db = *s.app.ProgramDb;
    db::Transaction t(db);
    optics::EmptyWorkingCopy(db);
    auto defaults = db.query(QStringLiteral("SELECT * FROM [Program Defaults] LIMIT 1"));
    if (defaults->recordCount() == 0) throw db::DbError(3021, QStringLiteral("No current record."));
    defaults->moveFirst();
    using app::DefaultsField;
    const auto field = [&](DefaultsField f) { return defaults->value(f); };
    // A default no field may hold (written by an older program) makes no prescription.
    const auto number = [&](DefaultsField f) {
      const Value v = field(f);
      double n = 0;
      if (!v.isNull() && ReadLeadingNumberEntry(v.toString(), &n) != NumberEntry::Number)
        throw RuntimeError(0, TakesAStorableNumber(app::FieldName(f)));
      return v.isNull() ? Value::null() : Value(n);
    };
    number(DefaultsField::NewObjectDistance);  // stored as its text, checked all the same
    db.execute(QStringLiteral("INSERT INTO [Rx] (RxName, Units, SFactor, [Object Medium], [Design nm], [Object Dist], "
                              "[Object Angle], [Object Height], Author, ReadOnly, Xo, Yo) "
                              "VALUES (?, ?, 0, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
               {name, field(DefaultsField::NewRxUnits), field(DefaultsField::NewObjectMedium),
                number(DefaultsField::NewDesignNM), field(DefaultsField::NewObjectDistance),
                number(DefaultsField::NewObjectAngle), number(DefaultsField::NewObjectHeight),
                field(DefaultsField::Author)});
    db.execute(QStringLiteral("INSERT INTO [Rx Detail] (RxName, Surf, Type, R_of_C, Diameter, XDist, YDist, Ecc, "
                              "BVal, CVal, DVal, mAxis) VALUES (?, 1, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
               {name, optics::TypeText(SurfaceType::New)});
    t.commit();
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(kDataErrorMessage + app::CauseLine(e));
    return;
  }
  c.CurRxName = name;
  // What was armed or shown on the prescription left ends with it.
  app::EndWhatIsStale(s);

  SkipFailedStep(s.skippedSteps, [&] {
    if (Canvas* canvas = Plot.canvas()) canvas->Cls();
  });
  if (s.settings.SuppressHints == 0) {
    s.dialogs->msgBox(
        QStringLiteral("After setting values for Surface #1 in the Rx Detail Grid, click in the plot area") + kCrLf +
            QStringLiteral("to set the position of the vertex of Surface # 1.") + kCrLf + kCrLf +
            QStringLiteral("For subsequent surfaces, click anywhere in the plot area to refresh the Rx Drawing.") +
            kCrLf + kCrLf + QStringLiteral("When the Rx is saved, the last surface with Surface Type = 'New' will be deleted."),
        vbOKOnly, QStringLiteral("Velmora Hint #5"));
  }
  SkipFailedStep(s.skippedSteps, [&] { showInList(*this, name); });

  catalogue::SetGridExpanded(*this, false);
  c.NewRxMode = -1;
  MenuViewvlView.setEnabled(false);
  MenuViewMove.setEnabled(false);
  MenuEdit.setEnabled(false);
  MenuTrace.setEnabled(false);
  SkipFailedStep(s.skippedSteps, [&] { app::DoEvents(s); });
  SkipFailedStep(s.skippedSteps, [&] { CommandExpand_Click(); });
  SkipFailedStep(s.skippedSteps, [&] {
    GridDetail.refresh();
    catalogue::TabIntoNewRow(*this);
  });
}

void MainForm::MenuFileCopy_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  const QString from = c.CurRxName;
  // A copy is the working copy stored under another name: a value still being typed into a cell
  // is stored first (one the working copy refuses has shown its message), and a row that names
  // no type stops it.
  if (!GridDetail.commitEdit()) return;
  if (catalogue::AskTypeOfUntypedRow(*this)) return;
  QString name;
  for (;;) {
    name = typedName(s.dialogs->inputBox(QStringLiteral("Enter a new name for a copy of '") + from +
                                         QStringLiteral("'.")));
    if (name.isEmpty() || name == from) {
      s.dialogs->beep();
      return;
    }
    bool taken = false;
    SkipFailedStep(s.skippedSteps, [&] { taken = nameTaken(s, name); });
    if (!taken) break;
    s.dialogs->msgBox(nameInUseMessage(name), vbOKOnly | vbExclamation, QStringLiteral("Name Already in Use"));
  }

  // The new record and the load and drawing that follow: one commit for each file they change.
  app::CommandTransaction command(s);
  try {
    db::Database& db = *s.app.ProgramDb;
    db::Transaction t(db);
    // The copy takes the header of the prescription the surfaces belong to, never another's.
    if (!optics::WorkingCopyBelongsTo(db, from))
      throw RuntimeError(0, QStringLiteral("The surfaces are not those of '%1'.").arg(from));
    // The stored header, field by field in table order; the surfaces as the working copy holds them.
    QStringList fields = app::kRxFields;
    for (QString& f : fields) f = QStringLiteral("[") + f + QStringLiteral("]");
    QStringList source = fields;
    source[app::Position(RxField::RxName)] = QStringLiteral("?");
    // No header, no copy: the file never gets surfaces without their record.
    if (db.execute(QStringLiteral("INSERT INTO [Rx] (%1) SELECT %2 FROM [Rx] WHERE RxName = ?")
                       .arg(fields.join(QStringLiteral(", ")), source.join(QStringLiteral(", "))),
                   {name, from}) == 0)
      throw RuntimeError(0, QStringLiteral("'%1' is not in the lens and glass data file.").arg(from));
    db.execute(QStringLiteral("UPDATE [Rx] SET Mfg = '', ReadOnly = 0 WHERE RxName = ?"), {name});
    const QString& author = s.settings.CurAuthor;
    if (!author.isEmpty() && author != QLatin1String("Administrator"))
      db.execute(QStringLiteral("UPDATE [Rx] SET Author = ? WHERE RxName = ?"), {author, name});
    optics::RenameWorkingCopy(db, name);
    optics::StoreWorkingCopy(db);
    t.commit();
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(kDataErrorMessage + app::CauseLine(e));
    return;
  }

  c.RxModified = 0;
  SkipFailedStep(s.skippedSteps, [&] { showInList(*this, name); });
  c.CurRxName = name;
  c.RxModified = 0;
  // The copy is stored when the command's commit is: one that fails (a full disk) undoes the new
  // record and the working copy's new name, and the window goes back to the prescription it had.
  try {
    command.commitOrThrow();
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    // The drawing stays: it shows the same surfaces.
    c.CurRxName = from;
    SkipFailedStep(s.skippedSteps, [&] {
      catalogue::ListingRowChangeGuard quiet(c);
      DataListing.refresh();
      catalogue::MoveListingQuietlyTo(*this, from);
    });
    SkipFailedStep(s.skippedSteps, [&] { DataDetail.refresh(); });
    setCaption(QStringLiteral("Velmora ") + from);
    c.RxModified = -1;
    MenuFileSave.setEnabled(true);
    s.dialogs->msgBox(kDataErrorMessage + app::CauseLine(e));
  }
}

void MainForm::MenuFileDelete_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  if (DataListing.recordCount() == 1) {
    s.dialogs->msgBox(QStringLiteral("You may not delete the last Rx in the database!"));
    return;
  }
  SkipFailedStep(s.skippedSteps, [&] {
    if (state.catalogue.GridExpanded) CommandExpand_Click();
  });
  if (!optics::TypeIs(detail(SurfaceField::Type).value().toString(), SurfaceType::New)) {
    if (s.dialogs->msgBox(QStringLiteral("Are you sure you want to permanently delete '") + c.CurRxName +
                              QStringLiteral("' ?"),
                          vbYesNo | vbQuestion, QStringLiteral("Delete Current Rx")) != vbYes)
      return;
  }
  c.RxModified = 0;

  // The prescription shown next: the row before the current one, or after it for the first row.
  const auto rowName = [&](int row) { return GridListing.cellValue(row, app::Position(RxField::RxName)).toString(); };
  int row = -1;
  for (int r = 0; r < GridListing.rowCount() && row < 0; ++r)
    if (rowName(r) == c.CurRxName) row = r;
  if (row < 0) row = GridListing.row();
  const QString next = rowName(row > 0 ? row - 1 : row + 1);

  // The new record and the load and drawing that follow: one commit for each file they change.
  app::CommandTransaction command(s);
  try {
    db::Database& db = *s.app.ProgramDb;
    db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM [Rx] WHERE RxName = ?"), {c.CurRxName});  // its surfaces go with it
    // A next prescription that cannot be loaded is refused by the list's row change below.
    if (catalogue::StoredRxRuleBroken(db, next).isEmpty()) optics::FillWorkingCopy(db, next);
    t.commit();
  } catch (const RuntimeError& e) {
    s.dialogs->msgBox(QStringLiteral("'") + c.CurRxName + QStringLiteral("' could not be deleted: ") +
                          e.plainReason() + QStringLiteral("."),
                      vbOKOnly | vbExclamation);
    return;
  }
  SkipFailedStep(s.skippedSteps, [&] { showInList(*this, next); });
  MenuEdit.setEnabled(false);
}

void MainForm::MenuFileOpenGlassCat_Click() { catalogue::OpenGlassCatalogFromMenu(state); }

}  // namespace vm
