// The units box: a unit chosen from its list converts the whole prescription between inches and
// millimetres (its stored record and surfaces, the working copy and the object boxes); a unit
// typed into it only relabels the prescription's lengths.
//
// Choices made on purpose:
// - The stored record, the stored surfaces and the working copy are converted in one
//   transaction: a failure leaves all of them as they were, says so, and the units box goes back
//   to the stored unit; nothing is reloaded or saved then.
// - The database keeps the converted values in full; the distance and height boxes show them
//   rounded to two decimals, and stand for the exact values (CatalogueState::KeptObjectDist) so
//   that a conversion back, or Save, starts from what was stored.
// - Every row of the working copy is converted, whatever name it carries: the working copy is the
//   current prescription, and a row left in the old unit would be stored so by the next Save.
// - A distance box holding a number followed by other text ("12ABC") is converted by that number,
//   which is what Save stores; only a text without a number stays as it is.
// - The unit stored is compared without regard to letter case: "MM" in a record is millimetres.
// - Changes not saved are not stored by the conversion (no Save runs then): the edited working
//   copy is converted and stays unsaved, and a distance or height typed stays in its box,
//   converted, while the record's own value is converted and stored.
// - The list must stand on the prescription in the working copy: the conversion applies to that
//   prescription's record, and the box shows the units of the list's row.
#include "catalogue/unit_conversion.h"

#include <optional>

#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/unsaved_changes.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_view.h"
#include "optics/working_copy_rows.h"
#include "optics/units_text.h"
#include "platform/format.h"
#include "platform/stored_number.h"

namespace vm {

using namespace forms;

namespace catalogue {

void ConvertRxUnits(AppState& state, const QString& rxName, const QString& units, const UnitFactors& k,
                    const QString& objectDist, double objectHeight) {
  db::Database& db = *state.app.ProgramDb;
  const optics::SurfaceUnitFactors factors{k.length, k.b, k.c, k.d};

  // A converted value no field may hold (a length near the limit of a Double, a coefficient
  // divided into a denormal) leaves everything as it was.
  const auto require = [](bool storable) {
    if (!storable) throw RuntimeError(0, optics::kMsgScaledOutOfRange);
  };
  double dist = 0;
  require(IsStorableNumber(objectHeight) && ReadLeadingNumberEntry(objectDist, &dist) == NumberEntry::Number);
  db::Transaction t(db);
  db.execute(QStringLiteral("UPDATE [Rx] SET [Units] = ?, [Object Dist] = ?, [Object Height] = ?, [Xo] = [Xo] * ?, "
                            "[Yo] = [Yo] * ?, [Design FL] = [Design FL] * ?, [Dia(1)] = [Dia(1)] * ? "
                            "WHERE RxName = ?"),
             {units, objectDist, objectHeight, k.length, k.length, k.length, k.length, rxName});
  QStringList converted;
  for (const char* field : {"Xo", "Yo", "Design FL", "Dia(1)"})
    converted << NotStorableSql(QStringLiteral("[%1]").arg(QLatin1String(field)));
  require(db.scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE RxName = ? AND (%1)")
                        .arg(converted.join(QStringLiteral(" OR "))),
                    {rxName})
              .number() == 0);
  optics::ConvertStoredSurfaceUnits(db, rxName, factors);
  optics::ConvertSurfaceUnits(db, factors);
  t.commit();
}

}  // namespace catalogue

