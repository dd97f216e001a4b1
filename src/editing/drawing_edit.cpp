#include "editing/drawing_edit.h"

#include "app/db_messages.h"
#include "app/main_form.h"
#include "display/draw_rx.h"
#include "platform/db/recordset.h"
#include "platform/dialogs.h"

namespace vm::editing {

const QString kCrLf = QStringLiteral("\r\n");

Value CurrentDetail(MainForm& form, int column) {
  if (!form.DataDetail.hasCurrentRecord()) return Value::null();
  return form.GridDetail.column(column).value();
}

int SurfaceNumber(const QString& text) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  return ok ? n : 0;
}

bool FindSurface(MainForm& form, int n) {
  return form.DataDetail.findFirst([n](const db::Recordset& rs) {
    const Value surf = rs.value(QStringLiteral("Surf"));
    return surf.isNumber() && surf.number() == n;
  });
}

Value ListingField(MainForm& form, int column) { return form.GridListing.column(column).value(); }

void SetListingField(MainForm& form, int column, const Value& v) { form.GridListing.column(column).setValue(v); }

void ShowHint(AppState& state, int number, const QString& text) {
  if (state.settings.SuppressHints == -1) return;
  state.dialogs->msgBox(text, vbOKOnly, QStringLiteral("Velmora Hint #") + QString::number(number));
}

void Redraw(AppState& state, MainForm& form, int n) {
  int16_t cur = static_cast<int16_t>(n);
  display::DrawRx(state, form, cur);
}

QString MoveFailedMessage(const QString& reason) {
  return QStringLiteral("The move could not be made: ") + reason + QStringLiteral(". The surfaces are as they were.");
}

bool ApplyMove(AppState& state, const std::function<void(db::Database&)>& change) {
  try {
    if (!state.app.ProgramDb) throw db::DbError(db::kErrMisuse, QStringLiteral("no database is open"));
    db::Database& db = *state.app.ProgramDb;
    db::Transaction t(db);
    change(db);
    t.commit();
    return true;
  } catch (const RuntimeError& e) {
    state.skippedSteps.record(e);
    const QString reason = dynamic_cast<const db::DbError*>(&e) ? app::PlainDbReason(e.number(), e.message())
                                                                : e.message();
    state.dialogs->msgBox(MoveFailedMessage(reason));
  }
  return false;
}

}  // namespace vm::editing
