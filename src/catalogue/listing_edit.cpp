// Typing into the prescription list: a new name in the RxName column renames the prescription,
// its surfaces with it (the rename trigger of the linked data file carries the [Rx Detail] rows
// and the working copy along); any other cell is written as typed once it passes its field's
// check (catalogue/listing_entry.h). A name the list cannot take (empty, or another
// prescription's) is refused with a message and the old name stays; a value the data file
// refuses is reported in plain words instead of vanishing silently.
#include "app/db_messages.h"
#include "app/main_form.h"
#include "catalogue/catalogue_state.h"
#include "catalogue/listing_entry.h"

namespace vm {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kMaxNameLength = 25;

}  // namespace

void MainForm::GridListing_BeforeColUpdate(int ColIndex, const Value& OldValue, int16_t& Cancel) {
  if (ColIndex < 0 || ColIndex >= app::kRxFieldCount) return;
  if (ColIndex != app::Position(RxField::RxName)) {
    // Judged before it is stored: a refused value never reaches the file, and the cell shows
    // the stored one again.
    forms::GridColumn& cell = GridListing.column(ColIndex);
    const catalogue::ListingEntry entry =
        catalogue::CheckListingEntry(static_cast<RxField>(ColIndex), cell.caption(), cell.text());
    if (!entry.refusal.isEmpty()) {
      state.dialogs->msgBox(entry.refusal, vbOKOnly | vbExclamation);
      Cancel = -1;
    } else if (entry.stored) {
      cell.setValue(*entry.stored);
    }
    return;
  }
  catalogue::CatalogueState& c = state.catalogue;
  c.RenamedRxFrom.clear();
  // As every command that takes a name: the first 25 characters, without blanks at the ends.
  const QString name = listing(RxField::RxName).text().left(kMaxNameLength).trimmed();
  const QString old = OldValue.toString();
  if (name.isEmpty()) {
    state.dialogs->msgBox(QStringLiteral("You must make an entry in the blank field."));
    Cancel = -1;
    return;
  }
  bool taken = false;
  try {
    // Another row of that name under the file's comparison, which ignores letter case; the row
    // itself may change the case of its own name.
    taken = state.app.ProgramDb
                ->scalar(QStringLiteral("SELECT count(*) FROM [Rx] WHERE RxName = ? COLLATE NOCASE "
                                       "AND NOT (RxName = ? COLLATE NOCASE)"),
                         {name, old})
                .number() > 0;
  } catch (const RuntimeError& e) {
    const QString reason = e.plainReason();
    state.dialogs->msgBox(QStringLiteral("The change could not be stored in the lens and glass data file: ") + reason +
                              QStringLiteral("."),
                          vbOKOnly | vbExclamation);
    Cancel = -1;
    return;
  }
  if (taken) {
    state.dialogs->msgBox(QStringLiteral("An Rx with name '") + name +
                              QStringLiteral("' already exists in this database.") + kCrLf + kCrLf +
                              QStringLiteral("Enter a different name."),
                          vbOKOnly | vbExclamation, QStringLiteral("Name Already in Use"));
    Cancel = -1;
    return;
  }
  listing(RxField::RxName).setValue(Value(name));
  if (name != old && !c.CurRxName.isEmpty() && old.compare(c.CurRxName, Qt::CaseInsensitive) == 0)
    c.RenamedRxFrom = old;
}

void MainForm::GridListing_AfterColUpdate(int ColIndex) {
  catalogue::CatalogueState& c = state.catalogue;
  if (ColIndex != app::Position(RxField::RxName) || c.RenamedRxFrom.isEmpty()) return;
  c.RenamedRxFrom.clear();
  // The working copy's rows carry the new name already; the program follows.
  c.CurRxName = listing(RxField::RxName).value().toString().trimmed();
  setCaption(QStringLiteral("Velmora ") + c.CurRxName);
  SkipFailedStep(state.skippedSteps, [&] {
    const int row = DataDetail.bookmark();
    DataDetail.refresh();
    if (row >= 0 && row < DataDetail.recordCount()) DataDetail.setBookmark(row);
  });
}

void MainForm::GridListing_Error(int16_t, int16_t& Response) {
  const QString reason = PlainReason(GridListing.lastErrorKind());
  state.dialogs->msgBox(QStringLiteral("The change could not be stored in the lens and glass data file") +
                            (reason.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + reason + QStringLiteral(".")),
                        vbOKOnly | vbExclamation);
  Response = 0;
}

}  // namespace vm
