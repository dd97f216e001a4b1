// File > Save: the working copy and the object fields go back to the stored prescription, the
// catalogue's custom indices follow the design wavelength, and the prescription is redrawn.
//
// Choices made on purpose:
// - The object fields and the surfaces are written in one transaction: the old surfaces are
//   deleted and the working copy inserted together or not at all.
// - A save that did not complete says so and leaves the prescription marked unsaved (Save
//   enabled, RxModified -1), so that the edits are still offered for saving; the menus and
//   controls are unlocked on both paths.
// - A medium changed in the surface grid has its index before the redraw.
// - A row still "New" is dropped as a deleted surface is: the rows behind are numbered on
//   without a gap and keep their places, in the working copy and in what is stored.
// - Everything is written under CurRxName, the prescription in the working copy, whatever row
//   the list shows; the list is put back on that prescription first, so that its bound boxes
//   hold that prescription's object values.
#include "catalogue/file_save.h"

#include <optional>

#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_view.h"
#include "catalogue/object_fields.h"
#include "catalogue/rx_listing.h"
#include "catalogue/surface_grid.h"
#include "catalogue/unstored_object_values.h"
#include "optics/derived_values.h"
#include "optics/optics_util.h"
#include "optics/refractive_indices.h"
#include "optics/special_medium_text.h"
#include "optics/trace_state.h"
#include "optics/working_copy_edits.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm {

using namespace forms;

