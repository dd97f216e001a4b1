// A prescription's reference (the Link field, column "Reference"): a web address, opened in the
// browser, or free notes; edited in an input box.
#include "app/main_form.h"
#include "app/shell_open.h"
#include "catalogue/listing_commands.h"

namespace vm {

namespace {

void storeLink(MainForm& f, const QString& text) {
  if (text.size() > catalogue::kMaxLinkLength)
    throw db::DbError(3163, QStringLiteral("The field is too small to accept the amount of data you attempted to add. "
                                           "Try inserting or pasting less data."));
  f.DataListing.writeField(RxField::Link, Value(text));
  f.GridListing.refresh();
}

}  // namespace

void MainForm::MenuPopupFilterHyperlinkEdit_Click() {
  try {
    const Value link = DataListing.field(RxField::Link);
    const QString stored = link.isNull() ? QString() : link.toString();
    const QString shown = stored.isEmpty() ? QStringLiteral("http") : stored;
    const QString answer = state.dialogs->inputBox(catalogue::kReferencePrompt, catalogue::kReferenceTitle, shown);
    if (!answer.isEmpty()) {
      storeLink(*this, answer);
      return;
    }
    // Emptied or cancelled: a stored reference may be deleted; nothing else changes.
    if (shown == QLatin1String("http")) return;
    if (state.dialogs->msgBox(catalogue::kDeleteReferenceText, vbYesNo | vbQuestion) != vbYes) return;
    storeLink(*this, QString(""));
  } catch (const RuntimeError& e) {
    state.dialogs->msgBox(catalogue::ErrorText(e));
  }
}

void MainForm::MenuPopupFilterHyperlinkGoTo_Click() {
  try {
    const Value link = DataListing.field(RxField::Link);
    if (link.isNull()) {
      if (state.dialogs->msgBox(catalogue::kNoReferenceLink, vbYesNo | vbQuestion) == vbYes)
        MenuPopupFilterHyperlinkEdit_Click();
      return;
    }
    // A web address opens in the browser (ShellOpen opens only a well-formed http or https
    // address and says why when it is not one); anything else is a note.
    const QString text = link.toString();
    if (text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("https:/")))
      app::ShellOpen(state, text);
  } catch (const RuntimeError& e) {
    state.dialogs->msgBox(catalogue::ErrorText(e));
  }
}

}  // namespace vm
