#pragma once
// The program's own run-time errors: a number and a message text, as the user is shown them, and
// the kind of failure (platform/error_kind.h), given where the error is raised: a command that
// fails tells its cause from the kind, never from the type of the error.
// Every error the program expects at run time derives from RuntimeError: conversions (VbError),
// the database (db::DbError), files and settings. Code that carries on after a failed step
// catches RuntimeError only (see SkipFailedStep); anything else (std::out_of_range from a
// control array, std::logic_error, std::bad_alloc) is a fault of the program and goes on to the
// gui, which shows it and keeps running.
#include <QString>
#include <cstddef>
#include <deque>
#include <stdexcept>
#include <utility>

#include "platform/error_kind.h"

namespace vm {

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(int number, const QString& message, ErrorKind kind = ErrorKind::Other)
      : std::runtime_error(message.toStdString()), number_(number), message_(message), kind_(kind) {}
  int number() const { return number_; }
  const QString& message() const { return message_; }
  ErrorKind kind() const { return kind_; }
  // Why it failed, in the user's words, as the end of a sentence ("the file is read-only"): the
  // message itself for a failure of no kind the user can act on.
  QString plainReason() const { return PlainReason(kind_, message_); }

 private:
  int number_;
  QString message_;
  ErrorKind kind_;
};

// Where SkipFailedStep reports the errors it skipped: nothing is shown to the user (the steps
// are meant to carry on silently), but the last ones are kept so that tests can read them, and
// assert that none occurred where nothing should fail.
class SkippedSteps {
 public:
  struct Entry {
    int number;
    QString message;
    ErrorKind kind;
  };
  void record(const RuntimeError& e) {
    ++count_;
    entries_.push_back({e.number(), e.message(), e.kind()});
    if (entries_.size() > kKept) entries_.pop_front();
  }
  std::size_t count() const { return count_; }
  bool empty() const { return count_ == 0; }
  const std::deque<Entry>& entries() const { return entries_; }  // the last kKept, oldest first
  // Throws the error of the last step skipped since count() was `before`, its kind kept: a
  // command whose steps must all succeed or be undone together turns a skipped step into its own
  // failure.
  void throwIfSkippedSince(std::size_t before) const {
    if (count_ != before && !entries_.empty()) {
      const Entry& last = entries_.back();
      throw RuntimeError(last.number, last.message, last.kind);
    }
  }
  void clear() {
    count_ = 0;
    entries_.clear();
  }

 private:
  static constexpr std::size_t kKept = 50;
  std::size_t count_ = 0;
  std::deque<Entry> entries_;
};

// Runs one step of a procedure that carries on after a failed step: a RuntimeError ends this
// step only and is reported to the sink; any other exception passes through. Returns whether the
// step ran to its end.
template <typename Step>
bool SkipFailedStep(SkippedSteps& sink, Step&& step) {
  try {
    std::forward<Step>(step)();
    return true;
  } catch (const RuntimeError& e) {
    sink.record(e);
    return false;
  }
}

}  // namespace vm