namespace {

// VB's Val that never fails: the number at the start of the text, 0 for none.
double leadingNumber(const QString& text) {
  try {
    return Val(text);
  } catch (const VbError&) {
    return 0;
  }
}

bool listOn(const MainForm& f, const QString& name) {
  return f.DataListing.field(RxField::RxName).toString() == name;
}

// The list on the prescription of the working copy, without loading anything.
void listToCurrent(MainForm& f) {
  const QString& name = f.state.catalogue.CurRxName;
  if (listOn(f, name)) return;
  catalogue::MoveListingQuietlyTo(f, name);
}

// The line a red or blue menu shows checked, as the prescription stores it; "" for none.
QString checkedLine(const ControlArray<MenuItem>& items, int firstLine) {
  for (int k = items.lbound(); k <= items.ubound(); ++k)
    if (items[k].checked()) return optics::LineNumberText(k + firstLine);
  return {};
}

// How the save stored the prescription's [Rx] row before its object fields and surfaces.
enum class RecordStored {
  Updated,   // the row in the file, its object fields and Dia(1) written over
  Made,      // made again: the file no longer held it
  Replaced,  // written whole: the file was replaced under the window since it was loaded
};

// The prescription's record as the window holds it, with the units and lines the window shows:
// the one kept from a file replaced since (the list reads the file now there), else the list's
// (catalogue::HeldRecord). Throws when the window holds none.
std::vector<Value> windowRecord(MainForm& f, const QString& name) {
  const catalogue::CatalogueState::StoredListingValues& kept = f.state.catalogue.StoredListing;
  std::vector<Value> record =
      kept.fileReplaced && kept.rxName == name ? kept.record : catalogue::HeldRecord(f, name);
  if (record.empty())
    throw RuntimeError(0, QStringLiteral("'%1' is no longer in the lens and glass data file.").arg(name));
  const auto set = [&](RxField field, const Value& v) { record[app::Position(field)] = v; };
  set(RxField::RxName, name);
  set(RxField::Units, f.TextUnits.text());
  set(RxField::ReadOnly, 0);
  set(RxField::RedNm, checkedLine(f.MenuViewOptionsHydrogenRed, engine::kRedFirstLine));
  set(RxField::BlueNm, checkedLine(f.MenuViewOptionsCadmiumBlue, 0));
  if (record[app::Position(RxField::Author)].toString().isEmpty()) {
    const QString& author = f.state.settings.CurAuthor;
    set(RxField::Author, author.isEmpty() ? QStringLiteral("Administrator") : author);
  }
  return record;
}

// A prescription the lens file no longer holds (another program deleted it, or put a file
// without it in its place) gets its [Rx] row again before its surfaces are stored: every field
// the window holds of it, with the units and lines the window shows (the object fields follow
// with the save). A file put in place of the one the prescription was loaded from gets the same
// whole row over the record it holds: the window's surfaces go with the window's record, never
// with another program's (units in one, surfaces in the other). The file never holds surfaces
// without their record, nor a record without the fields it had.
RecordStored storeRecord(MainForm& f, db::Database& db, const QString& name) {
  const bool held = db.scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE RxName = ?"), {name}).number() > 0;
  const catalogue::CatalogueState::StoredListingValues& kept = f.state.catalogue.StoredListing;
  const bool replaced = kept.fileReplaced && kept.rxName == name;
  if (held && !replaced) return RecordStored::Updated;
  std::vector<Value> record = windowRecord(f, name);
  QStringList fields, markers, sets;
  db::Params others;  // every field but the name, for the update
  for (std::size_t i = 0; i < record.size(); ++i) {
    const QString& field = app::kRxFields[static_cast<qsizetype>(i)];
    const QString quoted = QStringLiteral("[") + field + QStringLiteral("]");
    fields << quoted;
    markers << QStringLiteral("?");
    if (field == app::FieldName(RxField::RxName)) continue;
    sets << quoted + QStringLiteral(" = ?");
    others.push_back(record[i]);
  }
  if (!held) {
    db.execute(QStringLiteral("INSERT INTO [Rx] (%1) VALUES (%2)")
                   .arg(fields.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
               db::Params(record.begin(), record.end()));
    return RecordStored::Made;
  }
  others.push_back(name);
  db.execute(QStringLiteral("UPDATE [Rx] SET %1 WHERE RxName = ?").arg(sets.join(QStringLiteral(", "))), others);
  return RecordStored::Replaced;
}

// The object fields as Save stores them: a distance or height a unit conversion shows rounded is
// stored as the value it computed.
struct ObjectValues {
  QString dist;
  double height = 0;
  double angle = 0;
  double designNm = 0;
};

ObjectValues typedObjectValues(const MainForm& f) {
  const catalogue::CatalogueState& c = f.state.catalogue;
  ObjectValues v;
  const QString distText = f.TextObjectDistance.text();
  v.dist = distText == QLatin1String("-INF")
               ? QStringLiteral("-INF")
               : Value(catalogue::ObjectBoxNumber(c.KeptObjectDist, c.CurRxName, distText)).toString();
  v.height = catalogue::ObjectBoxNumber(c.KeptObjectHeight, c.CurRxName, f.TextObjectHeight.text());
  v.angle = leadingNumber(f.TextObjectAngle.text());
  v.designNm = leadingNumber(f.ComboDesignNM.text());
  return v;
}

// The object fields and the surfaces, in one transaction: the old surfaces are deleted and the
// working copy inserted together or not at all. Returns how the [Rx] row was stored.
RecordStored storeObjectFieldsAndSurfaces(MainForm& f, db::Database& db, const ObjectValues& v) {
  const QString& name = f.state.catalogue.CurRxName;
  db::Transaction t(db);
  // The rows are stored under the name of the prescription they belong to, never another's.
  if (!optics::WorkingCopyBelongsTo(db, name))
    throw RuntimeError(0, QStringLiteral("The surfaces are not those of '%1'.").arg(name));
  const RecordStored record = storeRecord(f, db, name);
  db.execute(QStringLiteral("UPDATE [Rx] SET [Object Dist] = ?, [Object Medium] = ?, [Object Height] = ?, "
                            "[Object Angle] = ?, [Design nm] = ? WHERE RxName = ?"),
             {v.dist, f.TextObjectMedium.text(), v.height, v.angle, v.designNm, name});
  db.execute(QStringLiteral("DELETE FROM [Rx Detail] WHERE RxName = ?"), {name});
  optics::DropNewRows(db);
  // Every stored row carries the prescription's own name.
  optics::StoreWorkingCopy(db, name);
  const Value d = optics::FirstDiameter(db);
  db.execute(QStringLiteral("UPDATE [Rx] SET [Dia(1)] = ? WHERE RxName = ?"), {d.isNumber() ? d.number() : 2.0, name});
  t.commit();
  return record;
}

// The user is told the prescription's row was stored again, and the list reads it.
void tellRecordStoredAgain(MainForm& f, RecordStored record) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  if (record == RecordStored::Updated) return;
  if (record == RecordStored::Made)
    s.dialogs->msgBox(QStringLiteral("'%1' was no longer in the lens and glass data file: another program had "
                                     "deleted it. It has been stored again, with every field Velmora had of it "
                                     "and the changes shown.")
                          .arg(c.CurRxName),
                      vbOKOnly | vbExclamation);
  // The list shows the record as stored now.
  SkipFailedStep(s.skippedSteps, [&] {
    catalogue::ListingRowChangeGuard quiet(c);
    f.DataListing.refresh();
    catalogue::SetListingCountTip(f);
  });
}

// The list's copy of the row shows what was stored; its bound boxes hold these values already,
// so writing them leaves nothing pending either.
void showStoredInList(MainForm& f, db::Database& db, const ObjectValues& v) {
  const QString& name = f.state.catalogue.CurRxName;
  listToCurrent(f);
  if (!listOn(f, name)) return;
  f.DataListing.writeField(RxField::ObjectDist, v.dist);
  f.DataListing.writeField(RxField::ObjectMedium, f.TextObjectMedium.text());
  f.DataListing.writeField(RxField::ObjectHeight, v.height);
  f.DataListing.writeField(RxField::ObjectAngle, v.angle);
  f.DataListing.writeField(RxField::DesignNm, v.designNm);
  f.DataListing.writeField(RxField::Dia1,
                           db.scalar(QStringLiteral("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?"), {name}));
}

// The catalogue's Calc column is computed for one wavelength at a time (kept in the AIR row).
void computeCustomIndicesFor(AppState& s, double designNm) {
  const Value computed = app::DLookup(s, app::FieldName(app::GlassField::Wavelength), QStringLiteral("Glass Catalog"),
                                      QStringLiteral("[Medium] = ?"), 100.0,
                                      {Value(optics::MediumText(SpecialMedium::Air))});
  if (static_cast<float>(designNm) != static_cast<float>(app::NzNum(computed)))
    optics::CalcCustomIndex(s, static_cast<float>(designNm));
}

// The redraw traces at the wavelength just stored, one typed and not applied yet included, so
// that the focal length stored is that wavelength's; the derived values of the rows just stored
// go into the row with them.
void redrawAndStoreDerivedValues(MainForm& f, bool designGiven, double designNm) {
  AppState& s = f.state;
  if (designGiven && s.trace.indicesNm != static_cast<float>(designNm)) s.catalogue.IndicesStale = true;
  catalogue::RefreshStaleIndices(f);
  SkipFailedStep(s.skippedSteps, [&] { f.DrawRx(0); });
  optics::StoreDerivedValues(s);
}

// The save is stored when the command's commit is: one that fails (a full disk) undoes it all,
// and the grid shows the working copy as it is again. Returns whether it was stored.
bool commitSave(MainForm& f, app::CommandTransaction& command, std::optional<RuntimeError>& failure) {
  AppState& s = f.state;
  try {
    command.commitOrThrow();
    return true;
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    failure = e;
    SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
    return false;
  }
}

// The prescription marked saved, or (the save may not have completed) left marked unsaved; the
// menus and controls are unlocked either way.
void endSave(MainForm& f, bool saved) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  if (saved) {
    catalogue::ForgetUnstoredObjectValues(c, c.CurRxName);
    catalogue::KeepStoredListing(f);
    f.MenuFileSave.setEnabled(false);
    c.RxModified = 0;
  } else {
    f.MenuFileSave.setEnabled(true);
    c.RxModified = -1;
  }
  f.MenuEdit.setEnabled(s.settings.LibraryLocked != -1);
  f.MenuViewvlView.setEnabled(true);
  f.MenuViewMove.setEnabled(true);
  f.LockControls(0);
}

}  // namespace

