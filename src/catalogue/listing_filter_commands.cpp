// Filtering the prescription list: by the selected text, excluding it, or by a typed filter
// expression, cumulatively until a reset; and the list's delete by selection.
//
// Choices made on purpose:
// - A typed expression is read by the filter grammar and bound, never pasted into SQL; each
//   filter is ANDed to the list's author rule and to the filters before it.
// - The delete by selection asks first, with the number of prescriptions, and takes only the rows
//   the list shows (its author rule and filters), their surfaces with them; the selection is
//   literal text. When the working copy's prescription was among them, the list's first
//   prescription is loaded in its place.
#include "app/main_form.h"
#include "app/program_control.h"
#include "app/program_db.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_filter.h"
#include "catalogue/listing_view.h"
#include "catalogue/rx_listing.h"
#include "optics/working_copy_rows.h"

namespace vm {

namespace catalogue {

namespace {

const QString kReset = QStringLiteral("Reset");
const QString kCrLf = QStringLiteral("\r\n");

bool isReset(const QString& text) { return text.trimmed().compare(kReset, Qt::CaseInsensitive) == 0; }

// A filter that only the list's query and the author rule stand behind: it cannot be applied.
class FilterFailed : public RuntimeError {
 public:
  explicit FilterFailed(const QString& why) : RuntimeError(0, why) {}
};

// The filter narrows what the list shows. Returns false when no row is left.
bool applyFilter(MainForm& f, const SqlCondition& condition, bool exclude) {
  AppState& s = f.state;
  CatalogueState& c = s.catalogue;
  std::vector<SqlCondition> filters = ShownFilters(f);
  const QString order = ShownOrder(f);
  filters.push_back(condition);
  c.FilterActive = -1;
  app::SetMousePointer(s, app::vbHourglass);
  ShowListing(f, filters, order);
  if (f.DataListing.recordCount() > 0) MoveListingQuietly(f, &forms::DataControl::moveLast);
  SetListingCountTip(f);
  // After an exclusion the list stays on its last row.
  if (!exclude) MoveListingQuietlyTo(f, c.CurRxName);
  return f.DataListing.recordCount() > 0;
}

void resetListing(MainForm& f);

// Apply, and reset in full when nothing is left.
void applyOrReset(MainForm& f, const SqlCondition& condition, bool exclude) {
  AppState& s = f.state;
  CatalogueState& c = s.catalogue;
  const bool any = applyFilter(f, condition, exclude);
  c.LastFilter = condition;
  if (!any) {
    s.dialogs->msgBox(kNoFilterRecords);
    c.FilterExpr = kReset;
    resetListing(f);
  }
  app::SetMousePointer(s, app::vbArrow);
}

// The whole list again, on FilterRxName, and the last filter applied again.
void resetListing(MainForm& f) {
  AppState& s = f.state;
  CatalogueState& c = s.catalogue;
  c.FilterActive = 0;
  const bool remember = !c.FilterExpr.isEmpty() && !isReset(c.FilterExpr) && !c.LastFilter.isEmpty();
  const QString rememberedText = c.FilterExpr;
  const SqlCondition remembered = c.LastFilter;
  c.FilterExpr.clear();
  if (!c.CurRxName.isEmpty()) c.FilterRxName = c.CurRxName;
  // From here on errors are skipped.
  SkipFailedStep(s.skippedSteps, [&] {
    ShowPlainListing(f);
    MoveListingQuietly(f, &forms::DataControl::moveLast);
    SetListingCountTip(f);
    MoveListingQuietlyTo(f, c.FilterRxName);
  });
  if (!remember) return;
  c.FilterExpr = rememberedText;
  SkipFailedStep(s.skippedSteps, [&] { applyOrReset(f, remembered, false); });
}

// The first pass failed: the message, then a full reset.
void filterError(MainForm& f) {
  AppState& s = f.state;
  app::SetMousePointer(s, app::vbArrow);
  s.dialogs->msgBox(kFilterErrorMessage);
  s.catalogue.FilterExpr = kReset;
  resetListing(f);
}

// A condition's text as the filter shows it: [F] LIKE '*value*'.
QString containsText(const QString& field, const QString& value, bool exclude) {
  QString quoted = value;
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QStringLiteral("[%1] %2 '*%3*'").arg(field, exclude ? QStringLiteral("NOT LIKE") : QStringLiteral("LIKE"), quoted);
}

}  // namespace

QString DeleteBySelectionQuestion(int count, const QString& field, const QString& selection) {
  return QStringLiteral("Delete the %1 Rx record(s) whose %2 contains '%3'?").arg(count).arg(field, selection) +
         QStringLiteral("\r\n") + QStringLiteral("Their surfaces are deleted with them.");
}

QString DeleteBySelectionNone(const QString& field, const QString& selection) {
  return QStringLiteral("No Rx record in the list has '%1' in its %2.").arg(selection, field);
}

void SettleListing(MainForm& form) {
  if (!form.DataListing.hasCurrentRecord()) return;
  const QString shown = form.listing(RxField::RxName).value().toString();
  if (shown == form.state.catalogue.CurRxName) return;
  form.GridListing_RowColChange(-1, form.GridListing.col());
}

QString FilterPrompt() {
  return QStringList{QStringLiteral("Enter Filter Expression.    Examples:"),
                     QString(),
                     QStringLiteral("1.   [Description] like 'telephoto'"),
                     QStringLiteral("2.   [RxName] > 'D' and [RxName] < 'Q'"),
                     QStringLiteral("3.   [Dia(1)] > 5 or [Design FL] > 500"),
                     QStringLiteral("4.   [description] like 'cass' and [Dia(1)] < 5 and [Units] = 'in'"),
                     QString(),
                     QStringLiteral("Note that there is no distinction between uppercase (capital) and lower case letters."),
                     QString(),
                     QStringLiteral("Filters are applied cumulatively until 'Reset'.")}
      .join(kCrLf);
}

void FilterListing(MainForm& form, const QString& action, const QString& value, const QString& field) {
  AppState& s = form.state;
  CatalogueState& c = s.catalogue;
  if (c.FilterExpr.isEmpty()) c.FilterRxName = c.CurRxName;

  if (action == kReset) {
    resetListing(form);
    SettleListing(form);
    return;
  }
  const bool exclude = action == QLatin1String("Exclude");
  try {
    SqlCondition condition;
    if (action == QLatin1String("Include") || exclude) {
      const std::optional<SqlCondition> contains = FieldContains(field, value, exclude);
      if (!contains) throw FilterFailed(QStringLiteral("no selection, or no field of the list"));
      c.FilterExpr = containsText(field, value, exclude);
      condition = *contains;
    } else if (action.isEmpty()) {
      const QString typed = s.dialogs->inputBox(FilterPrompt(), kAppTitle, kReset);
      c.FilterExpr = typed;
      if (typed.isEmpty()) {
        // Cancelled: the list stays, the remembered expression is forgotten.
        c.LastFilter = {};
        return;
      }
      if (isReset(typed)) {
        resetListing(form);
        SettleListing(form);
        return;
      }
      const ParsedFilter parsed = ParseListingFilter(typed);
      if (!parsed.ok) throw FilterFailed(parsed.refusal);
      condition = parsed.condition;
    } else {
      // Any other action applies the filter in effect again.
      if (c.LastFilter.isEmpty()) return;
      condition = c.LastFilter;
    }
    applyOrReset(form, condition, exclude);
  } catch (const RuntimeError& e) {
    s.skippedSteps.record(e);
    filterError(form);
  }
  SettleListing(form);
}

}  // namespace catalogue

void MainForm::MenuViewFilter_Click() {
  const bool any = !state.catalogue.ListingSelection.isEmpty();
  MenuViewFilterSelection.setEnabled(any);
  MenuViewFilterExclude.setEnabled(any);
}

void MainForm::MenuViewFilterReset_Click() { catalogue::FilterListing(*this, QString()); }

void MainForm::MenuViewFilterSelection_Click() {
  catalogue::FilterListing(*this, QStringLiteral("Include"), state.catalogue.ListingSelection,
                           catalogue::ListingFieldOf(*this, GridListing.col()));
}

void MainForm::MenuViewFilterExclude_Click() {
  catalogue::FilterListing(*this, QStringLiteral("Exclude"), state.catalogue.ListingSelection,
                           catalogue::ListingFieldOf(*this, GridListing.col()));
}

void MainForm::MenuPopupFilterSelection_Click() { MenuViewFilterSelection_Click(); }
void MainForm::MenuPopupFilterExclude_Click() { MenuViewFilterExclude_Click(); }
void MainForm::MenuPopupFilterReset_Click() { MenuViewFilterReset_Click(); }
void MainForm::MenuPopupFilterCancel_Click() { state.catalogue.ListingSelection.clear(); }

void MainForm::MenuPopupFilterDelete_Click() {
  catalogue::CatalogueState& c = state.catalogue;
  const QString selection = c.ListingSelection;
  const QString field = catalogue::ListingFieldOf(*this, GridListing.col());
  const std::optional<catalogue::SqlCondition> contains = catalogue::FieldContains(field, selection);
  if (!contains) return;
  // Only the rows the list shows: its author rule and filters, and the selection.
  const catalogue::SqlCondition where = catalogue::ShownCondition(*this, {*contains});
  db::Database& db = *state.app.ProgramDb;
  int count = 0;
  bool current = false;
  try {
    count = static_cast<int>(db.scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE ") + where.sql, where.params).number());
    db::Params withName = where.params;
    withName.push_back(c.CurRxName);
    current = db.scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE (") + where.sql + QStringLiteral(") AND RxName = ?"),
                        withName)
                  .number() > 0;
  } catch (const RuntimeError& e) {
    state.dialogs->msgBox(catalogue::ErrorText(e));
    return;
  }
  if (count == 0) {
    state.dialogs->msgBox(catalogue::DeleteBySelectionNone(field, selection));
    return;
  }
  if (state.dialogs->msgBox(catalogue::DeleteBySelectionQuestion(count, field, selection), vbYesNo | vbQuestion,
                            catalogue::kVerifyDeletionTitle) != vbYes)
    return;
  try {
    // The [Rx Detail] rows go with their [Rx] rows (the data file's delete trigger).
    app::RunSQL(state, QStringLiteral("DELETE FROM [Rx] WHERE ") + where.sql, where.params);
  } catch (const RuntimeError& e) {
    state.dialogs->msgBox(catalogue::ErrorText(e));
    return;
  }
  SkipFailedStep(state.skippedSteps, [&] {
    catalogue::ListingRowChangeGuard quiet(c);
    DataListing.refresh();
    DataListing.moveLast();
    catalogue::SetListingCountTip(*this);
    DataListing.moveFirst();
  });
  if (!current) {
    SkipFailedStep(state.skippedSteps, [&] { catalogue::MoveListingQuietlyTo(*this, c.CurRxName); });
  } else {
    // The working copy's prescription is gone: nothing of it is to be saved; the list's first
    // prescription takes its place, or, with none left, the working copy is emptied.
    c.RxModified = 0;
    c.NewRxMode = 0;
    if (DataListing.hasCurrentRecord()) {
      catalogue::SettleListing(*this);
    } else {
      SkipFailedStep(state.skippedSteps, [&] { optics::EmptyWorkingCopy(app::ProgramDb(state)); });
      c.CurRxName.clear();
      setCaption(QStringLiteral("Velmora"));
      SkipFailedStep(state.skippedSteps, [&] { DataDetail.refresh(); });
    }
  }
  SkipFailedStep(state.skippedSteps, [&] { MenuEdit.setEnabled(false); });
}

}  // namespace vm
