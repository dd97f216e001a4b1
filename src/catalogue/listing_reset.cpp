/*
 * Returns the prescription list to its own unfiltered query, shows its row count and stands it
 * quietly on the current prescription.
 */
#include "catalogue/listing_reset.h"

#include "app/main_form.h"

namespace vm::catalogue {

void ShowListingCount(MainForm& form) {
  form.GridListing.setToolTipText(QString::number(form.DataListing.recordCount()) + QStringLiteral(" Rx Record(s)"));
}

void ResetListingFilter(MainForm& form) {
  AppState& s = form.state;
  CatalogueState& c = s.catalogue;
  c.FilterActive = 0;
  c.FilterExpr.clear();
  // Held to the function's end, so the re-read, the move and the search below all skip the list's
  // row change.
  ListingRowChangeGuard quiet(c);
  form.DataListing.setRecordSource(s.settings.ListingSQL, s.settings.ListingParams);
  form.DataListing.setRecordsetType(1);
  form.DataListing.refresh();
  form.DataListing.moveLast();
  ShowListingCount(form);
  const QString name = c.CurRxName;
  form.DataListing.findFirst([&name](const db::Recordset& rs) {
    return rs.value(QStringLiteral("RxName")).toString().trimmed() == name;
  });
}

}  // namespace vm::catalogue
