#include "platform/scripted_dialogs.h"

#include <algorithm>
#include <stdexcept>

#include "platform/canvas.h"

namespace vm {

namespace {

// The buttons of each button group of the flags, in the order the box shows them.
std::vector<int> buttons(int flags) {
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

}  // namespace

int ScriptedDialogs::defaultAnswer(int flags) {
  const std::vector<int> b = buttons(flags);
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
  if (!take(msgAnswers_, &c.answer)) c.answer = defaultAnswer(flags);
  calls_.push_back(c);
  const std::vector<int> b = buttons(flags);
  // A scripted answer the box cannot give is a mistake in the test, not in the program.
  if (std::find(b.begin(), b.end(), c.answer) == b.end())
    throw std::logic_error("scripted answer " + std::to_string(c.answer) + " is not a button of the box \"" +
                           prompt.toStdString() + "\"");
  return c.answer;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  Call c = call(Kind::InputBox, title, prompt);
  c.defaultText = defaultText;
  if (!take(inputAnswers_, &c.answerText)) c.answerText = defaultText;
  calls_.push_back(c);
  return c.answerText;
}

QString ScriptedDialogs::passwordBox(const QString& prompt, const QString& title) {
  Call c = call(Kind::InputBox, title, prompt);
  c.masked = true;
  take(inputAnswers_, &c.answerText);
  calls_.push_back(c);
  return c.answerText;
}

QString ScriptedDialogs::openFile(const QString& title, const QString& filter, const QString& dir) {
  Call c = call(Kind::OpenFile, title, {});
  c.filter = filter;
  c.dir = dir;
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
