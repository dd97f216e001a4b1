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

QString DiskFullLine(const RuntimeError& error) {
  const auto* dbError = dynamic_cast<const db::DbError*>(&error);
  if (!dbError || db::KindOf(dbError->number()) != db::ErrorKind::Full) return {};
  return QStringLiteral("\r\nNo space is left on the disk.");
}

}  // namespace vm::app
