#include "app/db_messages.h"

#include "platform/db/database.h"
#include "platform/db/error_kind.h"

namespace vm::app {

QString PlainDbReason(int code, const QString& engineMessage) {
  return PlainDbReason(db::KindOf(code), engineMessage);
}

QString PlainDbReason(db::ErrorKind kind, const QString& engineMessage) {
  switch (kind) {
    case db::ErrorKind::InUse: return QStringLiteral("the file is in use by another program");
    case db::ErrorKind::Damaged: return QStringLiteral("the file is damaged or is not a Velmora database");
    case db::ErrorKind::ReadOnly: return QStringLiteral("the file is read-only");
    case db::ErrorKind::CannotOpen: return QStringLiteral("the file cannot be opened");
    case db::ErrorKind::Full: return QStringLiteral("the disk is full");
    case db::ErrorKind::ValueRefused: return QStringLiteral("the value does not suit this field");
    case db::ErrorKind::Other: break;
  }
  return engineMessage;
}

QString EditFailedMessage(const RuntimeError& error) {
  const QString reason = dynamic_cast<const db::DbError*>(&error) ? PlainDbReason(error.number(), error.message())
                                                                  : error.message();
  return QStringLiteral("The change could not be made: ") + reason + QStringLiteral(". The surfaces are as they were.");
}

}  // namespace vm::app
