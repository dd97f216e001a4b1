// Completion of Edit > Insert > Rx: the user armed the insert (editing) and has now picked the
// library prescription in the list. Its surfaces are staged in [Rx Detail Append], renumbered to
// follow the current surface, turned for a reversed axis, converted to the current units and
// appended to the working copy.
#include <cmath>

#include "app/command_transaction.h"
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_db.h"
#include "app/settings_state.h"
#include "app/table_columns.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "catalogue/stored_rx_rules.h"
#include "optics/engine/trace_engine.h"
#include "optics/refractive_indices.h"
#include "optics/trace_state.h"
#include "optics/units_text.h"
#include "optics/working_copy_rows.h"

namespace vm::catalogue {

using namespace forms;

namespace {

// An insert that cannot be done: the user is told why, the pick mode and the pending insert end,
// the list goes back to the prescription being edited and the window is usable again.
void DropLibraryInsert(MainForm& f, const QString& message) {
  catalogue::CatalogueState& c = f.state.catalogue;
  f.state.dialogs->msgBox(message);
  c.LibInsertAfter = 0;
  c.InsertLibraryMode = 0;
  MoveListingTo(f, c.CurRxName);
  f.LockControls(0);
}

// Cancel: no insert, the list's filter reset, the list back on the prescription being edited.
void CancelLibraryInsert(MainForm& f) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  c.LibInsertAfter = 0;
  if (!c.FilterExpr.isEmpty()) c.FilterExpr = QStringLiteral("Reset");
  FilterListing(f, QStringLiteral("Reset"));
  f.CommandExpand.setEnabled(true);
  MoveListingTo(f, c.CurRxName);  // the list goes back to the prescription being edited
  c.CurRxName = ListedName(f);
  if (s.settings.LibraryLocked != -1) f.GridDetail.setEnabled(true);
  c.RxModified = 0;
  c.InsertLibraryMode = 0;
}

// Why the picked prescription cannot be inserted, or "": the current surface, the picked
// prescription's surfaces (counted into rows), its rules and the limit of 99 surfaces.
QString InsertRefusal(MainForm& f, const QString& picked, int& surf, int& rows) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;
  db::Database& db = *s.app.ProgramDb;
  surf = c.CurSurf.value_or(0);
  if (!c.CurSurf || surf < 0 || surf > engine::kMaxSurf || c.LibInsertAfter > engine::kMaxSurf) {
    return QStringLiteral("No surfaces can be inserted after Surface # ") + catalogue::CurrentSurfaceText(c) +
           QStringLiteral(": a prescription holds at most 99 surfaces.");
  }
  rows =
      static_cast<int>(db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail] WHERE RxName = ?"), {picked}).number());
  if (rows == 0) return QStringLiteral("'") + picked + QStringLiteral("' has no surfaces to insert.");
  // The library prescription keeps the lens file's rules, and the prescription it goes into
  // keeps the limit of 99 surfaces.
  if (const QString rule = StoredRxRuleBroken(db, picked); !rule.isEmpty())
    return QStringLiteral("'%1' cannot be inserted: %2").arg(picked, rule);
  if (const int total = optics::WorkingCopyRowCount(db) + rows; total > engine::kMaxSurf) {
    return QStringLiteral("'%1' cannot be inserted: with its %2 surfaces '%3' would have %4. A "
                          "prescription has 1 to 99 surfaces.")
        .arg(picked, QString::number(rows), c.CurRxName, QString::number(total));
  }
  return {};
}

