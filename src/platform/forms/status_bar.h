#pragma once
// A status bar in its simple style: one panel showing one line of text (SimpleText).
#include <QString>

#include "platform/forms/control.h"

namespace vm::forms {

class StatusBar : public Control {
 public:
  StatusBar(Form* form, QString name, int16_t index = -1);
  const QString& simpleText() const { return simpleText_; }
  void setSimpleText(const QString& t) { assign(simpleText_, t, Prop::Text); }

 private:
  QString simpleText_;
};

}  // namespace vm::forms
