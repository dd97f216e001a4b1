/*
 * Turns database errors into words a user reads. The int overload maps an engine code to its kind
 * and then to db::PlainReason. The message builders join an error's plain reason or cause sentence
 * onto fixed text.
 */
#include "app/db_messages.h"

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
  const QString cause = CauseSentence(error.kind());
  // The line break goes in only before a non-empty cause, so an error without one adds nothing to
  // MessageAndCause.
  return cause.isEmpty() ? QString() : QStringLiteral("\r\n") + cause;
}

QString MessageAndCause(const RuntimeError& error) { return error.message() + CauseLine(error); }

}  // namespace vm::app
