// The prescription list: its row change, which offers to save a modified prescription and loads
// the chosen one into the working copy, the loader of the controls that depend on it, and the
// list's mouse handlers.
//
// Choices made on purpose:
// - Cancel on the save prompt keeps the unsaved edits: the list goes back to the current
//   prescription and nothing is reloaded (reloading would drop the edits the user meant to keep).
// - The handler does not handle the row changes raised by its own moves of the list (saving,
//   repositioning, re-reading): it acts once on the row the list ends on, so a prescription is
//   never loaded twice and the nesting cannot run away.
// - A move armed by the row change itself (the inserted train's) leaves the File menu locked
//   with the rest of the window until the move's click.
// - No on the save prompt drops the edits, and with them the focal length a redraw of the edits
//   wrote into the list's row: the row shows again that of the stored surfaces.
// - Yes on the save prompt saves with the list back on the prescription being saved, so the
//   bound object boxes hold its own values, not those of the row the user moved to. A save that
//   fails keeps the window on that prescription with its edits, as Cancel does.
#include "catalogue/rx_listing.h"

#include <optional>

#include "catalogue/surface_grid.h"
#include "app/command_transaction.h"
#include "app/main_form.h"
#include "app/no_prescription.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/stale_things.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_view.h"
#include "catalogue/stored_rx_rules.h"
#include "catalogue/unstored_object_values.h"
#include "display/drawing_state.h"
#include "editing/editing_state.h"
#include "optics/design_wavelength.h"
#include "optics/optics_util.h"
#include "optics/trace_state.h"
#include "optics/wavelength_controls.h"
#include "optics/working_copy_rows.h"
#include "platform/db/recordset.h"
#include "platform/vb.h"

