/*
 * Stands in for Dialogs in tests: each call takes its answer from a per-kind queue and appends a
 * Call to the record in order. Message and input boxes with nothing queued go to a handler and a
 * counter that all instances share through function statics, so clear() leaves both as they are
 * and ResetUnscriptedCount() resets the counter separately. File and printer dialogs never reach
 * the handler or the runaway check.
 */
#include "platform/scripted_dialogs.h"

#include <algorithm>
#include <stdexcept>

#include "platform/canvas.h"
#include "platform/unscripted_dialogs.h"

namespace vm {

namespace {

// The buttons of each button group of the flags, in the order the box shows them.
std::vector<int> buttons(int flags) {
  // Only the low three bits pick the group; any value not listed, 6 and 7 included, gives OK
  // alone.
  switch (flags & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
  }
}

ScriptedDialogs::Call call(ScriptedDialogs::Kind kind, const QString& title, const QString& prompt) {
  ScriptedDialogs::Call c;
  c.kind = kind;
  c.title = title;
  c.prompt = prompt;
  return c;
}

template <typename T>
bool take(std::deque<T>& queue, T* out) {
  if (queue.empty()) return false;
  *out = queue.front();
  queue.pop_front();
  return true;
}

UnscriptedHandler& Handler() {
  static UnscriptedHandler handler;
  return handler;
}

int& UnscriptedCount() {
  static int count = 0;
  return count;
}

QString Describe(const ScriptedDialogs::Call& c) {
  const char* kind = c.kind == ScriptedDialogs::Kind::InputBox ? "input box" : "message box";
  return QStringLiteral("%1 \"%2\" that the test did not script: %3").arg(QLatin1String(kind), c.title, c.prompt);
}

// Past the runaway limit nothing more is recorded: a loop must not grow the record without end.
void CheckRunaway(const std::vector<ScriptedDialogs::Call>& calls, const ScriptedDialogs::Call& c) {
  // Checked before the call is pushed, so the call that trips the limit is named in the error but
  // not recorded.
  if (calls.size() >= static_cast<std::size_t>(kRunawayLimit))
    throw UnscriptedDialog("more than " + std::to_string(kRunawayLimit) + " dialogs in one test; the last: " +
                           Describe(c).toStdString());
}

// After the box c was recorded: a box nobody scripted is reported, and ends the asking past the
// limit.
void Unscripted(const ScriptedDialogs::Call& c) {
  // With no handler nothing is counted, so the unscripted limit applies only while a handler is
  // installed.
  if (!Handler()) return;
  Handler()(Describe(c));
  // The handler sees the box before the count goes up; the box that brings the count to the limit
  // throws.
  if (++UnscriptedCount() >= kUnscriptedLimit)
    throw UnscriptedDialog(std::to_string(UnscriptedCount()) + " unscripted boxes; the last: " +
                           Describe(c).toStdString());
}

}  // namespace

UnscriptedHandler SetUnscriptedHandler(UnscriptedHandler handler) {
  // Returns the handler it replaces, so a test can put it back when it ends.
  UnscriptedHandler old = std::move(Handler());
  Handler() = std::move(handler);
  return old;
}

void ResetUnscriptedCount() { UnscriptedCount() = 0; }

int StoppingAnswer(int flags) {
  const std::vector<int> b = buttons(flags);
  // The first stopping button found in this order wins: Yes/No/Cancel gives vbCancel, Yes/No gives
  // vbNo, Abort/Retry/Ignore gives vbAbort, and a box with none of them gives its first button.
  for (int stop : {vbCancel, vbNo, vbAbort})
    if (std::find(b.begin(), b.end(), stop) != b.end()) return stop;
  return b.front();
}

int ScriptedDialogs::defaultAnswer(int flags) {
  const std::vector<int> b = buttons(flags);
  // Bits 8 and 9 index the group: index 1 on Yes/No gives vbNo, while index 2 or 3 there falls
  // back to the first button.
  const std::size_t index = static_cast<std::size_t>((flags >> 8) & 3);  // vbDefaultButton1..4
  return index < b.size() ? b[index] : b.front();
}

int ScriptedDialogs::pendingAnswers() const {
  return static_cast<int>(msgAnswers_.size() + inputAnswers_.size() + openAnswers_.size() +
                          saveAnswers_.size() + printerAnswers_.size());
}

int ScriptedDialogs::msgBox(const QString& prompt, int flags, const QString& title) {
  Call c = call(Kind::MsgBox, title, prompt);
  c.flags = flags;
  const std::vector<int> b = buttons(flags);
  // A box of OK alone asks nothing: the test reads its text from the record.
  const bool scripted = take(msgAnswers_, &c.answer) || b.size() == 1;
  // With a handler installed an unscripted box answers with its stopping button, otherwise with
  // its default button.
  if (!scripted) c.answer = Handler() ? StoppingAnswer(flags) : defaultAnswer(flags);
  else if (b.size() == 1 && c.answer == 0) c.answer = vbOK;
  CheckRunaway(calls_, c);
  calls_.push_back(c);
  // Reported only after recording, so the record holds the box even when the handler throws.
  if (!scripted) Unscripted(c);
  // A scripted answer the box cannot give is a mistake in the test, not in the program.
  if (std::find(b.begin(), b.end(), c.answer) == b.end())
    throw std::logic_error("scripted answer " + std::to_string(c.answer) + " is not a button of the box \"" +
                           prompt.toStdString() + "\"");
  return c.answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  Call c = call(Kind::InputBox, title, prompt);
  c.defaultText = defaultText;
  const bool scripted = take(inputAnswers_, &c.answerText);
  // While a handler is installed, an unscripted box answers with empty text.
  if (!scripted && !Handler()) c.answerText = defaultText;
  CheckRunaway(calls_, c);
  calls_.push_back(c);
  if (!scripted) Unscripted(c);
  return c.answerText;
}

QString ScriptedDialogs::passwordBox(const QString& prompt, const QString& title) {
  Call c = call(Kind::InputBox, title, prompt);
  c.masked = true;
  // No default text is taken here, so an unscripted password box answers with empty text.
  const bool scripted = take(inputAnswers_, &c.answerText);
  CheckRunaway(calls_, c);
  calls_.push_back(c);
  if (!scripted) Unscripted(c);
  return c.answerText;
}

QString ScriptedDialogs::openFile(const QString& title, const QString& filter, const QString& dir) {
  Call c = call(Kind::OpenFile, title, {});
  c.filter = filter;
  c.dir = dir;
  // A file dialog with no queued path returns empty text without any report.
  take(openAnswers_, &c.answerText);
  calls_.push_back(c);
  return c.answerText;
}

QString ScriptedDialogs::saveFile(const QString& title, const QString& filter, const QString& dir,
                                  const QString& defaultName) {
  Call c = call(Kind::SaveFile, title, {});
  c.defaultText = defaultName;
  c.filter = filter;
  c.dir = dir;
  int ignored = 0;
  // Drops the paired filter index as well, keeping saveFilterAnswers_ in step with saveAnswers_.
  if (take(saveAnswers_, &c.answerText)) take(saveFilterAnswers_, &ignored);
  calls_.push_back(c);
  return c.answerText;
}

QString ScriptedDialogs::saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                                          const QString& defaultName, int& filterIndex) {
  Call c = call(Kind::SaveFile, title, {});
  c.defaultText = defaultName;
  c.filter = filter;
  c.dir = dir;
  c.filterIndex = filterIndex;
  int chosen = 0;
  // The filter index is read only when a path was queued, and a queued 0 leaves the caller's index
  // as it was.
  if (take(saveAnswers_, &c.answerText) && take(saveFilterAnswers_, &chosen) && chosen > 0) filterIndex = chosen;
  calls_.push_back(c);
  return c.answerText;
}

