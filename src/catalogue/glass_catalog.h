#pragma once
// The glass catalogue window frmGlassCatalog, as far as the surface grid and the File menu need
// it: it shows every medium of the catalogue with its indices at the fifteen lines and, opened as
// a medium picker (PickGlassByIndex = -1), its Close hands the current row's medium to the
// surface grid. Editing the catalogue (the edit lock, Add, Delete, Refresh, Sort, the column
// sort) belongs to the catalogue editor, which builds on this window; until then the grid here
// is read-only.
#include "app/app_state_fwd.h"
#include "platform/forms/forms.h"

namespace vm::catalogue {

class FrmGlassCatalog : public forms::Form {
 public:
  explicit FrmGlassCatalog(MainForm& owner);

  forms::DataControl DataGlass;
  forms::DataGrid DBGridDataGlass;
  forms::CommandButton cmdClose;

  void Form_Load();
  // Each time the window becomes active: the surface's medium is the current row while the
  // surface grid is shown, else the first row.
  void Form_Activate();
  void Form_Unload(int16_t& Cancel);
  void cmdClose_Click();

 private:
  MainForm& owner_;
  // The row activation made current without finding the surface's medium: Close hands back
  // nothing unless the user chose another row.
  int unmatchedRow_ = -1;
};

// File > Open Glass Cat, the Medium cell's double-click and the XY plot's value pick: shows the
// catalogue modally over the main window (a medium picker while PickGlassByIndex is -1). The
// window is made at the first opening and reused.
void OpenGlassCatalog(MainForm& form);

}  // namespace vm::catalogue