namespace vm {

using namespace forms;

namespace {

// Back to the row that was left, when it still holds the current prescription; otherwise to the
// current prescription by name.
void backToCurrent(MainForm& f, int lastRow) {
  const catalogue::CatalogueState& c = f.state.catalogue;
  if (lastRow >= 0 && lastRow < f.GridListing.rowCount() &&
      f.GridListing.cellValue(lastRow, app::Position(RxField::RxName)).toString() == c.CurRxName) {
    f.DataListing.setBookmark(lastRow);
    return;
  }
  catalogue::MoveListingTo(f, c.CurRxName);
}

// The edits are dropped: the row of the prescription left shows again the focal length and
// pupil of its stored surfaces, not those a redraw of the edits wrote; the list then stands on
// the row `then` (the one the user chose, or the current prescription's).
void putBackStoredListing(MainForm& f, const QString& then) {
  const catalogue::CatalogueState& c = f.state.catalogue;
  const catalogue::CatalogueState::StoredListingValues& k = c.StoredListing;
  if (k.rxName.isEmpty() || k.rxName != c.CurRxName) return;
  if (!catalogue::MoveListingQuietlyTo(f, k.rxName)) return;
  SkipFailedStep(f.state.skippedSteps, [&] {
    f.listing(RxField::DesignFL).holdValue(k.designFL);
    f.listing(RxField::RelF).holdValue(k.relF);
    f.listing(RxField::RelD).holdValue(k.relD);
    f.listing(RxField::Dia1).setValue(k.dia1);
  });
  catalogue::MoveListingQuietlyTo(f, then);
}

bool MoveArmed(const AppState& s) {
  const editing::EditingState& e = s.editing;
  return e.MoveSurfArmed != 0 || e.MoveElementSurf != 0 || e.MoveTrainSurf != 0;
}

// A load that failed (the file busy or damaged, a value its rows cannot hold): the window stays
// on the prescription it showed, with its edits, and says why; when it showed none, or that
// prescription is listed no more, it shows none, as for a prescription the rules refuse.
void stayOnShown(MainForm& f, const QString& message, int lastRow, int16_t modifiedBefore) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  bool back = false;
  if (!app::ShowsNoPrescription(f))
    SkipFailedStep(s.skippedSteps, [&] {
      backToCurrent(f, lastRow);
      back = catalogue::ListedName(f) == c.CurRxName;
    });
  f.MenuFile.setEnabled(true);
  if (!back) {
    catalogue::RefuseLoad(f, message);
    return;
  }
  c.RxModified = modifiedBefore;
  s.dialogs->msgBox(message, vbOKOnly | vbExclamation);
}

// The row change proper: the list's current row is the prescription to load. lastRow is the row
// the window showed before the user's choice, and modifiedBefore the edits' mark it keeps when
// the load fails.
void loadCurrentRow(MainForm& f, int lastRow, int16_t modifiedBefore) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  // The load, its indices and its drawing's write-back: one commit for each file they change. The
  // completion of a library insert asks before it writes, and begins its own transactions
  // (CompleteLibraryInsert).
  std::optional<app::CommandTransaction> command;
  if (c.InsertLibraryMode == 0) command.emplace(s);
  try {
    const QString name = catalogue::ListedName(f);
    const bool another = name != c.CurRxName;
    // The rows are copied before anything else changes: a copy that fails leaves the window as it
    // was. A prescription against the file's rules is refused below, as the window shows it.
    catalogue::StoredRxLoad load;
    if (c.InsertLibraryMode == 0 && c.LibInsertAfter == 0) {
      load = catalogue::LoadStoredRx(s, name);
      if (load.failed) {
        stayOnShown(f, load.message, lastRow, modifiedBefore);
        return;
      }
      // The working copy holds the rows of `name` now: the name goes with them at once.
      if (load.message.isEmpty()) c.CurRxName = name;
    }
    if (another) {
      c.NewRxMode = 0;
      if (s.settings.LibraryLocked != -1) f.MenuEdit.setEnabled(true);
      f.MenuViewvlView.setEnabled(true);
      f.MenuViewMove.setEnabled(true);
    }
    if (c.InsertLibraryMode != 0) {
      catalogue::CompleteLibraryInsert(f);
      // No to the insert keeps the pick going: the window stays locked as the pick locked it.
      if (c.InsertLibraryMode != 0) {
        f.MenuFile.setEnabled(false);
        f.MenuEdit.setEnabled(false);
        f.MenuPlot.setEnabled(false);
        return;
      }
    } else {
      f.MenuFileSave.setEnabled(false);
      f.MenuTraceSpot.setEnabled(false);
      s.trace.HintShown = 0;
      s.trace.TiltLimitShown = 0;
      s.drawing.TiltHintShown = 0;
      c.LoadedRxUnits = f.TextUnits.text();
      if (c.LibInsertAfter == 0) {
        // A prescription that breaks the lens file's rules is not loaded: the working copy keeps
        // what it holds, and the window shows that nothing is loaded.
        if (!load.message.isEmpty()) {
          catalogue::RefuseLoad(f, load.message);
          f.MenuFile.setEnabled(true);
          return;
        }
        // What was armed or shown on the prescription left (or on the rows the load replaced)
        // ends with it, before the new one is drawn.
        app::EndWhatIsStale(s);
        catalogue::LoadRxDetail(s);
        f.setCaption(QStringLiteral("Velmora ") + c.CurRxName);
        catalogue::KeepStoredListing(f);
        c.RxModified = 0;
        // Nothing is unsaved now: the Trace menu, kept from tracing unsaved edits while Save
        // was enabled, is usable again.
        f.MenuTrace.setEnabled(true);
      } else {
        // An insert is still registered but its pick mode was dropped: the working copy stays.
        c.RxModified = -1;
        f.DataDetail.refresh();
        if (c.LibInsertAfter > 0) c.LibInsertAfter = 0;
      }
    }
    f.MenuPlot.setEnabled(false);
    // A move armed here (the train of the prescription just inserted) keeps the window locked
    // until its click or [ - ]: the File menu stays off with the rest.
    if (!MoveArmed(s)) f.MenuFile.setEnabled(true);
  } catch (const RuntimeError& e) {
    // The error step: the row change ends without a message; what was done stays done.
    s.skippedSteps.record(e);
    c.InsertLibraryMode = 0;
    f.MenuFile.setEnabled(true);
  }
}

}  // namespace