// The picked prescription's rows into the working copy after Surface # LibInsertAfter, renumbered,
// turned round behind a mirror and converted to the working copy's units: one change of the
// working copy, so that when a statement fails nothing is inserted.
void InsertLibraryRows(AppState& s, const QString& picked, const QString& units, int surf, int rows) {
  catalogue::CatalogueState& c = s.catalogue;
  db::Database& db = *s.app.ProgramDb;
  db::Transaction t(db);
  optics::FillStagingRows(db, picked);
  c.SurfRowCount = static_cast<int16_t>(rows);

  // Shifted through 1000 so that no two rows ever share a number.
  db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET Surf = Surf + 1000 + ?"), {c.LibInsertAfter});
  db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET Surf = Surf - 1000"));
  db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET RxName = ?, Components = ?"), {c.CurRxName, picked});

  // Behind a mirror the light runs backwards: the inserted surfaces are turned round.
  if (s.trace.results().direction[static_cast<size_t>(surf)] == -1) {
    for (const char* col : {"R_of_C", "BVal", "CVal", "DVal", "XDist"})
      db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET [%1] = -[%1]").arg(QLatin1String(col)));
  }

  const double in3 = std::pow(25.4, 3), in5 = std::pow(25.4, 5), in7 = std::pow(25.4, 7);
  const std::optional<Units> from = optics::UnitsOf(c.LoadedRxUnits), to = optics::UnitsOf(units);
  if (from == Units::Millimetres && to == Units::Inches) {
    db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET Diameter = 25.4 * Diameter, R_of_C = 25.4 * R_of_C, "
                              "XDist = 25.4 * XDist, YDist = 25.4 * YDist, BVal = BVal / ?, CVal = CVal / ?, "
                              "DVal = DVal / ?"),
               {in3, in5, in7});
  } else if (from == Units::Inches && to == Units::Millimetres) {
    db.execute(QStringLiteral("UPDATE [Rx Detail Append] SET Diameter = Diameter / 25.4, R_of_C = R_of_C / 25.4, "
                              "XDist = XDist / 25.4, YDist = YDist / 25.4, BVal = ? * BVal, CVal = ? * CVal, "
                              "DVal = ? * DVal"),
               {in3, in5, in7});
  }

  optics::InsertStagedRows(db, c.LibInsertAfter, c.SurfRowCount);
  t.commit();
}

}  // namespace

void CompleteLibraryInsert(MainForm& f) {
  AppState& s = f.state;
  catalogue::CatalogueState& c = s.catalogue;

  const QString picked = ListedName(f);
  if (picked == c.CurRxName || c.FilterActive == -1) {
    c.FilterActive = 0;
    c.InsertLibraryMode = 0;
    return;
  }
  const QString units = f.listing(RxField::Units).text();

  const int answer = s.dialogs->msgBox(QStringLiteral("Insert '") + picked + QStringLiteral("' after Surface # ") +
                                           QString::number(c.LibInsertAfter),
                                       vbYesNoCancel);
  if (answer == vbCancel) {
    CancelLibraryInsert(f);
    return;
  }
  if (answer != vbYes) {
    c.InsertLibraryMode = -1;  // the pick mode stays: the user may pick another row
    return;
  }

  {
    // The insert, the list shown whole again and the indices: one commit for each file they
    // change, made before the move of the inserted train asks its question.
    app::CommandTransaction command(s);
    // An insert that cannot be done is said so, and the pick is dropped.
    int surf = 0, rows = 0;
    if (const QString refusal = InsertRefusal(f, picked, surf, rows); !refusal.isEmpty()) {
      DropLibraryInsert(f, refusal);
      return;
    }
    try {
      InsertLibraryRows(s, picked, units, surf, rows);
    } catch (const RuntimeError& e) {
      s.skippedSteps.record(e);
      DropLibraryInsert(f, app::EditFailedMessage(e));
      return;
    }

    // A full reset of the list's filter: the list shows every prescription again.
    if (!c.FilterExpr.isEmpty()) c.FilterExpr = QStringLiteral("Reset");
    FilterListing(f, QStringLiteral("Reset"));
    optics::UpdateRxIndices(s);
    MoveListingTo(f, c.CurRxName);
  }
  f.MenuEditMoveTrain_Click();
  c.LibInsertAfter = 0;
}

}  // namespace vm::catalogue
