#pragma once
// The database error an action ends in, as the user would be told it: its number and message,
// or 0 and no text when the action succeeds.
#include <QString>
#include <utility>

#include "platform/db/database.h"

namespace vm::test {

template <typename F>
std::pair<int, QString> DbFailureOf(F&& action) {
  try {
    action();
  } catch (const db::DbError& e) {
    return {e.number(), e.message()};
  }
  return {0, QString()};
}

}  // namespace vm::test
