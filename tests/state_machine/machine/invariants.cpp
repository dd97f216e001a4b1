/*
 * Checks, after each state-machine step, what the database and the window hold against
 * expectations that are worked out independently. TakeSnapshot records the current name, the
 * working rows, the armed counters, the modified mark, the units and every [Rx] name. check runs
 * each invariant in turn, appending Violations, and compares the snapshots from before and after
 * the step where a rule depends on change. Invariants keeps state across steps: glass indices read
 * once, names made by File > New Rx, and the FreshTrace cache. Values are rendered as text with 17
 * significant digits, so comparisons see every digit.
 */
#include "machine/invariants.h"

#include <cmath>
#include <iostream>
#include <limits>

#include "app/main_form.h"
#include "platform/db/recordset.h"
#include "catalogue/catalogue_state.h"
#include "editing/editing_state.h"
#include "optics/working_copy.h"

namespace vm::test::machine {

namespace {

// The user's columns of a surface row, in table order ([Rx Detail]'s and the working copy's).
const QStringList& SurfaceColumns() {
  // Components comes last on purpose: WithoutLastField strips it to compare against the in-memory
  // snapshot, which has no such field.
  static const QStringList columns = {"RxName", "Surf", "Type",  "Medium", "Diameter", "R_of_C", "Ecc",
                                      "BVal",   "CVal", "DVal", "mAxis",  "XDist",    "YDist",  "Components"};
  return columns;
}

// Quoting text keeps the text "1" apart from the number 1. Using 17 significant digits lets a
// double print back to the same value.
QString Text(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Null: return QStringLiteral("<null>");
    case Value::Kind::Empty: return QStringLiteral("<empty>");
    case Value::Kind::Number: return QString::number(v.number(), 'g', 17);
    case Value::Kind::Text: return '"' + v.toString() + '"';
  }
  return {};
}

// Rows of a query, their fields in text that keeps every digit, one row per line.
QStringList RowsOf(db::Database& db, const QString& sql, const db::Params& params = {}) {
  QStringList out;
  const auto rs = db.query(sql, params);
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    QStringList fields;
    for (int k = 0; k < rs->fieldCount(); ++k) fields << Text(rs->value(k));
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

// The where clause is inserted verbatim. For example, SelectSurfaces("Rx Detail", "WHERE RxName =
// ?") gives SELECT [RxName], …, [Components] FROM [Rx Detail] WHERE RxName = ? ORDER BY Surf. An
// empty clause selects the whole table.
QString SelectSurfaces(const QString& table, const QString& where) {
  QStringList cols;
  for (const QString& c : SurfaceColumns()) cols << '[' + c + ']';
  return QStringLiteral("SELECT %1 FROM [%2] %3 ORDER BY Surf").arg(cols.join(QStringLiteral(", ")), table, where);
}

// The snapshot the program keeps of the working copy, in the same text (it has no Components).
QStringList SnapshotRows(AppState& s) {
  QStringList out;
  const std::shared_ptr<optics::WorkingCopy> copy = optics::CurrentWorkingCopy(s);
  // Fields are taken in SurfaceColumns' order without Components, so each line lines up with a
  // stored row that has its last field removed.
  for (const optics::WorkingRow& r : copy->rows) {
    QStringList fields;
    for (const Value* v : {&r.RxName, &r.Surf, &r.Type, &r.Medium, &r.Diameter, &r.R_of_C, &r.Ecc, &r.BVal, &r.CVal,
                           &r.DVal, &r.mAxis, &r.XDist, &r.YDist})
      fields << Text(*v);
    out << fields.join(QLatin1Char('|'));
  }
  return out;
}

QStringList WithoutLastField(const QStringList& rows) {
  QStringList out;
  // Cuts at the last separator: "a|b|c" becomes "a|b".
  for (const QString& r : rows) out << r.left(r.lastIndexOf(QLatin1Char('|')));
  return out;
}

std::string Std(const QString& s) { return s.toStdString(); }

Violation Broken(const char* invariant, const QString& detail) { return {invariant, Std(detail)}; }

// ---- StoredListing ----

double NumberOr(const Value& v, double otherwise) { return v.isNumber() ? v.number() : otherwise; }

// For each [Rx] row, reads its [Rx Detail] surfaces in Surf order. Names with no surface rows are
// skipped.
void CheckStoredListing(db::Database& db, const GlassIndices& glass, std::vector<Violation>& out) {
  const auto rx = db.query(QStringLiteral(
      "SELECT RxName, [Design FL], [Dia(1)], Units, [Design nm], [Object Medium], RelF, RelD FROM [Rx] ORDER BY RxName"));
  enum : int { kName, kFL, kDia1, kUnits, kNm, kObjectMedium, kRelF, kRelD };
  for (rx->moveFirst(); !rx->eof(); rx->moveNext()) {
    const QString name = rx->value(kName).toString();
    const bool inches = rx->value(kUnits).toString() == QLatin1String("in");
    // Inch prescriptions are scaled to millimetres, the unit RelD and RelF are compared in.
    const double toMm = inches ? 25.4 : 1.0;
    std::vector<ParaxialSurface> rows;
    double dia1 = 0;
    bool any = false;
    const auto rs = db.query(QStringLiteral("SELECT Surf, Type, Medium, Diameter, R_of_C, XDist, mAxis, YDist FROM "
                                            "[Rx Detail] WHERE RxName = ? ORDER BY Surf"),
                             {name});
    enum : int { kSurf, kType, kMedium, kDiameter, kR, kXDist, kTilt, kYDist };
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      // Dia(1) is the diameter of the first row in Surf order; a non-numeric diameter counts as 0.
      if (!any) dia1 = NumberOr(rs->value(kDiameter), 0);
      any = true;
      rows.push_back({rs->value(kType).toString(), rs->value(kMedium).toString(), NumberOr(rs->value(kR), 0),
                      NumberOr(rs->value(kXDist), 0), NumberOr(rs->value(kTilt), 0), NumberOr(rs->value(kYDist), 0)});
    }
    const QString at = QStringLiteral("[Rx] '%1': ").arg(name);
    if (!any) continue;
    // Dia(1) and RelD: surface 1's diameter as stored, and in millimetres.
    const Value storedDia1 = rx->value(kDia1);
    // A non-numeric Dia(1) always fails. Otherwise the tolerance is relative: for dia1 = 50 it
    // allows 5e-8.
    if (!storedDia1.isNumber() || std::abs(storedDia1.number() - dia1) > 1e-9 * std::max(1.0, std::abs(dia1)))
      out.push_back(Broken("StoredListing", at + QStringLiteral("Dia(1) is %1, surface 1 of its stored rows is %2 across")
                                                  .arg(Text(storedDia1))
                                                  .arg(dia1)));
    const Value relD = rx->value(kRelD);
    // RelD is checked only when numeric. For example, a 2 in diameter expects 50.8, within 1e-6 ×
    // 50.8.
    if (relD.isNumber() && std::abs(relD.number() - dia1 * toMm) > 1e-6 * std::max(1.0, std::abs(dia1 * toMm)))
      out.push_back(Broken("StoredListing", at + QStringLiteral("RelD is %1, Dia(1) of its stored rows in mm is %2")
                                                  .arg(Text(relD))
                                                  .arg(dia1 * toMm)));
    // Design FL and RelF: the focal length of the stored rows at the stored Design nm, traced
    // with the radii as stored and as the program reads them, to a thousandth of a millimetre.
    const Value nm = rx->value(kNm);
    // Without a numeric design wavelength the focal-length check is skipped.
    if (!nm.isNumber()) continue;
    const QString object = rx->value(kObjectMedium).toString();
    const ParaxialFocus exact = ParaxialFocalLength(rows, object, nm.number(), glass);
    // The second trace rounds the radii to 0.001 mm, expressed in the record's units (0.001/25.4
    // for inches). The record passes if either trace matches.
    const ParaxialFocus rounded = ParaxialFocalLength(rows, object, nm.number(), glass, 0.001 / toMm);
    const Value fl = rx->value(kFL), relF = rx->value(kRelF);
    // Whether the record holds what a trace gave; none when it gave nothing.
    const auto holds = [&](const ParaxialFocus& focus) -> std::optional<bool> {
      switch (focus.kind) {
        case ParaxialFocus::Kind::NotTraceable: return std::nullopt;
        // An afocal system holds when Design FL is null and RelF is absent or exactly 1e11.
        case ParaxialFocus::Kind::Afocal: return fl.isNull() && (!relF.isNumber() || relF.number() == 1e11);
        case ParaxialFocus::Kind::Focal: break;
      }
      // The library's rows were written with their focal lengths to three decimals.
      const double f = focus.focalLength, tolerance = 1e-3 + 2e-5 * std::abs(f);
      return fl.isNumber() && std::abs(fl.number() - f) <= tolerance &&
             (!relF.isNumber() || std::abs(relF.number() - f * toMm) <= tolerance * toMm);
    };
    const std::optional<bool> byExact = holds(exact), byRounded = holds(rounded);
    // When neither trace succeeds there is no verdict; when either matches, the record passes.
    if (!byExact && !byRounded) continue;
    if (byExact.value_or(false) || byRounded.value_or(false)) continue;
    // The exact trace is reported when it traced; otherwise the rounded one is.
    const ParaxialFocus& expected = byExact ? exact : rounded;
    const QString focal = expected.kind == ParaxialFocus::Kind::Afocal
                              ? QStringLiteral("none (afocal)")
                              : QString::number(expected.focalLength, 'f', 4);
    out.push_back(Broken("StoredListing",
                         at + QStringLiteral("Design FL is %1 and RelF %2, the stored rows' focal length at %3 nm with the "
                                             "object in '%4' is %5")
                                  .arg(Text(fl), Text(relF))
                                  .arg(nm.number())
                                  .arg(object, focal)));
  }
}

// ---- CleanWorkingCopy ----

void CheckCleanWorkingCopy(MainWindowWidgets& w, const Snapshot& after, std::vector<Violation>& out) {
  const catalogue::CatalogueState& c = w.state.catalogue;
  // The rule applies only when nothing is marked, a prescription is shown and no library insert is
  // pending.
  if (after.marked || c.ShowingNoRx || c.InsertLibraryMode != 0 || c.LibInsertAfter != 0) return;
  db::Database& db = *w.state.app.ProgramDb;
  const QStringList stored = RowsOf(db, SelectSurfaces(QStringLiteral("Rx Detail"), QStringLiteral("WHERE RxName = ?")),
                                    {c.CurRxName});
  // The whole temp table, Components included, must equal the current name's stored rows.
  if (after.workingRows != stored)
    out.push_back(Broken("CleanWorkingCopy",
                         QStringLiteral("nothing is marked modified, yet Velmora.tvl's working copy differs from the "
                                        "stored rows of '%1':\n  working copy: %2\n  stored:       %3")
                             .arg(c.CurRxName, after.workingRows.join(QStringLiteral("\n                ")),
                                  stored.join(QStringLiteral("\n                ")))));
  const QStringList kept = SnapshotRows(w.state);
  // The stored rows lose Components before the comparison, because the in-memory copy has no such
  // field.
  if (kept != WithoutLastField(stored))
    out.push_back(Broken("CleanWorkingCopy",
                         QStringLiteral("nothing is marked modified, yet the working copy the program keeps in memory "
                                        "differs from the stored rows of '%1':\n  in memory: %2\n  stored:    %3")
                             .arg(c.CurRxName, kept.join(QStringLiteral("\n             ")),
                                  WithoutLastField(stored).join(QStringLiteral("\n             ")))));
}

// ---- FiniteStoredValues ----

void CheckFinite(db::Database& db, std::vector<Violation>& out) {
  for (const QString& table : {QStringLiteral("Rx"), QStringLiteral("Rx Detail"), QStringLiteral("Rx Detail Temp")}) {
    QStringList real;
    const auto cols = db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    for (cols->moveFirst(); !cols->eof(); cols->moveNext())
      if (cols->value(1).toString().compare(QLatin1String("REAL"), Qt::CaseInsensitive) == 0)
        real << cols->value(0).toString();
    for (const QString& col : real) {
      // No finite double exceeds 1.7976931348623157e308, so only ±infinity among stored reals is
      // counted.
      const Value n = db.scalar(
          QStringLiteral("SELECT count(*) FROM [%1] WHERE typeof([%2]) = 'real' AND abs([%2]) > 1.7976931348623157e308")
              .arg(table, col));
      if (n.number() > 0)
        out.push_back(Broken("FiniteStoredValues",
                             QStringLiteral("[%1].[%2] holds an infinity in %3 row(s): %4")
                                 .arg(table, col)
                                 .arg(n.number())
                                 .arg(RowsOf(db, QStringLiteral("SELECT %1[%2] FROM [%3] WHERE abs([%2]) > "
                                                                "1.7976931348623157e308")
                                                     .arg(table == QLatin1String("Rx") ? QStringLiteral("RxName, ")
                                                                                       : QStringLiteral("RxName, Surf, "),
                                                          col, table))
                                          .join(QStringLiteral("; ")))));
    }
  }
  // Numbers the record keeps as text.
  const auto rs = db.query(QStringLiteral("SELECT RxName, [Object Dist], [Red nm], [Blue nm] FROM [Rx]"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    for (int k = 1; k <= 3; ++k) {
      const QString text = rs->value(k).toString().trimmed();
      // Empty text is allowed in all three columns, and "-INF" in Object Dist only.
      if (text.isEmpty() || (k == 1 && text == QLatin1String("-INF"))) continue;
      bool ok = false;
      const double v = text.toDouble(&ok);
      // Flags text that does not parse as a number, or that parses to a non-finite one.
      if (!ok || !std::isfinite(v))
        out.push_back(Broken("FiniteStoredValues", QStringLiteral("[Rx] '%1' keeps \"%2\" as %3")
                                                       .arg(rs->value(0).toString(), text,
                                                            k == 1   ? QStringLiteral("Object Dist")
                                                            : k == 2 ? QStringLiteral("Red nm")
                                                                     : QStringLiteral("Blue nm"))));
    }
  }
}

// ---- ArmedModeOutlives, PlaceModeOutlivesEdit ----

// Whether the step dropped unsaved edits (No to saving them): the stored rows came back.
bool DroppedEdits(MainWindowWidgets& w) {
  // Looks through the recorded message boxes for the save question answered No.
  for (const ScriptedDialogs::Call& c : w.dialogs.calls(ScriptedDialogs::Kind::MsgBox))
    if (c.prompt.startsWith(QLatin1String("Save changes to currently displayed Rx?")) && c.answer == vbNo) return true;
  return false;
}

void CheckArmed(MainWindowWidgets& w, const StepRun& run, const Snapshot& before, const Snapshot& after,
                std::vector<Violation>& out) {
  // A change of units counts as a change of prescription.
  const bool otherRx = before.rxName != after.rxName || before.units != after.units;
  // Dropped edits count as a reload only when the step did not restart the program.
  const bool reloaded = run.reloads || (DroppedEdits(w) && !run.restarted);
  const bool otherRows = before.workingRows != after.workingRows;
  // When none of the three changes happened, no armed mode can be at fault.
  if (!otherRx && !reloaded && !otherRows) return;
  const QString what = otherRx    ? QStringLiteral("a change of the prescription ('%1' in %2 to '%3' in %4)")
                                        .arg(before.rxName, before.units, after.rxName, after.units)
                       : reloaded ? QStringLiteral("the stored rows loaded again")
                                  : QStringLiteral("a change of the working copy");
  static constexpr Armed kMoves[] = {Armed::MoveSurfArmed, Armed::MoveElementSurf, Armed::MoveTrainSurf,
                                     Armed::InsertedSurf};
  for (int k = 0; k < kArmedCount; ++k) {
    const auto a = static_cast<Armed>(k);
    const int now = after.armed[static_cast<size_t>(k)], was = before.armed[static_cast<size_t>(k)];
    // Modes that are not armed afterwards, or that this step armed itself, are skipped.
    if (now == 0 || run.arms.count(a)) continue;
    const bool move = std::find(std::begin(kMoves), std::end(kMoves), a) != std::end(kMoves);
    // The click that applies a move changes the working copy as the move's own.
    if (run.completesMoves && move && was == 0) continue;
    // Moves always, and any mode after a prescription change or reload, fall under
    // ArmedModeOutlives. The remaining placing modes after only a working-copy edit fall under
    // PlaceModeOutlivesEdit.
    const char* invariant = move || otherRx || reloaded ? "ArmedModeOutlives" : "PlaceModeOutlivesEdit";
    out.push_back(Broken(invariant, QStringLiteral("%1 is still armed (%2, %3 before) after %4 it did not make")
                                        .arg(QLatin1String(ArmedName(a)))
                                        .arg(now)
                                        .arg(was)
                                        .arg(what)));
  }
}

// ---- ErrorBox ----

void CheckErrorBoxes(MainWindowWidgets& w, std::vector<Violation>& out) {
  // Three prompt patterns mark the program's own error boxes; each recorded box that matches one
  // is reported with its title.
  for (const ScriptedDialogs::Call& call : w.dialogs.calls(ScriptedDialogs::Kind::MsgBox))
    if (call.prompt.startsWith(QLatin1String("Run-time error")) || call.prompt.contains(QLatin1String("internal error")) ||
        call.prompt.startsWith(QLatin1String("An unknown data access error")))
      out.push_back(Broken("ErrorBox", "\"" + call.title + "\": " + call.prompt));
}

}  // namespace

Snapshot TakeSnapshot(MainWindowWidgets& w) {
  Snapshot s;
  // Without a form or a database the snapshot stays empty: no names, no rows, nothing armed, not
  // marked.
  if (!w.form || !w.state.app.ProgramDb) return s;
  s.rxName = w.state.catalogue.CurRxName;
  s.workingRows = RowsOf(*w.state.app.ProgramDb, SelectSurfaces(QStringLiteral("Rx Detail Temp"), QString()));
  const editing::EditingState& e = w.state.editing;
  // CheckArmed reads entry k as Armed value k, so this order has to follow the Armed enumeration.
  s.armed = {e.MoveSurfArmed, e.MoveElementSurf, e.MoveTrainSurf, e.InsertedSurf, e.MoveRxArmed, e.CenterOnCursorArmed,
             e.MeasurePending};
  // The record counts as marked when RxModified is -1 or when Save is enabled.
  s.marked = w.state.catalogue.RxModified == -1 || w.form->MenuFileSave.enabled();
  s.units = w.form->TextUnits.text();
  const auto rs = w.state.app.ProgramDb->query(QStringLiteral("SELECT RxName FROM [Rx] ORDER BY RxName"));
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) s.rxNames << rs->value(0).toString();
  return s;
}

