#include "app/db_messages.h"

#include "platform/db/database.h"
#include "platform/db/error_kind.h"

namespace vm::app {

QString PlainDbReason(int code, const QString& engineMessage) {
  return PlainDbReason(db::KindOf(code), engineMessage);
}

QString PlainDbReason(db::ErrorKind kind, const QString& engineMessage) {
  return db::PlainReason(kind, engineMessage);
}

QString EditFailedMessage(const RuntimeError& error) {
  return QStringLiteral("The change could not be made: ") + error.plainReason() +
         QStringLiteral(". The surfaces are as they were.");
}

QString CauseLine(const RuntimeError& error) {
  const auto* dbError = dynamic_cast<const db::DbError*>(&error);
  if (!dbError) return {};
  switch (db::KindOf(dbError->number())) {
    case db::ErrorKind::Full: return QStringLiteral("\r\nNo space is left on the disk.");
    case db::ErrorKind::ReadOnly: return QStringLiteral("\r\nThe file is read-only: nothing could be written to it.");
    default: return {};
  }
}

}  // namespace vm::app
