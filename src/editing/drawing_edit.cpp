/*
 * Thin wrappers for edits made on the drawing: grid fields read and written through the listing
 * and detail accessors, numbered hints shown through the dialogs, a redraw by surface number, and
 * a move run by RunEdit inside one transaction.
 */
#include "editing/drawing_edit.h"

#include "app/settings_state.h"
#include "display/draw_rx.h"
#include "editing/edit_commands.h"
#include "platform/dialogs.h"

namespace vm::editing {

const QString kCrLf = QStringLiteral("\r\n");

Value CurrentDetail(const app::MainGrids& form, SurfaceField field) { return CurrentCell(form, field).value_or(Value::null()); }

Value ListingField(const app::MainGrids& form, RxField field) { return form.listing(field).value(); }

void SetListingField(const app::MainGrids& form, RxField field, const Value& v) { form.listing(field).setValue(v); }

void ShowHint(AppState& state, int number, const QString& text) {
  // A SuppressHints value of -1 silences every hint; any other value lets it show.
  if (state.settings.SuppressHints == -1) return;
  state.dialogs->msgBox(text, vbOKOnly, QStringLiteral("Velmora Hint #") + QString::number(number));
}

void Redraw(AppState& state, MainForm& form, int n) {
  int16_t cur = static_cast<int16_t>(n);
  display::DrawRx(state, form, cur);
}

bool ApplyMove(AppState& state, const std::function<void(db::Database&)>& change) {
  return RunEdit(state, [&](db::Database& db) {
    // The commit is reached only when change returns; a throw skips it and goes to RunEdit's
    // catch.
    db::Transaction t(db);
    change(db);
    t.commit();
  });
}

}  // namespace vm::editing
