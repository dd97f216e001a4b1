// What the prescription list shows: its record source built from the author rule, the filters
// applied since the last reset and its order, re-read quietly.
#include "catalogue/listing_view.h"

#include "app/app_state.h"
#include "app/settings_state.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"

namespace vm::catalogue {

namespace {

const QString kPlainOrder = QStringLiteral("[RxName]");

// A value typed into an object box is written into the list's current record when the list
// leaves it; re-reading the records leaves it as well, so the value goes in first rather than
// being replaced by the stored one.
void keepTypedValues(const app::MainGrids& form) { form.DataListing.updateRecord(); }

}  // namespace

std::vector<SqlCondition> ShownFilters(const app::MainGrids& form) {
  const CatalogueState& c = form.state.catalogue;
  if (c.FilterActive != -1 || form.DataListing.recordSource() != c.ListingShownSource) return {};
  return c.AppliedFilters;
}

QString ShownOrder(const app::MainGrids& form) {
  const CatalogueState& c = form.state.catalogue;
  if (form.DataListing.recordSource() != c.ListingShownSource || c.ListingOrderBy.isEmpty()) return kPlainOrder;
  return c.ListingOrderBy;
}

SqlCondition ShownCondition(const app::MainGrids& form, const std::vector<SqlCondition>& more) {
  std::vector<SqlCondition> all{ListingAuthorCondition(form.state.settings.CurAuthor)};
  for (const SqlCondition& f : ShownFilters(form)) all.push_back(f);
  for (const SqlCondition& f : more) all.push_back(f);
  return AllOf(all);
}

void ShowListing(const app::MainGrids& form, const std::vector<SqlCondition>& filters, const QString& orderBy) {
  CatalogueState& c = form.state.catalogue;
  std::vector<SqlCondition> all{ListingAuthorCondition(form.state.settings.CurAuthor)};
  all.insert(all.end(), filters.begin(), filters.end());
  const SqlCondition where = AllOf(all);
  const QString sql = SelectRx(where, orderBy);
  const QString oldSource = form.DataListing.recordSource();
  const db::Params oldParams = form.DataListing.recordSourceParams();
  ListingRowChangeGuard quiet(c);
  keepTypedValues(form);
  form.DataListing.setRecordSource(sql, where.params);
  form.DataListing.setRecordsetType(1);
  try {
    form.DataListing.refresh();
  } catch (const RuntimeError&) {
    // The list keeps its records; its source says so again.
    form.DataListing.setRecordSource(oldSource, oldParams);
    throw;
  }
  c.ListingShownSource = sql;
  c.AppliedFilters = filters;
  c.ListingOrderBy = orderBy;
}

void ShowPlainListing(const app::MainGrids& form) {
  AppState& s = form.state;
  CatalogueState& c = s.catalogue;
  ListingRowChangeGuard quiet(c);
  keepTypedValues(form);
  form.DataListing.setRecordSource(s.settings.ListingSQL, s.settings.ListingParams);
  form.DataListing.setRecordsetType(1);
  form.DataListing.refresh();
  c.ListingShownSource = s.settings.ListingSQL;
  c.AppliedFilters.clear();
  c.ListingOrderBy = kPlainOrder;
}

// Names are compared as stored: another program may have written two that differ only by blanks
// at their end, and each is a prescription of its own.
QString ListedName(const app::MainGrids& form) { return form.listing(RxField::RxName).text(); }

bool MoveListingTo(const app::MainGrids& form, const QString& rxName) {
  return form.DataListing.findFirst([&rxName](const db::Recordset& rs) {
    return rs.value(app::FieldName(RxField::RxName)).toString() == rxName;
  });
}

bool MoveListingQuietlyTo(const app::MainGrids& form, const QString& rxName) {
  ListingRowChangeGuard quiet(form.state.catalogue);
  return MoveListingTo(form, rxName);
}

void MoveListingQuietly(const app::MainGrids& form, void (forms::DataControl::*move)()) {
  ListingRowChangeGuard quiet(form.state.catalogue);
  (form.DataListing.*move)();
}

QString CaselessOrder(const QString& orderBy) {
  // Text is sorted as the database compares it, without regard to letter case; numbers are
  // not touched by a collation.
  const qsizetype close = orderBy.indexOf(QLatin1Char(']'));
  if (close < 0) return orderBy;
  return orderBy.left(close + 1) + QStringLiteral(" COLLATE NOCASE") + orderBy.mid(close + 1);
}

void SetListingCountTip(const app::MainGrids& form) {
  form.GridListing.setToolTipText(QString::number(form.DataListing.recordCount()) + QStringLiteral(" Rx Record(s)"));
}

QString ListingFieldOf(const app::MainGrids& form, int column) {
  if (const db::Recordset* rs = form.DataListing.recordset(); rs && column >= 0 && column < rs->fieldCount())
    return rs->fieldNames().at(column);
  return app::kRxFields.value(column);
}

}  // namespace vm::catalogue
