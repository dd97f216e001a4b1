#include "app/shell_open.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "app/app_state.h"

namespace vm::app {

namespace {
int runningOpeners = 0;
}  // namespace

int DesktopShellOpener::running() { return runningOpeners; }

bool DesktopShellOpener::open(const QUrl& url) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) return false;
  // Not parented: a process still running when the program ends (a browser that xdg-open waits
  // for) is left alone rather than killed with it.
  auto* process = new QProcess;
  process->setProgram(opener);
  process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  ++runningOpeners;
  auto failed = failed_;
  QObject::connect(process, &QProcess::finished, process, [process, url, failed](int code, QProcess::ExitStatus status) {
    --runningOpeners;
    process->deleteLater();
    // 3: no program found for the URL; 4: the program found failed.
    if (status == QProcess::NormalExit && (code == 3 || code == 4) && failed) failed(url);
  });
  process->start();
  if (!process->waitForStarted()) {
    --runningOpeners;
    process->deleteLater();
    return false;
  }
  return true;
}

QString ProgramFolder(const AppState& st) {
  return st.shell.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : st.shell.ProgramFolder;
}

QString HelpFolderPath(const AppState& st) { return ProgramFolder(st) + u'/' + kHelpFolder; }

QString NoBrowserMessage(const QUrl& url) {
  return QStringLiteral("No web browser could be started to open '%1'.")
      .arg(url.isLocalFile() ? url.toLocalFile() : url.toString());
}

QString ShellOpenMissingHelp(const QString& name) {
  return "The help page \"" + name + "\" could not be found in the program's Help folder.";
}

namespace {

// The components of path below folder, or nullopt when path does not lie inside folder. The
// folder prefix is compared without regard to letter case: the walk below starts inside the
// real folder whatever the spelling, so a different spelling can never lead elsewhere.
std::optional<QStringList> componentsBelow(const QString& folder, const QString& path) {
  const QString f = QDir::cleanPath(folder), p = QDir::cleanPath(path);
  if (p.size() <= f.size() + 1 || !p.startsWith(f + u'/', Qt::CaseInsensitive)) return std::nullopt;
  const QStringList parts = p.mid(f.size() + 1).split(u'/');
  for (const QString& c : parts)
    if (c.isEmpty() || c == u"." || c == u"..") return std::nullopt;
  return parts;
}

QString normalise(QString path) {
  path.replace(u'\\', u'/');
  return path;
}

}  // namespace

QString ResolveHelpFile(const QString& helpFolder, const QString& path, bool* missing) {
  if (missing) *missing = false;
  const QString root = QFileInfo(helpFolder).canonicalFilePath();
  if (root.isEmpty()) return {};
  const auto parts = componentsBelow(helpFolder, normalise(path));
  if (!parts) return {};
  QString cur = root;
  for (const QString& name : *parts) {
    const QString exact = cur + u'/' + name;
    if (QFileInfo::exists(exact)) {
      cur = exact;
      continue;
    }
    // The pages are named in one letter case and asked for in another ("DOC.htm"), as the
    // file system they were written for ignored case.
    const QStringList entries =
        QDir(cur).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [&](const QString& e) { return e.compare(name, Qt::CaseInsensitive) == 0; });
    if (it == entries.end()) {
      if (missing) *missing = true;
      return {};
    }
    cur += u'/' + *it;
  }
  // A symbolic link may point anywhere: what counts is where the file really is.
  const QFileInfo fi(cur);
  const QString real = fi.canonicalFilePath();
  if (real.isEmpty() || !QFileInfo(real).isFile() || !real.startsWith(root + u'/')) return {};
  return real;
}

void ShellOpen(AppState& st, const QString& pathOrUrl) {
  // The program's state outlives every page it opens.
  auto noBrowser = [&st](const QUrl& url) {
    if (st.dialogs) st.dialogs->msgBox(app::NoBrowserMessage(url), vbOKOnly | vbExclamation);
  };
  DesktopShellOpener desktop(noBrowser);
  ShellOpener& opener = st.shell.opener ? *st.shell.opener : desktop;
  auto refuse = [&](const QString& text) {
    if (st.dialogs) st.dialogs->msgBox(text, vbOKOnly | vbExclamation);
  };
  auto show = [&](const QUrl& url) {
    if (!opener.open(url)) noBrowser(url);
  };

  const QString text = pathOrUrl.trimmed();
  QString localPath;
  const QUrl url(text, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == u"http" || scheme == u"https")) {
    if (url.host().isEmpty()) return refuse(kShellOpenRefused);
    show(url);
    return;
  }
  if (url.isValid() && scheme == u"file") {
    localPath = url.toLocalFile();
  } else if (text.startsWith(u'/') || text.startsWith(u'\\')) {
    localPath = text;
  } else if (!text.isEmpty() && url.scheme().isEmpty() && !text.contains(u':')) {
    localPath = ProgramFolder(st) + u'/' + text;  // relative to the program folder
  } else {
    return refuse(kShellOpenRefused);
  }

  const QString helpFolder = app::HelpFolderPath(st);
  const QString normalised = QString(localPath).replace(u'\\', u'/');
  bool missing = false;
  const QString file = app::ResolveHelpFile(helpFolder, normalised, &missing);
  if (file.isEmpty()) {
    if (missing) return refuse(app::ShellOpenMissingHelp(QFileInfo(normalised).fileName()));
    return refuse(kShellOpenRefused);
  }
  show(QUrl::fromLocalFile(file));
}

}  // namespace vm::app
