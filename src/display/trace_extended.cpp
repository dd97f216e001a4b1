// Trace > Extended Objects: the object-map window, modal over the main window.
#include "app/main_form.h"
#include "imaging/frm_object_map.h"

namespace vm {

void MainForm::MenuTraceExtended_Click() { imaging::ShowObjectMapWindow(state, this); }

}  // namespace vm