void MainForm::GridListing_RowColChange(int LastRow, int /*LastCol*/) {
  catalogue::CatalogueState& c = state.catalogue;
  if (c.InListingRowChange) return;  // raised by this handler's own move of the list
  catalogue::ListingRowChangeGuard guard(c);

  SkipFailedStep(state.skippedSteps, [&] { app::DoEvents(state); });
  c.ListingSelection.clear();
  SkipFailedStep(state.skippedSteps, [&] { TextZone.setText(QStringLiteral("0.707")); });

  if (c.HeaderClicked == -1) {
    c.HeaderClicked = 0;
    return;
  }

  // No current row (an empty or filtered-out list): nothing was chosen and nothing is lost.
  if (!DataListing.hasCurrentRecord()) {
    MenuPlot.setEnabled(false);
    MenuFile.setEnabled(true);
    return;
  }

  // The prescription is left only with the box being typed into checked (a click on the list
  // has checked it as the focus moved; a refusal there leaves the focus in the box): a refusal
  // keeps the current prescription, as Cancel on the save question does.
  if (activeControl() && activeControl() != &GridListing && catalogue::ListedName(*this) != c.CurRxName && !validateActive()) {
    SkipFailedStep(state.skippedSteps, [&] { backToCurrent(*this, LastRow); });
    return;
  }

  // Edits not saved are dropped before another prescription is loaded (DropEdits): a load that is
  // refused or fails must not leave them in the working copy under nothing modified. When they
  // cannot be dropped (the stored rows unreadable), a load that fails keeps them, still unsaved.
  bool dropFailed = false;
  const auto dropEdits = [&] { dropFailed = !catalogue::DropEdits(*this).message.isEmpty(); };
  if (c.RxModified == -1 && c.LibInsertAfter == 0) {
    const QString picked = catalogue::ListedName(*this);
    if (picked == c.CurRxName) return;  // still on the current prescription
    c.TargetRxName = picked;
    c.RxModified = 0;
    if (!MenuFileSave.enabled()) dropEdits();
    if (MenuFileSave.enabled()) {
      const int answer =
          state.dialogs->msgBox(QStringLiteral("Save changes to currently displayed Rx?"), vbYesNoCancel);
      // No drops the edits, values typed into the object boxes with them.
      if (answer == vbNo) catalogue::ForgetUnstoredObjectValues(c, c.CurRxName);
      if (answer == vbYes && catalogue::AskTypeOfUntypedRow(*this)) {
        // The save would be refused: stay on the current prescription with its edits, as Cancel does.
        c.RxModified = -1;
        SkipFailedStep(state.skippedSteps, [&] { backToCurrent(*this, LastRow); });
        return;
      }
      if (answer == vbYes) {
        SkipFailedStep(state.skippedSteps, [&] { backToCurrent(*this, LastRow); });
        SkipFailedStep(state.skippedSteps, [&] { MenuFileSave_Click(); });
        // A save that failed has said why; the edits it could not store are not given up for
        // the prescription chosen: the window stays with them, as on Cancel.
        if (c.RxModified == -1) return;
        SkipFailedStep(state.skippedSteps, [&] { catalogue::MoveListingTo(*this, c.TargetRxName); });
      } else if (answer == vbNo && c.NewRxMode == -1) {
        // A prescription never saved is dropped; its surfaces go with its [Rx] row.
        SkipFailedStep(state.skippedSteps, [&] {
          app::RunSQL(state, QStringLiteral("DELETE FROM [Rx] WHERE RxName = ?"), {c.CurRxName});
        });
        SkipFailedStep(state.skippedSteps, [&] { DataListing.refresh(); });
        SkipFailedStep(state.skippedSteps, [&] {
          if (!catalogue::MoveListingTo(*this, c.TargetRxName)) DataListing.moveFirst();
        });
        if (DataListing.hasCurrentRecord()) loadCurrentRow(*this, -1, 0);
        MenuEdit.setEnabled(false);
        return;
      } else if (answer == vbNo) {
        dropEdits();
        SkipFailedStep(state.skippedSteps, [&] {
          if (state.catalogue.GridExpanded) CommandExpand_Click();
        });
      } else {
        // Cancel: stay on the current prescription with its edits.
        c.RxModified = -1;
        SkipFailedStep(state.skippedSteps, [&] { backToCurrent(*this, LastRow); });
        return;
      }
    }
  }

  loadCurrentRow(*this, LastRow, dropFailed ? int16_t{-1} : c.RxModified);
}

void MainForm::GridListing_MouseDown(int16_t Button, int16_t /*Shift*/, float /*X*/, float /*Y*/) {
  if (Button != 2) return;
  catalogue::CatalogueState& c = state.catalogue;
  SkipFailedStep(state.skippedSteps, [&] { c.ListingSelection = GridListing.selText().trimmed(); });
  const bool any = !c.ListingSelection.isEmpty();
  const QString suffix = any ? QStringLiteral(" '") + c.ListingSelection + QStringLiteral("'") : QString();
  MenuPopupFilterSelection.setEnabled(any);
  MenuPopupFilterExclude.setEnabled(any);
  MenuPopupFilterDelete.setEnabled(any);
  MenuPopupFilterSelection.setCaption(QStringLiteral("Filter By &Selection") + suffix);
  MenuPopupFilterExclude.setCaption(QStringLiteral("Filter &Excluding Selection") + suffix);
  MenuPopupFilterDelete.setCaption(QStringLiteral("&Delete All Records Containing Selection") + suffix);
  popupMenu(MenuPopupFilter);
}

