#pragma once
// ShellOpen: opens a web link or one of the program's help pages with the system's associated
// program (the browser). Only http and https links and existing ordinary files inside the
// program folder's Help folder are opened; anything else (other schemes, other files, a path
// that leaves the Help folder) is refused with a message, since the argument may come from a
// prescription's reference link, that is from a file of unknown origin.
#include <QString>
#include <QUrl>

namespace vm::app {

struct AppState;

// Hands a URL to the desktop. The real one uses QDesktopServices; tests record the calls.
class ShellOpener {
 public:
  virtual ~ShellOpener() = default;
  virtual bool open(const QUrl& url) = 0;
};

class DesktopShellOpener final : public ShellOpener {
 public:
  bool open(const QUrl& url) override;
};

class FormHost;

// Where the program's own files are found, how links are opened and how dialogs are shown.
struct ShellState {
  QString ProgramFolder;           // the folder of the executable; "" = the running program's
  ShellOpener* opener = nullptr;   // nullptr = the desktop
  FormHost* formHost = nullptr;    // nullptr = forms stay models (app/form_host.h)
};

inline const QString kHelpFolder = QStringLiteral("Help");

// The folder of the program's executable (ShellState::ProgramFolder when set).
QString ProgramFolder(const AppState& st);
// ProgramFolder + "/Help".
QString HelpFolderPath(const AppState& st);

// The existing ordinary file inside helpFolder that path names, its last components matched
// without regard to letter case ("DOC.htm" finds "doc.htm"); "" when there is none or the path
// leads outside the folder. Separators "\" are taken as "/". missing, when given, tells apart a
// path inside the folder that names nothing (true) from one that is refused.
QString ResolveHelpFile(const QString& helpFolder, const QString& path, bool* missing = nullptr);

// Messages of the refusals.
inline const QString kShellOpenRefused = QStringLiteral(
    "Only web addresses (http:// or https://) and the pages of the program's Help folder can be opened.");
QString ShellOpenMissingHelp(const QString& name);

// Opens a web link or a help page; refuses anything else with a message. Failures of the
// browser itself are ignored, as the shell's result always was.
void ShellOpen(AppState& st, const QString& pathOrUrl);

}  // namespace vm::app