namespace {

// The fields a conversion changes, as the list's row shows them after it.
constexpr RxField kConvertedFields[] = {RxField::Units, RxField::ObjectDist, RxField::ObjectHeight, RxField::Xo,
                                        RxField::Yo,    RxField::DesignFL,   RxField::Dia1};

// The list's row shows the converted record as stored (the row's copy is written again with the
// stored values, which tells the bound boxes; the list itself is only told to show them).
void showStoredRecord(MainForm& f) {
  static const QString sql = [] {
    QStringList names;
    for (RxField field : kConvertedFields) names << app::FieldName(field);
    return QStringLiteral("SELECT [%1] FROM [Rx] WHERE RxName = ?").arg(names.join(QStringLiteral("], [")));
  }();
  auto rs = f.state.app.ProgramDb->query(sql, {f.state.catalogue.CurRxName});
  if (rs->eof()) return;
  for (int i = 0; i < static_cast<int>(std::size(kConvertedFields)); ++i)
    f.DataListing.writeField(kConvertedFields[i], rs->value(i));
  f.GridListing.refresh();
}

// The surface grid reads the converted working copy again, its cursor kept on its cell: the user
// left no cell, so none is checked and nothing is redrawn.
void showConvertedSurfaces(MainForm& f) {
  const int row = f.GridDetail.row();
  const int col = f.GridDetail.col();
  catalogue::DetailRowChangeGuard quiet(f.state.catalogue);
  f.DataDetail.refresh();
  if (row >= 0 && row < f.GridDetail.rowCount()) f.GridDetail.setCurrentCell(row, col);
}

// A box shows a converted value rounded; the value itself is kept, and stored already, so the
// box shows it as it shows a stored value: no edit, nothing pending.
void showRounded(TextBox& box, catalogue::KeptObjectValue& kept, const QString& rxName, double value) {
  kept = {rxName, Format(value, QStringLiteral("0.00")), value};
  box.loadBoundValue(kept.shown);
}

QString storedUnits(const MainForm& f) { return f.DataListing.field(RxField::Units).toString(); }

void backToStoredUnits(MainForm& f) { f.TextUnits.loadBoundValue(storedUnits(f)); }

}  // namespace

