/*
 * Holds the OK-only message boxes told while it stands in for the state's dialogs, and passes
 * every other dialog straight to the dialogs it replaced, showing what was held first so the order
 * is kept. The constructor puts itself into state.dialogs; release, or the destructor if release
 * has not run, puts the old dialogs back once and then shows the held messages.
 */
#include "app/held_messages.h"

namespace vm::app {

namespace {

// A box of the OK button alone asks nothing: its answer is known before it is shown.
bool onlyTells(int flags) { return (flags & 7) == vbOKOnly; }

}  // namespace

// shown_ must take the old dialogs before state.dialogs is overwritten, or it would point at this
// object.
HeldMessages::HeldMessages(AppState& state) : state_(state), shown_(state.dialogs) { state_.dialogs = this; }

HeldMessages::~HeldMessages() { release(); }

void HeldMessages::release() {
  // An explicit release followed by the destructor runs the body only once.
  if (released_) return;
  released_ = true;
  state_.dialogs = shown_;
  showHeld();
}

void HeldMessages::showHeld() {
  std::vector<Held> held;
  // held_ is emptied before the loop, so each held message is shown at most once across calls.
  held.swap(held_);
  for (const Held& h : held) shown_->msgBox(h.prompt, h.flags, h.title);
}

int HeldMessages::msgBox(const QString& prompt, int flags, const QString& title) {
  // An OK-only box can only answer vbOK, so the answer is returned without showing anything.
  if (onlyTells(flags)) {
    held_.push_back({prompt, flags, title});
    return vbOK;
  }
  showHeld();
  return shown_->msgBox(prompt, flags, title);
}

QString HeldMessages::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  showHeld();
  return shown_->inputBox(prompt, title, defaultText);
}

QString HeldMessages::openFile(const QString& title, const QString& filter, const QString& dir) {
  showHeld();
  return shown_->openFile(title, filter, dir);
}

QString HeldMessages::saveFile(const QString& title, const QString& filter, const QString& dir,
                               const QString& defaultName) {
  showHeld();
  return shown_->saveFile(title, filter, dir, defaultName);
}

QString HeldMessages::saveFileFiltered(const QString& title, const QString& filter, const QString& dir,
                                       const QString& defaultName, int& filterIndex) {
  showHeld();
  return shown_->saveFileFiltered(title, filter, dir, defaultName, filterIndex);
}

QString HeldMessages::passwordBox(const QString& prompt, const QString& title) {
  showHeld();
  return shown_->passwordBox(prompt, title);
}

// A beep asks nothing, so it goes through without first showing the held messages.
void HeldMessages::beep() { shown_->beep(); }

bool HeldMessages::showPrinter(Printer& printer) {
  showHeld();
  return shown_->showPrinter(printer);
}

}  // namespace vm::app