void MainForm::GridListing_MouseMove(int16_t /*Button*/, int16_t Shift, float /*X*/, float /*Y*/) {
  state.catalogue.SortDescending = Shift;
}

namespace catalogue {

StoredRxLoad DropEdits(MainForm& form) {
  AppState& s = form.state;
  CatalogueState& c = s.catalogue;
  // Values typed into the object boxes go with the edits: the boxes show the record again, so
  // that no later move of the list writes them into it.
  ForgetUnstoredObjectValues(c, c.CurRxName);
  SkipFailedStep(s.skippedSteps, [&] {
    if (ListedName(form) != c.CurRxName) return;
    for (Control* box : std::initializer_list<Control*>{&form.TextObjectMedium, &form.TextObjectDistance,
                                                         &form.TextObjectAngle, &form.TextObjectHeight,
                                                         &form.TextUnits})
      if (box->dataChanged()) box->loadBoundValue(form.DataListing.fieldIfPresent(box->dataField()));
  });
  StoredRxLoad load;
  {
    // Committed at once: a program that ends now leaves the stored rows in the working copy.
    app::CommandTransaction command(s);
    load = LoadStoredRx(s, c.CurRxName);
  }
  if (!load.message.isEmpty()) return load;
  SkipFailedStep(s.skippedSteps, [&] {
    DetailRowChangeGuard notYet(c);
    form.DataDetail.refresh();
  });
  SkipFailedStep(s.skippedSteps, [&] { putBackStoredListing(form, ListedName(form)); });
  // What a drawing of the edits showed in the list (their focal length, never stored) goes too,
  // also when no stored values were kept for it (a start that found the edits unsaved).
  SkipFailedStep(s.skippedSteps, [&] { form.DataListing.dropShownValues(); });
  c.RxModified = 0;
  form.MenuFileSave.setEnabled(false);
  // Nothing is unsaved now: tracing is offered again.
  form.MenuTrace.setEnabled(true);
  return load;
}

// No to the save question of a command that may still leave the window on the shown prescription
// (its name box cancelled, its file refused): the edits go at once (DropEdits) and the window
// shows the stored rows, so that no later Exit, Save or move of the list stores them. False when
// the stored rows cannot be read back (said so): the edits stay, unsaved, and the command does
// not go on.
bool DropEditsOfShown(MainForm& f) {
  AppState& s = f.state;
  CatalogueState& c = s.catalogue;
  // The reload, its indices and its drawing's write-back: one commit for each file they change.
  app::CommandTransaction command(s);
  const StoredRxLoad load = DropEdits(f);
  if (!load.message.isEmpty()) {
    s.dialogs->msgBox(load.message, vbOKOnly | vbExclamation);
    return false;
  }
  SkipFailedStep(s.skippedSteps, [&] {
    if (c.GridExpanded) f.CommandExpand_Click();
  });
  SkipFailedStep(s.skippedSteps, [&] { MoveListingQuietlyTo(f, c.CurRxName); });
  LoadRxDetail(s);
  KeepStoredListing(f);
  return true;
}

bool OfferToSaveEdits(MainForm& form) {
  CatalogueState& c = form.state.catalogue;
  if (c.RxModified != -1) return true;
  const int answer = form.state.dialogs->msgBox(QStringLiteral("Save changes to currently displayed Rx?"), vbYesNoCancel);
  if (answer == vbCancel) return false;
  if (answer == vbYes) {
    form.MenuFileSave_Click();
    return c.RxModified != -1;  // a save that failed has said so
  }
  return DropEditsOfShown(form);
}

void KeepStoredListing(MainForm& form) {
  CatalogueState::StoredListingValues& k = form.state.catalogue.StoredListing;
  k = {};
  SkipFailedStep(form.state.skippedSteps, [&] {
    if (ListedName(form) != form.state.catalogue.CurRxName) return;
    k.designFL = form.listing(RxField::DesignFL).value();
    k.relF = form.listing(RxField::RelF).value();
    k.relD = form.listing(RxField::RelD).value();
    k.dia1 = form.listing(RxField::Dia1).value();
    for (const QString& field : app::kRxFields) k.record.push_back(form.DataListing.field(field));
    k.rxName = form.state.catalogue.CurRxName;
  });
}

std::vector<Value> HeldRecord(const MainForm& form, const QString& name) {
  if (const db::Recordset* rs = form.DataListing.recordset()) {
    const int nameAt = rs->fieldIndex(app::FieldName(RxField::RxName));
    for (int row = 0; nameAt >= 0 && row < rs->recordCount(); ++row) {
      if (rs->valueAt(row, nameAt).toString() != name) continue;
      std::vector<Value> record;
      for (const QString& field : app::kRxFields) record.push_back(rs->valueAt(row, rs->fieldIndex(field)));
      return record;
    }
  }
  const CatalogueState::StoredListingValues& kept = form.state.catalogue.StoredListing;
  return kept.rxName == name ? kept.record : std::vector<Value>{};
}

void KeepRecordOfReplacedFile(MainForm& form) {
  CatalogueState& c = form.state.catalogue;
  if (c.CurRxName.isEmpty()) return;
  std::vector<Value> record = HeldRecord(form, c.CurRxName);
  if (record.empty()) return;
  CatalogueState::StoredListingValues& k = c.StoredListing;
  if (k.rxName != c.CurRxName) k = {};
  k.rxName = c.CurRxName;
  k.record = std::move(record);
  k.fileReplaced = true;
}

void RenewStoredListing(MainForm& form) {
  CatalogueState& c = form.state.catalogue;
  CatalogueState::StoredListingValues& k = c.StoredListing;
  if (k.rxName.isEmpty() || k.rxName != c.CurRxName) return;
  SkipFailedStep(form.state.skippedSteps, [&] {
    QStringList fields;
    for (const QString& field : app::kRxFields) fields << QStringLiteral("[") + field + QStringLiteral("]");
    auto rs = app::ProgramDb(form.state).query(
        QStringLiteral("SELECT %1 FROM [Rx] WHERE RxName = ?").arg(fields.join(QStringLiteral(", "))), {k.rxName});
    if (rs->eof()) return;
    std::vector<Value> record;
    for (int i = 0; i < static_cast<int>(app::kRxFields.size()); ++i) record.push_back(rs->value(i));
    k.designFL = record[app::Position(RxField::DesignFL)];
    k.relF = record[app::Position(RxField::RelF)];
    k.relD = record[app::Position(RxField::RelD)];
    k.dia1 = record[app::Position(RxField::Dia1)];
    k.record = std::move(record);
  });
}

QString LoadRefusal(AppState& state, const QString& rxName) {
  const QString rule = StoredRxRuleBroken(*state.app.ProgramDb, rxName);
  return rule.isEmpty() ? QString() : NotLoadableMessage(rxName, rule);
}

namespace {

// The stored rows of rxName into the working copy, checked in the transaction that reads them
// (what is checked is what is copied). Returns the rule they break, with nothing copied; throws
// what the database reports.
QString FillFromStoredRows(db::Database& db, const QString& rxName) {
  db::Transaction t(db);
  if (QString rule = StoredRxRuleBroken(db, rxName); !rule.isEmpty()) return rule;
  optics::FillWorkingCopy(db, rxName);
  t.commit();
  return {};
}

}  // namespace

StoredRxLoad LoadStoredRx(AppState& state, const QString& rxName) {
  try {
    if (const QString rule = FillFromStoredRows(*state.app.ProgramDb, rxName); !rule.isEmpty())
      return {NotLoadableMessage(rxName, rule), false};
  } catch (const RuntimeError& e) {
    return {NotLoadableMessage(rxName, e.plainReason() + QLatin1Char('.')), true};
  }
  ++state.catalogue.WorkingCopyFills;
  return {};
}

void CopyRxIntoWorkingCopy(AppState& state, const QString& rxName) {
  if (const QString rule = FillFromStoredRows(*state.app.ProgramDb, rxName); !rule.isEmpty())
    throw RuntimeError(0, NotLoadableMessage(rxName, rule));
  ++state.catalogue.WorkingCopyFills;
}

void RefuseLoad(MainForm& form, const QString& message) {
  AppState& s = form.state;
  s.dialogs->msgBox(message, vbOKOnly | vbExclamation);
  SkipFailedStep(s.skippedSteps, [&] {
    if (form.state.catalogue.GridExpanded) form.CommandExpand_Click();
  });
  app::ShowNoPrescription(form);
}

void LoadRxDetail(AppState& state) {
  MainForm* f = state.app.mainForm;
  if (!f) return;
  SkipFailedStep(state.skippedSteps, [&] { app::ShowPrescriptionsAgain(*f); });

  SkipFailedStep(state.skippedSteps, [&] {
    {
      // The rows have no indices yet: the design wavelength's Click below computes them and
      // draws, so the surface grid's row change does not draw them first.
      catalogue::DetailRowChangeGuard notYet(state.catalogue);
      f->DataDetail.refresh();
    }
    if (f->DataDetail.hasCurrentRecord()) {
      f->DataDetail.moveFirst();
      catalogue::SetCurrentSurface(*f, catalogue::SurfaceInField(f->DataDetail.field(SurfaceField::Surf)));
    } else {
      catalogue::SetCurrentSurface(*f, 1);
    }
  });

  SkipFailedStep(state.skippedSteps, [&] {
    const bool infinite = f->TextObjectDistance.text() == QLatin1String("-INF");
    f->TextObjectHeight.setEnabled(!infinite);
    f->TextObjectAngle.setEnabled(infinite);
  });

  // Values the window cannot use are not used, and not changed in the file either: the user is
  // told once what is used instead. An empty red or blue line is no such value: the index update
  // stores the default line, as for a new prescription.
  QStringList unusable;

  // The checked red and blue items show the prescription's Red nm and Blue nm.
  const auto checkMatching = [&](ControlArray<MenuItem>& items, RxField field, int defaultItem, int firstLine) {
    SkipFailedStep(state.skippedSteps, [&] {
      const QString stored = f->listing(field).text();
      optics::CheckLineItem(items, firstLine, stored);
      if (stored.isEmpty()) return;
      for (const auto& item : items)
        if (item->checked()) return;
      items[defaultItem].setChecked(true);
      unusable << QStringLiteral("%1 '%2' is none of the lines of Trace > Options: %3 is used.")
                      .arg(app::FieldName(field), stored, optics::LineNumberText(defaultItem + firstLine));
    });
  };
  checkMatching(f->MenuViewOptionsCadmiumBlue, RxField::BlueNm, engine::kDefaultBlueItem, 0);
  checkMatching(f->MenuViewOptionsHydrogenRed, RxField::RedNm, engine::kDefaultRedItem, engine::kRedFirstLine);

  const bool objectGiven = !f->TextObjectDistance.text().isEmpty();
  bool designUsable = true;
  SkipFailedStep(state.skippedSteps, [&] {
    if (!objectGiven) return;
    const Value stored = f->listing(RxField::DesignNm).value();
    designUsable = StoredDesignNmUsable(stored);
    if (!designUsable)
      unusable << QStringLiteral("Design nm %1: %2. %3 is used.")
                      .arg(stored.isNumber() ? stored.toString() : QStringLiteral("(empty)"), optics::kCustomRangeMessage,
                           optics::LineNumberText(engine::kDesignFallbackLine));
  });
  if (!unusable.isEmpty() && state.dialogs)
    state.dialogs->msgBox(QStringLiteral("Some values of '%1' cannot be used. The file keeps them as they are; these "
                                         "are used instead:")
                                  .arg(state.catalogue.CurRxName) +
                              QStringLiteral("\r\n\r\n") + unusable.join(QStringLiteral("\r\n")),
                          vbOKOnly | vbExclamation);

  if (!objectGiven) return;

  SkipFailedStep(state.skippedSteps, [&] {
    // The design wavelength's Click below stores the box's number in the list only when the user
    // chooses it, not while the prescription is loaded.
    LoadingRxDetailGuard loading(state.catalogue);
    if (!designUsable) {
      f->ComboDesignNM.setListIndex(engine::kDesignFallbackLine);
      return;
    }
    const QString nmText = f->listing(RxField::DesignNm).text();
    f->ComboDesignNM.setText(nmText);
    bool ok = false;
    const double nm = nmText.trimmed().toDouble(&ok);
    int entry = -1;
    for (int k = 0; ok && k < engine::kLineCount; ++k) {
      if (nm == Val(optics::LineNumberText(k))) {
        entry = k;
        break;
      }
    }
    // Selecting an entry raises the box's Click, which computes the indices and draws; a custom
    // wavelength cannot be selected, so its Click is run by name.
    if (entry >= 0)
      f->ComboDesignNM.setListIndex(entry);
    else
      f->ComboDesignNM_Click();
  });

  SkipFailedStep(state.skippedSteps, [&] {
    for (RxField field : {RxField::DesignFL, RxField::Dia1, RxField::Units, RxField::DesignNm, RxField::ObjectDist})
      f->listing(field).setLocked(true);
  });
}

}  // namespace catalogue

}  // namespace vm