namespace catalogue {

std::optional<RuntimeError> SaveShownRx(MainForm& f) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  // The save and the redraw after it: one commit for each file they change. What the save tells
  // is shown once the transaction has ended, with the lens file free again.
  app::CommandTransaction command(s);
  bool saved = false;
  std::optional<RuntimeError> failure;  // why the save failed
  try {
    // A value still being typed into a cell is stored first; one the working copy refuses (its
    // message was shown) leaves the save undone.
    if (!f.GridDetail.commitEdit()) throw RuntimeError(0, QStringLiteral("The typed value could not be stored."));
    // A row whose Type names no surface type would store a prescription the list refuses to load.
    if (catalogue::AskTypeOfUntypedRow(f)) throw RuntimeError(0, QStringLiteral("A surface names no type."));
    SkipFailedStep(s.skippedSteps, [&] {
      if (s.catalogue.GridExpanded) f.CommandExpand_Click();
    });
    listToCurrent(f);

    const ObjectValues values = typedObjectValues(f);
    db::Database& db = *s.app.ProgramDb;
    const RecordStored record = storeObjectFieldsAndSurfaces(f, db, values);
    saved = true;

    // What is stored stays stored: the steps after it carry on past a failure.
    SkipFailedStep(s.skippedSteps, [&] { f.DataDetail.refresh(); });
    tellRecordStoredAgain(f, record);
    SkipFailedStep(s.skippedSteps, [&] { showStoredInList(f, db, values); });
    // An empty design box names no wavelength: nothing is computed for it.
    const bool designGiven = values.designNm != 0;
    if (designGiven) SkipFailedStep(s.skippedSteps, [&] { computeCustomIndicesFor(s, values.designNm); });
    redrawAndStoreDerivedValues(f, designGiven, values.designNm);
    c.NewRxMode = 0;
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    failure = e;
  }
  if (saved) saved = commitSave(f, command, failure);
  endSave(f, saved);
  return failure;
}

}  // namespace catalogue

void MainForm::MenuFileSave_Click() {
  if (const std::optional<RuntimeError> failure = catalogue::SaveShownRx(*this))
    state.dialogs->msgBox(QStringLiteral("The save operation may not have been successfully completed.") +
                          app::CauseLine(*failure));
}

}  // namespace vm
