#pragma once
// The glass catalogue window frmGlassCatalog ("Glass Catalog"): every medium of the catalogue
// with its indices at the fifteen lines, browsed, sorted and edited behind an edit lock, and, as a
// medium picker, the row current at Close handed back as a medium.
//
// Choices made on purpose:
// - Closing the window in any way ends the pick; only the Close button hands a medium back, and
//   only the medium of a row the window showed as current (none when the surface's medium is not
//   in the catalogue and the user chose no row).
// - Values are checked as they are stored: a medium needs a name no other row has, the other
//   columns but Mfg hold numbers; a new row starts with its Medium.
#include <QString>
#include <functional>

#include "app/app_state_fwd.h"
#include "app/dialog_scaling.h"
#include "app/main_grids.h"
#include "app/table_columns.h"
#include "platform/forms/forms.h"

namespace vm::catalogue {

// Texts of the window.
inline const QString kGlassCatalogCaption = QStringLiteral("Glass Catalog");
inline const QString kUnlockCaption = QStringLiteral("&Unlock");
inline const QString kLockCaption = QStringLiteral("&Lock");
QString GlassSortHelp();
QString GlassDeleteQuestion(const QString& medium);
inline const QString kGlassDeleteTitle = QStringLiteral("Verify Deletion");
inline const QString kGlassMediumNeeded = QStringLiteral("Enter the name of the medium in the Medium column first.");
QString GlassMediumTaken(const QString& medium);
QString GlassNumberNeeded(const QString& caption);
QString GlassNotStored(const QString& reason);
inline const QString kGlassPickHint = QStringLiteral(
    "Double-click in Medium field to select glass type from Glass Catalog. After the Glass Catalog opens, "
    "highlight the glass type desired, then close the Glass Catalog.");

class FrmGlassCatalog : public forms::Form {
 public:
  // main: the surface grid whose Medium cell the catalogue shows and, as a picker, writes.
  explicit FrmGlassCatalog(const app::MainGrids& main);

  forms::DataGrid DBGridDataGlass;
  forms::DataControl DataGlass;
  forms::PictureBox picButtons;
  forms::CommandButton cmdUnlock, cmdAdd, cmdDelete, cmdRefresh, cmdSort, cmdClose;
  // The grid's column of a catalogue field (the grid follows the table's order).
  forms::GridColumn& column(app::GlassField f) const { return DBGridDataGlass.column(app::Position(f)); }

  void Form_Load();
  void Form_Resize();
  void Form_Activate();
  void Form_Unload(int16_t& Cancel);
  void cmdUnlock_Click();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdRefresh_Click();
  void cmdSort_Click();
  void cmdClose_Click();
  void DBGridDataGlass_HeadClick(int ColIndex);
  void DBGridDataGlass_KeyPress(int16_t& KeyAscii);
  void DBGridDataGlass_MouseMove(int16_t Button, int16_t Shift, float X, float Y);
  void DBGridDataGlass_BeforeColEdit(int ColIndex, int16_t KeyAscii, int16_t& Cancel);
  void DBGridDataGlass_BeforeColUpdate(int ColIndex, const Value& OldValue, int16_t& Cancel);
  void DBGridDataGlass_BeforeUpdate(int16_t& Cancel);
  void DBGridDataGlass_Error(int16_t DataError, int16_t& Response);

  // Editing is locked; the Unlock/Lock button's caption only shows it.
  bool locked() const { return locked_; }

  // The next showing is a picker for another window than the surface grid (the defaults
  // dialog's medium box): the catalogue shows current first, and Close hands the chosen medium
  // to take. Cleared when the window unloads.
  void pickFor(const QString& current, std::function<void(const QString&)> take);

 private:
  void SortGlassCatalog();
  // The line columns' number formats.
  void showLineFormats();
  void placeDesign();
  void layoutButtons();
  // Records the lock and shows it on the Unlock/Lock button.
  void setLocked(bool locked);
  app::MainGrids main_;
  bool locked_ = true;
  QString pickCurrent_;
  std::function<void(const QString&)> pickTake_;
  app::DialogScaling scaling_;
};

// File > Open Glass Cat, the surface grid's Medium cell and the XY plot's value pick: shows the
// catalogue modally over the main window. With pickMode (or PickGlassByIndex already -1) it is a
// medium picker whose Close writes the chosen medium into the surface grid's current Medium cell
// and marks the prescription modified. The window is made at the first opening and reused.
void ShowGlassCatalog(AppState& state, bool pickMode);
// The same as ShowGlassCatalog(grids.state, false): pick mode only when the caller set it.
void OpenGlassCatalog(const app::MainGrids& grids);
// File > Open Glass Cat: the hint on picking a medium while the surface grid is shown on the
// lens view (unless hints are suppressed), then the catalogue, pick mode only when already set.
void OpenGlassCatalogFromMenu(AppState& state);
// The defaults dialog's medium box: the catalogue as a picker over owner, on the medium current;
// Close hands the chosen medium to take.
void PickGlassMedium(AppState& state, forms::Form* owner, const QString& current,
                     std::function<void(const QString&)> take);
// The window, made when first needed.
FrmGlassCatalog& GlassCatalogWindow(AppState& state);

}  // namespace vm::catalogue
