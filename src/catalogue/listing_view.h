#pragma once
// What the prescription list shows and how it is re-read: the author rule, the filters applied
// since the last reset and the order, as one SELECT over [Rx] with bound values. The list is
// re-read and moved without its row change running (a re-read would otherwise load the first
// prescription it comes to, and ask to save on the way).
#include <QString>
#include <vector>

#include "app/main_grids.h"
#include "catalogue/listing_sql.h"
#include "platform/forms/forms.h"

namespace vm::catalogue {

// The filters the list shows now and its order ([RxName] for the plain list). A record source
// set elsewhere (a reset by another command) counts as the plain list.
std::vector<SqlCondition> ShownFilters(const app::MainGrids& form);
QString ShownOrder(const app::MainGrids& form);
// The condition of the rows the list shows, narrowed by more.
SqlCondition ShownCondition(const app::MainGrids& form, const std::vector<SqlCondition>& more = {});

// Re-reads the list from [Rx] under the author rule, the filters and the order, quietly, on its
// first row. Throws db::DbError when the rows cannot be read; the list then keeps its records.
void ShowListing(const app::MainGrids& form, const std::vector<SqlCondition>& filters, const QString& orderBy);
// The list's own query (ListingSQL) again, quietly.
void ShowPlainListing(const app::MainGrids& form);

// The name in the list's current row, as the list shows it, without blanks at its ends.
QString ListedName(const app::MainGrids& form);
// Moves the list to the first record whose RxName (without blanks at its ends) is rxName;
// false when there is none. Its row change runs.
bool MoveListingTo(const app::MainGrids& form, const QString& rxName);

// Quiet moves of the list.
bool MoveListingQuietlyTo(const app::MainGrids& form, const QString& rxName);
void MoveListingQuietly(const app::MainGrids& form, void (forms::DataControl::*move)());

// An ORDER BY fragment "[F]" or "[F] DESC" that compares text without regard to letter case.
QString CaselessOrder(const QString& orderBy);

}  // namespace vm::catalogue