void ScriptedDialogs::beep() { calls_.push_back(call(Kind::Beep, {}, {})); }

std::vector<ScriptedDialogs::Call> ScriptedDialogs::calls(Kind kind) const {
  std::vector<Call> out;
  std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out), [kind](const Call& c) { return c.kind == kind; });
  return out;
}

QStringList ScriptedDialogs::messages() const {
  QStringList out;
  for (const Call& c : calls_)
    if (c.kind == Kind::MsgBox) out << c.prompt;
  return out;
}

const ScriptedDialogs::Call* ScriptedDialogs::lastBox() const {
  // Searches from the newest call; the pointer points into calls_ and stays valid only until the
  // next call is recorded.
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->kind == Kind::MsgBox || it->kind == Kind::InputBox) return &*it;
  return nullptr;
}

QString ScriptedDialogs::lastPrompt() const { return lastBox() ? lastBox()->prompt : QString(); }
QString ScriptedDialogs::lastTitle() const { return lastBox() ? lastBox()->title : QString(); }
int ScriptedDialogs::lastFlags() const { return lastBox() ? lastBox()->flags : 0; }

int ScriptedDialogs::beepCount() const { return static_cast<int>(calls(Kind::Beep).size()); }

void ScriptedDialogs::clear() {
  calls_.clear();
  msgAnswers_.clear();
  inputAnswers_.clear();
  openAnswers_.clear();
  saveAnswers_.clear();
  saveFilterAnswers_.clear();
  printerAnswers_.clear();
}

bool ScriptedDialogs::showPrinter(Printer& printer) {
  Call c = call(Kind::Printer, QStringLiteral("Print"), {});
  std::optional<PrinterAnswer> answer;
  // An empty queue and a queued nullopt both leave answer empty, which cancels the dialog.
  take(printerAnswers_, &answer);
  c.answer = answer ? vbOK : vbCancel;
  if (answer) {
    c.flags = answer->copies;
    c.answerText = answer->pdfFile;
    printer.setCopies(answer->copies);
    printer.setOrientation(answer->orientation);
    if (!answer->pdfFile.isEmpty()) {
      printer.setSystemPrinter({}, {});
      printer.setPdfFile(answer->pdfFile);
    }
  }
  calls_.push_back(c);
  return answer.has_value();
}

}  // namespace vm
