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

// Every field of the prescription's [Rx] row as the window holds it, in table order: the list's
// row of it, or (the list read again since) the copy kept when it was loaded or last saved.
// Empty when the window holds neither.
std::vector<Value> heldRecord(const MainForm& f, const QString& name) {
  if (const db::Recordset* rs = f.DataListing.recordset()) {
    const int nameAt = rs->fieldIndex(app::FieldName(RxField::RxName));
    for (int row = 0; nameAt >= 0 && row < rs->recordCount(); ++row) {
      if (rs->valueAt(row, nameAt).toString() != name) continue;
      std::vector<Value> record;
      for (const QString& field : app::kRxFields) record.push_back(rs->valueAt(row, rs->fieldIndex(field)));
      return record;
    }
  }
  const catalogue::CatalogueState::StoredListingValues& kept = f.state.catalogue.StoredListing;
  return kept.rxName == name ? kept.record : std::vector<Value>{};
}

// A prescription the lens file no longer holds (another program deleted it, or put a file
// without it in its place) gets its [Rx] row again before its surfaces are stored: every field
// the window holds of it, with the units and lines the window shows (the object fields follow
// with the save). The file never holds surfaces without their record, nor a record without the
// fields it had. Returns whether the row was made.
bool storeRecordIfGone(MainForm& f, db::Database& db, const QString& name) {
  if (db.scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE RxName = ?"), {name}).number() > 0) return false;
  std::vector<Value> record = heldRecord(f, name);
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
  QStringList fields, markers;
  for (const QString& field : app::kRxFields) {
    fields << QStringLiteral("[") + field + QStringLiteral("]");
    markers << QStringLiteral("?");
  }
  db.execute(QStringLiteral("INSERT INTO [Rx] (%1) VALUES (%2)")
                 .arg(fields.join(QStringLiteral(", ")), markers.join(QStringLiteral(", "))),
             db::Params(record.begin(), record.end()));
  return true;
}

}  // namespace