std::vector<Violation> Invariants::check(MainWindowWidgets& w, const StepRun& run, const Snapshot& before,
                                         const Snapshot& after) {
  std::vector<Violation> out;
  db::Database& db = *w.state.app.ProgramDb;
  CheckErrorBoxes(w, out);
  // Glass indices are read from the database on the first check and reused after that.
  if (!glass_) glass_ = GlassIndices::read(db);
  CheckStoredListing(db, *glass_, out);
  CheckCleanWorkingCopy(w, after, out);
  CheckFinite(db, out);
  CheckArmed(w, run, before, after, out);
  // Names made by New Rx accumulate over the run, so a later disappearance of one is not reported.
  if (!run.newRxName.isEmpty()) newRxNames_.insert(run.newRxName);
  // A name present before the step and gone after it is reported with the count of its surfaces
  // still in [Rx Detail].
  for (const QString& name : before.rxNames)
    if (!after.rxNames.contains(name) && !newRxNames_.count(name))
      out.push_back(Broken("StoredRxLost", QStringLiteral("the stored prescription '%1' is gone from [Rx] (%2 of its "
                                                           "surfaces left in [Rx Detail])")
                                               .arg(name)
                                               .arg(db.scalar(QStringLiteral("SELECT count(*) FROM [Rx Detail] WHERE "
                                                                             "RxName = ?"),
                                                              {name})
                                                        .number())));
  // Fails when edits let go at exit come back marked after the restart.
  if (run.droppedEditsAtExit && after.marked)
    out.push_back(Broken("DroppedEditReturns",
                         QStringLiteral("the edits let go at File > Exit are back at the next start, marked modified "
                                        "(working copy: %1)")
                             .arg(after.workingRows.join(QStringLiteral("; ")))));
  if (options_.checkReadOuts) {
    const ReadOutTexts shown = ShownReadOuts(w);
    bool any = false;
    for (const QString& t : shown) any = any || !t.isEmpty();
    // The fresh trace runs only when some box shows text, since blank read-outs always pass.
    if (any) {
      QString why;
      // A working copy without rows traces nothing: a fresh start would not even keep it.
      const std::optional<ReadOutTexts> fresh =
          after.workingRows.isEmpty() ? std::optional<ReadOutTexts>(ReadOutTexts{}) : fresh_.readOuts(w, &why);
      if (fresh) {
        QStringList stale;
        for (int k = 0; k < optics::kReadOutCount; ++k) {
          const QString& s = shown[static_cast<size_t>(k)];
          const QString& f = (*fresh)[static_cast<size_t>(k)];
          // Blank boxes never count as stale, and each difference names the read-out by its index.
          if (!s.isEmpty() && s != f) stale << QStringLiteral("%1: shown \"%2\", fresh \"%3\"").arg(k).arg(s, f);
        }
        if (!stale.isEmpty())
          out.push_back(Broken("FreshReadOuts", QStringLiteral("read-outs shown that a fresh trace of the current inputs "
                                                               "does not give: ") +
                                                    stale.join(QStringLiteral("; "))));
      } else if (options_.verbose) {
        // No verdict: the fresh start shows another prescription or other units.
        std::cout << "     (read-outs not checked: " << why.toStdString() << ")\n";
      }
    }
  }
  return out;
}

}  // namespace vm::test::machine