void MainForm::TextUnits_Click() {
  AppState& s = state;
  catalogue::CatalogueState& c = s.catalogue;
  if (!DataListing.hasCurrentRecord()) return;
  const QString chosen = TextUnits.text();
  if (optics::InInches(chosen) == optics::InInches(storedUnits(*this))) return;
  if (DataListing.field(RxField::RxName).toString() != c.CurRxName) {
    backToStoredUnits(*this);
    return;
  }
  const catalogue::UnitFactors k = catalogue::UnitFactorsTo(!optics::InInches(chosen));

  // Changes not saved are not stored by the conversion: the surfaces' edits stay in the working
  // copy, converted, and a value typed into the distance or height box stays in its box,
  // converted and still unsaved, while the record's own value is converted and stored.
  const bool unsaved = app::HoldsUnsavedChanges(s, *this);
  const bool distTyped = TextObjectDistance.dataChanged();
  const bool heightTyped = TextObjectHeight.dataChanged();
  const QString distText = TextObjectDistance.text();
  const std::optional<double> dist = catalogue::ConvertibleDistance(c.KeptObjectDist, c.CurRxName, distText);
  const std::optional<double> newDist = dist ? std::optional<double>(*dist * k.length) : std::nullopt;
  const double newHeight =
      catalogue::ObjectBoxNumber(c.KeptObjectHeight, c.CurRxName, TextObjectHeight.text()) * k.length;
  const QString recordDistText = DataListing.field(RxField::ObjectDist).toString();
  const std::optional<double> recordDist =
      distTyped ? catalogue::ConvertibleDistance({}, c.CurRxName, recordDistText) : dist;
  const std::optional<double> storedDist =
      recordDist ? std::optional<double>(*recordDist * k.length) : std::nullopt;
  const QString storedDistText =
      storedDist ? catalogue::StoredDistanceText(*storedDist) : (distTyped ? recordDistText : distText);
  const double storedHeight =
      heightTyped ? app::NzNum(DataListing.field(RxField::ObjectHeight)) * k.length : newHeight;
  const auto notConverted = [&](const RuntimeError& e) {
    s.dialogs->msgBox(catalogue::UnitsNotConverted(chosen, e.plainReason()),
                      vbOKOnly | vbExclamation);
    backToStoredUnits(*this);
  };
  // The conversion, the list's row, the load and the drawing that follow, and the save: one
  // transaction, so that every field of the record the command changes (the units, the lengths,
  // the focal length and diameters the drawing derives) is stored together or not at all. What
  // they tell (the load's hints, the save's messages) is shown once it has ended.
  const int16_t modified = c.RxModified;
  const size_t failuresBefore = s.skippedSteps.count();
  app::CommandTransaction command(s);
  try {
    // A transaction that could not begin converts nothing.
    s.skippedSteps.throwIfSkippedSince(failuresBefore);
    // A distance converted beyond a Double has no text to store.
    if (newDist && !IsStorableNumber(*newDist)) throw RuntimeError(0, optics::kMsgScaledOutOfRange);
    if (storedDist && !IsStorableNumber(*storedDist)) throw RuntimeError(0, optics::kMsgScaledOutOfRange);
    // A typed height stays typed, converted: it too must be a number a field can hold.
    if (!IsStorableNumber(newHeight)) throw RuntimeError(0, optics::kMsgScaledOutOfRange);
    catalogue::ConvertRxUnits(s, c.CurRxName, chosen, k, storedDistText, storedHeight);
  } catch (const RuntimeError& e) {
    command.rollback();
    notConverted(e);
    return;
  }

  // The record is converted: the list's row, the boxes, the working copy and the stored
  // prescription follow; each step carries on when one before it failed.
  // The boxes show the converted object rounded (again after Save, which shows what it stored).
  const auto showConverted = [&] {
    SkipFailedStep(s.skippedSteps, [&] {
      if (storedDist) showRounded(TextObjectDistance, c.KeptObjectDist, c.CurRxName, *storedDist);
      else c.KeptObjectDist = {};
      showRounded(TextObjectHeight, c.KeptObjectHeight, c.CurRxName, storedHeight);
    });
    // A typed value is shown converted, rounded, as typed: still to be saved or dropped.
    SkipFailedStep(s.skippedSteps, [&] {
      if (distTyped) {
        c.KeptObjectDist = {};
        TextObjectDistance.setText(newDist ? Format(*newDist, QStringLiteral("0.00")) : distText);
      }
      if (heightTyped) {
        c.KeptObjectHeight = {};
        TextObjectHeight.setText(Format(newHeight, QStringLiteral("0.00")));
      }
    });
  };
  SkipFailedStep(s.skippedSteps, [&] { showStoredRecord(*this); });
  showConverted();
  // As a move of the list: an unmodified prescription is loaded again from its converted
  // surfaces; a modified one keeps its converted working copy with the edits.
  SkipFailedStep(s.skippedSteps, [&] { GridListing_RowColChange(DataListing.bookmark(), 0); });
  if (c.NewRxMode != -1 && !unsaved) {
    SkipFailedStep(s.skippedSteps, [&] { MenuFileSave_Click(); });
    showConverted();
  } else {
    // A prescription still being built is not saved here, nor one with changes not saved; the
    // list does not reload one that holds edits: the grid reads its converted rows itself, and
    // the drawing shows them.
    SkipFailedStep(s.skippedSteps, [&] { showConvertedSurfaces(*this); });
    if (c.NewRxMode != -1) SkipFailedStep(s.skippedSteps, [&] { DrawRx(0); });
  }
  try {
    // A step that failed on the way leaves the record part converted: nothing is stored then.
    s.skippedSteps.throwIfSkippedSince(failuresBefore);
    command.commitOrThrow();
  } catch (const RuntimeError& e) {
    // Nothing was stored: the list, the boxes and the drawing show the files as they are.
    command.rollback();
    c.RxModified = modified;
    c.KeptObjectDist = {};
    c.KeptObjectHeight = {};
    notConverted(e);
    SkipFailedStep(s.skippedSteps, [&] {
      catalogue::ListingRowChangeGuard quiet(c);
      DataListing.refresh();
      catalogue::MoveListingQuietlyTo(*this, c.CurRxName);
    });
    SkipFailedStep(s.skippedSteps, [&] { DataDetail.refresh(); });
    SkipFailedStep(s.skippedSteps, [&] { MenuViewRefresh_Click(); });
  }
}

void MainForm::TextUnits_Validate(int16_t& Cancel) {
  const QString text = TextUnits.text();
  if (catalogue::UnitsAdmissible(text)) {
    // A typed unit relabels the prescription's lengths; nothing is converted.
    SkipFailedStep(state.skippedSteps, [&] {
      if (DataListing.hasCurrentRecord() && storedUnits(*this) != text)
        DataListing.writeField(RxField::Units, text);
    });
    return;
  }
  state.dialogs->msgBox(catalogue::kMsgUnitsInOrMm);
  Cancel = -1;
  if (TextUnits.enabled()) SkipFailedStep(state.skippedSteps, [&] { backToStoredUnits(*this); });
}

}  // namespace vm
