// The Edit menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/edit_menu.h"

#include "app/main_form.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kDisabled;
using forms::kPlain;

// Each row holds, in order, the item's name, caption, shortcut, parent's name (nullptr for the
// top-level menu), design state and Click handler (nullptr for a separator). Each parent name must
// match an earlier row's name. The names are also the keys that EditMenu's members look up, so
// renaming a row means renaming that lookup too. Undo starts disabled. The Rx item under Insert
// runs MenuEditInsertLibrary_Click. The Move submenu has a separator before its two Ctrl shortcut
// items. The table has 26 rows, two of them dividers that EditMenuItems leaves out.
const forms::CommandRow<MainForm> kRows[] = {
    {"MenuEdit", "   &Edit       ", "", nullptr, kPlain, RunHandler<&F::MenuEdit_Click>},
    {"MenuEditUndo", "&Undo", "Ctrl+Z", "MenuEdit", kDisabled, RunHandler<&F::MenuEditUndo_Click>},
    {"MenuEditInsert", "&Insert or Append", "", "MenuEdit", kPlain, RunHandler<&F::MenuEditInsert_Click>},
    {"MenuEditInsertSurface", "&Surface", "", "MenuEditInsert", kPlain, RunHandler<&F::MenuEditInsertSurface_Click>},
    {"MenuEditInsertLibrary", "&Rx", "", "MenuEditInsert", kPlain, RunHandler<&F::MenuEditInsertLibrary_Click>},
    {"MenuEditDelete", "&Delete", "", "MenuEdit", kPlain, RunHandler<&F::MenuEditDelete_Click>},
    {"MenuEditDeleteSurface", "&Surface", "", "MenuEditDelete", kPlain, RunHandler<&F::MenuEditDeleteSurface_Click>},
    {"MenuEditDeleteElement", "&Element", "", "MenuEditDelete", kPlain, RunHandler<&F::MenuEditDeleteElement_Click>},
    {"MenuEditDeleteTrain", "&Train", "", "MenuEditDelete", kPlain, RunHandler<&F::MenuEditDeleteTrain_Click>},
    {"MenuEditMove", "&Move", "", "MenuEdit", kPlain, RunHandler<&F::MenuEditMove_Click>},
    {"MenuEditMoveSurface", "&Surface", "", "MenuEditMove", kPlain, RunHandler<&F::MenuEditMoveSurface_Click>},
    {"MenuEditMoveElement", "&Element", "", "MenuEditMove", kPlain, RunHandler<&F::MenuEditMoveElement_Click>},
    {"MenuEditMoveTrain", "&Train", "", "MenuEditMove", kPlain, RunHandler<&F::MenuEditMoveTrain_Click>},
    {"MenuEditMoveRx", "&Rx", "", "MenuEditMove", kPlain, RunHandler<&F::MenuEditMoveRx_Click>},
    {"MenuEditMoveSep22", "-", "", "MenuEditMove", kPlain, nullptr},
    {"MenuEditMoveVertex", "Vertex of Current Surf to &Center", "Ctrl+V", "MenuEditMove", kPlain,
     RunHandler<&F::MenuEditMoveVertex_Click>},
    {"MenuEditMoveCursor", "Rx from Cursor Position to Center", "Ctrl+W", "MenuEditMove", kPlain,
     RunHandler<&F::MenuEditMoveCursor_Click>},
    {"MenuEditFlip", "&Flip", "", "MenuEdit", kPlain, RunHandler<&F::MenuEditFlip_Click>},
    {"MenuEditFlipSurface", "&Surface", "", "MenuEditFlip", kPlain, RunHandler<&F::MenuEditFlipSurface_Click>},
    {"MenuEditFlipElement", "&Element", "", "MenuEditFlip", kPlain, RunHandler<&F::MenuEditFlipElement_Click>},
    {"MenuEditFlipRx", "&Rx", "", "MenuEditFlip", kPlain, RunHandler<&F::MenuEditFlipRx_Click>},
    {"MenuEditDiv1", "-", "", "MenuEdit", kPlain, nullptr},
    {"MenuEditRescale", "&Rescale", "", "MenuEdit", kPlain, RunHandler<&F::MenuEditRescale_Click>},
    {"MenuEditRescaleDiameter", "&Diameter", "", "MenuEditRescale", kPlain,
     RunHandler<&F::MenuEditRescaleDiameter_Click>},
    {"MenuEditRescaleFL", "&Focal Length", "", "MenuEditRescale", kPlain, RunHandler<&F::MenuEditRescaleFL_Click>},
    {"MenuEditRescaleBoth", "&Both", "", "MenuEditRescale", kPlain, RunHandler<&F::MenuEditRescaleBoth_Click>},
};

}  // namespace

// kRows has static storage, so the span over all its rows stays valid for the whole run.
std::span<const forms::CommandRow<MainForm>> EditMenu::rows() { return kRows; }

// items_ is declared before EditMenu's named references, so it already holds every item when their
// initializers look the items up by name.
EditMenu::EditMenu(MainForm& window) : items_(window, window, rows()) {}

// Returns the reference the window gives, so every caller reaches the same menu.
EditMenu& EditMenuOf(MainForm& window) { return window.editMenu(); }

}  // namespace vm::app
