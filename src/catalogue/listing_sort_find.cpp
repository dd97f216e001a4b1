// Sorting the prescription list by a column head (Shift held: descending), by View > Sort or by
// a typed column; finding a prescription by the leading characters of its name.
#include "app/db_messages.h"
#include "app/main_form.h"
#include "app/program_control.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_commands.h"
#include "catalogue/listing_view.h"

namespace vm {

namespace catalogue {

QString ErrorText(const RuntimeError& e) {
  return QStringLiteral("Error:") + QString::number(e.number()) + QLatin1Char(' ') + e.message() + app::CauseLine(e);
}

RuntimeError NoSuchSortColumn(const QString& typed, const QString& example) {
  return RuntimeError(3265, QStringLiteral("'") + typed + QStringLiteral("' is no column to sort by. Enter a column name, "
                                                                         "for example [") +
                                example + QStringLiteral("] or [") + example + QStringLiteral("] desc."));
}

QString FindNotFound(const QString& text) {
  return QStringLiteral("Unable to locate '") + text + QStringLiteral("' in the database.");
}

void SortListing(MainForm& form) {
  AppState& s = form.state;
  QString clause = s.catalogue.SortClause;
  if (clause.isEmpty()) {
    clause = s.dialogs->inputBox(kSortPrompt, kAppTitle, QString());
    if (clause.isEmpty()) return;
  }
  try {
    // Only a column of the list, optionally followed by desc, becomes the order.
    const std::optional<QString> orderBy = SortOrderBy(clause);
    if (!orderBy) throw NoSuchSortColumn(clause.trimmed(), QStringLiteral("RxName"));
    app::SetMousePointer(s, app::vbHourglass);
    ShowListing(form, ShownFilters(form), CaselessOrder(*orderBy));
    MoveListingQuietly(form, &forms::DataControl::moveLast);
    SetListingCountTip(form);
    app::SetMousePointer(s, app::vbArrow);
  } catch (const RuntimeError& e) {
    app::SetMousePointer(s, app::vbArrow);
    s.dialogs->msgBox(ErrorText(e));
  }
}

}  // namespace catalogue

void MainForm::GridListing_HeadClick(int ColIndex) {
  catalogue::CatalogueState& c = state.catalogue;
  // The list is re-read and the last filter applied again; sorting keeps it.
  SkipFailedStep(state.skippedSteps, [&] { catalogue::FilterListing(*this, QStringLiteral("Reset")); });
  // The sort loads nothing: the list's moves are quiet and the row change is told so as well.
  c.HeaderClicked = -1;
  // Focal length and diameter sort by their millimetre values, so inches and millimetres mix.
  int sortColumn = ColIndex;
  if (ColIndex == app::Position(RxField::DesignFL)) sortColumn = app::Position(RxField::RelF);
  if (ColIndex == app::Position(RxField::Dia1)) sortColumn = app::Position(RxField::RelD);
  const QString field = catalogue::ListingFieldOf(*this, sortColumn);
  bool descending = c.SortDescending != 0;
  if (c.SortOrder == QLatin1String("DESCEND")) descending = true;
  if (c.SortOrder == QLatin1String("ASCEND")) descending = false;
  if (descending) {
    c.SortClause = QStringLiteral("[") + field + QStringLiteral("] desc");
    c.SortDescending = 0;
  } else {
    c.SortClause = QStringLiteral("[") + field + QStringLiteral("]");
  }
  if (!field.isEmpty()) catalogue::SortListing(*this);
  c.SortClause.clear();
  c.SortOrder.clear();
  MenuViewSortDesc.setChecked(false);
  SkipFailedStep(state.skippedSteps, [&] { catalogue::MoveListingQuietlyTo(*this, c.CurRxName); });
  SkipFailedStep(state.skippedSteps, [&] {
    if (state.catalogue.GridExpanded) CommandExpand_Click();
  });
  c.HeaderClicked = 0;
  catalogue::SettleListing(*this);
}

void MainForm::MenuViewSort_Click() {
  state.catalogue.SortOrder = MenuViewSortDesc.checked() ? QStringLiteral("DESCEND") : QStringLiteral("ASCEND");
}

void MainForm::MenuViewSortDesc_Click() {
  MenuViewSortDesc.setChecked(!MenuViewSortDesc.checked());
  state.catalogue.SortOrder = MenuViewSortDesc.checked() ? QStringLiteral("DESCEND") : QStringLiteral("ASCEND");
}

void MainForm::MenuViewSortRxName_Click() { GridListing_HeadClick(0); }
void MainForm::MenuViewSortDescrip_Click() { GridListing_HeadClick(1); }
void MainForm::MenuViewSortMfg_Click() { GridListing_HeadClick(2); }
void MainForm::MenuViewSortFL_Click() { GridListing_HeadClick(3); }
void MainForm::MenuViewSortDia_Click() { GridListing_HeadClick(4); }

void MainForm::MenuFileFind_Click() {
  catalogue::CatalogueState& c = state.catalogue;
  const QString remembered = c.CurRxName;
  const QString typed = state.dialogs->inputBox(catalogue::kFindPrompt, catalogue::kFindTitle, QString());
  const QString text = typed.trimmed();
  if (text.isEmpty()) return;
  bool found = false;
  // The list's own move: its row change loads the prescription found (asking to save first).
  SkipFailedStep(state.skippedSteps, [&] {
    found = DataListing.findFirst([&text](const db::Recordset& rs) {
      return rs.value(RxField::RxName).toString().startsWith(text, Qt::CaseInsensitive);
    });
  });
  if (found) return;
  state.dialogs->msgBox(catalogue::FindNotFound(text));
  SkipFailedStep(state.skippedSteps, [&] {
    catalogue::MoveListingQuietly(*this, &forms::DataControl::moveFirst);
    catalogue::MoveListingQuietlyTo(*this, remembered);
  });
}

}  // namespace vm
