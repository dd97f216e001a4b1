#pragma once
// The prescription list's sort, find and filter commands and its reference links. They change
// which [Rx] rows the list shows, in which order, and where it stands; only the delete by
// selection and the reference editor change [Rx] rows. What the user types never becomes part
// of a statement: a filter expression is read by the filter grammar (listing_filter.h), a sort
// column must name a column of the list, and every value is a bound parameter.
//
// The list is re-read and moved quietly (its row change does not run for those moves); when a
// command leaves the list on another prescription than the working copy's, the row change runs
// once for that row, as the user's own move would (it loads it, asking to save first).
#include <QString>
#include <QStringList>

#include "app/app_state_fwd.h"
#include "app/main_grids.h"
#include "platform/runtime_error.h"

namespace vm::catalogue {

// Texts of the commands.
inline const QString kNoFilterRecords = QStringLiteral(
    "No records found which satisfy the filter criteria. The filter operation will be reset.");
inline const QString kSortPrompt = QStringLiteral("Enter Sort Column:");
inline const QString kFindPrompt = QStringLiteral("Enter the full name or leading characters of the RxName");
inline const QString kFindTitle = QStringLiteral("Find an Rx in the Database . . .");
inline const QString kReferencePrompt = QStringLiteral(
    "Enter the hyperlink address reference or user notes for this Rx (255 characters maximum).");
inline const QString kReferenceTitle = QStringLiteral("Rx Reference");
inline const QString kDeleteReferenceText = QStringLiteral("Delete the current text entry?");
inline const QString kNoReferenceLink =
    QStringLiteral("There is no reference link for this Rx record. Would you like to add one?");
inline constexpr int kMaxLinkLength = 255;
// The input box of the typed filter (lines joined by CRLF).
QString FilterPrompt();
// "Unable to locate '<text>' in the database."
QString FindNotFound(const QString& text);
// The confirmation of Delete All Records Containing Selection, and the note that nothing shown
// contains the selection.
QString DeleteBySelectionQuestion(int count, const QString& field, const QString& selection);
QString DeleteBySelectionNone(const QString& field, const QString& selection);
inline const QString kVerifyDeletionTitle = QStringLiteral("Verify Deletion");
// A run-time error as the sort, filter and reference commands show it: "Error:" number, a blank
// and the description, and on a line of its own the cause where the user can act on it
// (app::CauseLine).
QString ErrorText(const RuntimeError& e);
// A sort column that is no column of the grid (the engine's "Item not found" number).
RuntimeError NoSuchSortColumn(const QString& typed, const QString& example);

// FilterListing(action, value, field): "Reset", "Include" or "Exclude" (field contains value, or
// does not), or "" for the filter input box. Filters are cumulative until a reset; a reset reads
// the whole list again and applies the last filter again. A filter that cannot be read or
// applied shows the filter-error message and resets; one that leaves no row says so and resets.
void FilterListing(MainForm& form, const QString& action, const QString& value = {}, const QString& field = {});

// SortListing: sorts the rows the list shows by SortClause, or by a column the user types
// ("Enter Sort Column:") when it is empty. A column that is not the list's, or a failing
// re-read, shows "Error:..." and leaves the list as it was.
void SortListing(MainForm& form);

// The list's tooltip: its row count followed by " Rx Record(s)".
void SetListingCountTip(const app::MainGrids& form);

// The name of the list's field shown in column (the [Rx] fields in table order).
QString ListingFieldOf(const app::MainGrids& form, int column);

// The working copy follows the list: when the list stands on a prescription other than the
// working copy's, the list's row change runs for it.
void SettleListing(MainForm& form);

}  // namespace vm::catalogue
