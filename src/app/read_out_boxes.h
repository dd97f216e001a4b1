#pragma once
// The main window's read-outs as a narrow view: the box that shows each read-out and the
// caption over it, as MainForm::readOutBox and readOutCaption give them, and the two arrays of
// boxes and captions. The trace that fills them takes this view instead of main_form.h, which
// changes with every command.
#include "app/app_state_fwd.h"
#include "optics/read_outs.h"
#include "platform/forms/control_array.h"
#include "platform/forms/controls.h"

namespace vm::app {

class ReadOutBoxes {
 public:
  ReadOutBoxes(MainForm& form);  // implicit: the window is passed where its read-outs are asked for

  forms::TextBox& readOutBox(ReadOut r) const;
  forms::Label& readOutCaption(ReadOut r) const;
  forms::ControlArray<forms::Label>& LabelD;
  forms::ControlArray<forms::TextBox>& TextD;
  forms::Label& LabelHeader;  // the heading over the read-outs

 private:
  MainForm& form_;
};

}  // namespace vm::app