void MainForm::MenuFileSave_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  // The save and the redraw after it: one commit for each file they change. What the save tells
  // is shown once the transaction has ended, with the lens file free again.
  app::CommandTransaction command(s);
  bool saved = false;
  QString cause;  // a line that names why the save failed, where the user can do something about it
  try {
    // A value still being typed into a cell is stored first; one the working copy refuses (its
    // message was shown) leaves the save undone.
    if (!GridDetail.commitEdit()) throw RuntimeError(0, QStringLiteral("The typed value could not be stored."));
    // A row whose Type names no surface type would store a prescription the list refuses to load.
    if (catalogue::AskTypeOfUntypedRow(*this)) throw RuntimeError(0, QStringLiteral("A surface names no type."));
    SkipFailedStep(s.skippedSteps, [&] {
      if (state.catalogue.GridExpanded) CommandExpand_Click();
    });
    listToCurrent(*this);

    // A distance or height a unit conversion shows rounded is stored as the value it computed.
    const QString dist =
        TextObjectDistance.text() == QLatin1String("-INF")
            ? QStringLiteral("-INF")
            : Value(catalogue::ObjectBoxNumber(c.KeptObjectDist, c.CurRxName, TextObjectDistance.text())).toString();
    const double height = catalogue::ObjectBoxNumber(c.KeptObjectHeight, c.CurRxName, TextObjectHeight.text());
    const double designNm = leadingNumber(ComboDesignNM.text());
    db::Database& db = *s.app.ProgramDb;
    bool recordMade = false;
    {
      db::Transaction t(db);
      // The rows are stored under the name of the prescription they belong to, never another's.
      if (!optics::WorkingCopyBelongsTo(db, c.CurRxName))
        throw RuntimeError(0, QStringLiteral("The surfaces are not those of '%1'.").arg(c.CurRxName));
      recordMade = storeRecordIfGone(*this, db, c.CurRxName);
      db.execute(QStringLiteral("UPDATE [Rx] SET [Object Dist] = ?, [Object Medium] = ?, [Object Height] = ?, "
                                "[Object Angle] = ?, [Design nm] = ? WHERE RxName = ?"),
                 {dist, TextObjectMedium.text(), height,
                  leadingNumber(TextObjectAngle.text()), designNm, c.CurRxName});
      db.execute(QStringLiteral("DELETE FROM [Rx Detail] WHERE RxName = ?"), {c.CurRxName});
      optics::DropNewRows(db);
      // Every stored row carries the prescription's own name.
      optics::StoreWorkingCopy(db, c.CurRxName);
      const Value d = optics::FirstDiameter(db);
      db.execute(QStringLiteral("UPDATE [Rx] SET [Dia(1)] = ? WHERE RxName = ?"),
                 {d.isNumber() ? d.number() : 2.0, c.CurRxName});
      t.commit();
    }
    saved = true;

    // What is stored stays stored: the steps after it carry on past a failure.
    SkipFailedStep(s.skippedSteps, [&] { DataDetail.refresh(); });
    if (recordMade) {
      s.dialogs->msgBox(QStringLiteral("'%1' was no longer in the lens and glass data file: another program had "
                                       "deleted it. It has been stored again, with every field Velmora had of it "
                                       "and the changes shown.")
                            .arg(c.CurRxName),
                        vbOKOnly | vbExclamation);
      SkipFailedStep(s.skippedSteps, [&] {
        catalogue::ListingRowChangeGuard quiet(c);
        DataListing.refresh();
        catalogue::SetListingCountTip(*this);
      });
    }
    SkipFailedStep(s.skippedSteps, [&] {
      // The list's copy of the row shows what was stored; its bound boxes hold these values
      // already, so writing them leaves nothing pending either.
      listToCurrent(*this);
      if (!listOn(*this, c.CurRxName)) return;
      DataListing.writeField(RxField::ObjectDist, dist);
      DataListing.writeField(RxField::ObjectMedium, TextObjectMedium.text());
      DataListing.writeField(RxField::ObjectHeight, height);
      DataListing.writeField(RxField::ObjectAngle, leadingNumber(TextObjectAngle.text()));
      DataListing.writeField(RxField::DesignNm, designNm);
      DataListing.writeField(RxField::Dia1,
                             db.scalar(QStringLiteral("SELECT [Dia(1)] FROM [Rx] WHERE RxName = ?"), {c.CurRxName}));
    });
    // The catalogue's Calc column is computed for one wavelength at a time (kept in the AIR row).
    // An empty design box names no wavelength: nothing is computed for it.
    const bool designGiven = designNm != 0;
    SkipFailedStep(s.skippedSteps, [&] {
      if (!designGiven) return;
      const Value computed = app::DLookup(s, app::FieldName(app::GlassField::Wavelength), QStringLiteral("Glass Catalog"),
                                          QStringLiteral("[Medium] = ?"), 100.0,
                                          {Value(optics::MediumText(SpecialMedium::Air))});
      if (static_cast<float>(designNm) != static_cast<float>(app::NzNum(computed)))
        optics::CalcCustomIndex(s, static_cast<float>(designNm));
    });
    // The redraw traces at the wavelength just stored, one typed and not applied yet included, so
    // that the focal length it stores is that wavelength's.
    if (designGiven && s.trace.indicesNm != static_cast<float>(designNm)) c.IndicesStale = true;
    catalogue::RefreshStaleIndices(*this);
    SkipFailedStep(s.skippedSteps, [&] { DrawRx(0); });
    c.NewRxMode = 0;
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    cause = app::CauseLine(e);
  }
  // The save is stored when the command's commit is: one that fails (a full disk) undoes it all,
  // and the grid shows the working copy as it is again.
  if (saved) {
    try {
      command.commitOrThrow();
    } catch (const RuntimeError& e) {
      s.skippedSteps.record(e);
      cause = app::CauseLine(e);
      saved = false;
      SkipFailedStep(s.skippedSteps, [&] { DataDetail.refresh(); });
    }
  }
  if (saved) {
    catalogue::ForgetUnstoredObjectValues(c, c.CurRxName);
    catalogue::KeepStoredListing(*this);
    MenuFileSave.setEnabled(false);
    c.RxModified = 0;
  } else {
    s.dialogs->msgBox(QStringLiteral("The save operation may not have been successfully completed.") + cause);
    MenuFileSave.setEnabled(true);
    c.RxModified = -1;
  }
  MenuEdit.setEnabled(s.settings.LibraryLocked != -1);
  MenuViewvlView.setEnabled(true);
  MenuViewMove.setEnabled(true);
  LockControls(0);
}

}  // namespace vm
