#pragma once
// What ScriptedDialogs does with a box that asks something (a message box of more than one
// button, an input box) that the test did not queue an answer for. While a handler is installed
// (the tests' main installs one that fails the running test), the handler is told the box's
// kind, title and text, and the box gets the answer that stops the asking: Cancel (else No, else
// Abort), "" for an input box. From the kUnscriptedLimit-th such box since the last
// ResetUnscriptedCount, each one throws UnscriptedDialog to end a loop that keeps asking.
// Without a handler (a benchmark) a box gets its default button or default text.
//
// Any ScriptedDialogs that has recorded kRunawayLimit calls throws UnscriptedDialog on the next,
// handler or not: a loop of OK-only boxes ends there instead of filling the memory.
#include <QString>
#include <functional>
#include <stdexcept>

namespace vm {

class UnscriptedDialog : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Told of each unscripted box: "message box \"<title>\" that the test did not script: <text>".
using UnscriptedHandler = std::function<void(const QString& box)>;
// Installs the handler for the process; returns the one it replaces.
UnscriptedHandler SetUnscriptedHandler(UnscriptedHandler handler);
// Starts the count of unscripted boxes again (the tests' main: at each test's start).
void ResetUnscriptedCount();

inline constexpr int kUnscriptedLimit = 3;
inline constexpr int kRunawayLimit = 5000;

// The answer an unscripted message box of these flags gets under a handler: Cancel, No or
// Abort where the box has one, else OK.
int StoppingAnswer(int flags);

}  // namespace vm
