#pragma once
// The full reset of the prescription list's filter: the list shows every row of its own query
// again, positioned on the current prescription.
#include "app/app_state_fwd.h"

namespace vm::catalogue {

// FilterListing's "Reset" with FilterExpr "Reset" (or empty): FilterActive and FilterExpr are
// cleared, DataListing is given the listing query again and re-read, its tooltip shows the count,
// and the list stands on CurRxName. The re-read and the repositioning load nothing (the list's
// row change does not run for them). Throws db::DbError when the query cannot be read.
void ResetListingFilter(MainForm& form);

// The list's tooltip: the number of rows followed by " Rx Record(s)".
void ShowListingCount(MainForm& form);

}  // namespace vm::catalogue
