#pragma once
// ShellOpen: opens a web link or one of the program's help pages with the system's associated
// program (the browser). Only http and https links and existing ordinary files inside the
// program folder's Help folder are opened; anything else (other schemes, other files, a path
// that leaves the Help folder) is refused with a message, since the argument may come from a
// prescription's reference link, that is from a file of unknown origin.
#include <QString>
#include <QUrl>
#include <functional>

namespace vm::app {

struct AppState;

// Hands a URL to the desktop; tests record the calls. open returns false when nothing could be
// started for the URL.
class ShellOpener {
 public:
  virtual ~ShellOpener() = default;
  virtual bool open(const QUrl& url) = 0;
};

// The desktop's opener, xdg-open: it starts the user's browser, or ends with its code 3 when it
// finds none (4 when the one it found failed). That end comes later, from the event loop, so it
// is told through failed; a missing xdg-open makes open return false at once.
class DesktopShellOpener final : public ShellOpener {
 public:
  explicit DesktopShellOpener(std::function<void(const QUrl&)> failed = {}) : failed_(std::move(failed)) {}
  bool open(const QUrl& url) override;
  // The openers still waiting for their xdg-open to end (tests wait for 0).
  static int running();

 private:
  std::function<void(const QUrl&)> failed_;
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
// No program could be started to show a page or link.
QString NoBrowserMessage(const QUrl& url);

// Opens a web link or a help page; refuses anything else with a message. When no browser can be
// started for it, the user is told so (NoBrowserMessage), also when that is found out later.
void ShellOpen(AppState& st, const QString& pathOrUrl);

}  // namespace vm::app
