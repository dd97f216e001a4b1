// The File menu's rows: what each item shows, the menu it sits in, its design state and the
// command its Click runs. In menu order; a menu comes before its items. Caption "-" is a
// separator.
#include "app/file_menu.h"

#include "app/main_form.h"

namespace vm::app {

namespace {

using F = MainForm;
using forms::kDisabled;
using forms::kPlain;

// The rows use the same layout as the Edit menu's: name, caption, shortcut, parent name, design
// state and Click handler. Save and Unlock Library start disabled. The three divider rows have no
// handler. The Save As item carries Ctrl+C and runs MenuFileCopy_Click, so code knows it as
// MenuFileCopy, not by its caption.
const forms::CommandRow<MainForm> kRows[] = {
    {"MenuFile", "&File      ", "", nullptr, kPlain, RunHandler<&F::MenuFile_Click>},
    {"MenuFileNewRx", "&New Rx", "Ctrl+N", "MenuFile", kPlain, RunHandler<&F::MenuFileNewRx_Click>},
    {"MenuFileSave", "&Save", "Ctrl+S", "MenuFile", kDisabled, RunHandler<&F::MenuFileSave_Click>},
    {"MenuFileCopy", "Save &As", "Ctrl+C", "MenuFile", kPlain, RunHandler<&F::MenuFileCopy_Click>},
    {"MenuFileFind", "&Find Rx", "F3", "MenuFile", kPlain, RunHandler<&F::MenuFileFind_Click>},
    {"MenuFileDelete", "&Delete Rx", "Ctrl+D", "MenuFile", kPlain, RunHandler<&F::MenuFileDelete_Click>},
    {"MenuFileDiv1", "-", "", "MenuFile", kPlain, nullptr},
    {"MenuFileOpenGlassCat", "Open &Glass Cat", "", "MenuFile", kPlain, RunHandler<&F::MenuFileOpenGlassCat_Click>},
    {"MenuFileDiv2", "-", "", "MenuFile", kPlain, nullptr},
    {"MenuFilePrint", "&Print", "Ctrl+P", "MenuFile", kPlain, RunHandler<&F::MenuFilePrint_Click>},
    {"MenuFileImport", "&Import", "", "MenuFile", kPlain, RunHandler<&F::MenuFileImport_Click>},
    {"MenuFileLink", "&Link", "", "MenuFile", kPlain, RunHandler<&F::MenuFileLink_Click>},
    {"MenuFileExport", "&Export", "", "MenuFile", kPlain, RunHandler<&F::MenuFileExport_Click>},
    {"MenuFileUnlockLibrary", "&Unlock Library", "Ctrl+U", "MenuFile", kDisabled,
     RunHandler<&F::MenuFileUnlockLibrary_Click>},
    {"MenuFileDiv3", "-", "", "MenuFile", kPlain, nullptr},
    {"MenuFileMaintain", "vl &Maintenance", "", "MenuFile", kPlain, RunHandler<&F::MenuFileMaintain_Click>},
    {"MenuFileExit", "E&xit", "Ctrl+Q", "MenuFile", kPlain, RunHandler<&F::MenuFileExit_Click>},
};

}  // namespace

// kRows has static storage, so the span over all 17 rows stays valid for the whole run.
std::span<const forms::CommandRow<MainForm>> FileMenu::rows() { return kRows; }

// items_ is declared before FileMenu's named references, so every lookup by name finds a built
// item.
FileMenu::FileMenu(MainForm& window) : items_(window, window, rows()) {}

// Returns the menu the window holds, not a new one.
FileMenu& FileMenuOf(MainForm& window) { return window.fileMenu(); }

}  // namespace vm::app
