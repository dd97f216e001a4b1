/*
 * Models what a power loss would leave of some folders by keeping two durable maps: each folder's
 * file entries as last flushed, and each file identity's content as last flushed. The constructor
 * takes everything present as durable, records the "start" state and then subscribes to the sync
 * counter. Each flush event refreshes one of the two maps and takes a state, while a creation only
 * bumps the inode's count, so a reused inode starts with no durable content. A state reads each
 * durable entry's content through its identity, and the destructor hands observe a null observer.
 */
#include "support/power_loss.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vm::test {

namespace {

// A missing or unreadable file reads as empty bytes rather than failing.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

PowerLossRecorder::PowerLossRecorder(db::SyncCounter& files, const QStringList& folders) : files_(files) {
  // Roots are kept canonical because relative() compares them with the canonical paths of events.
  for (const QString& folder : folders) roots_ << QFileInfo(folder).canonicalFilePath();
  // What is there at the start counts as durable: files, their content and every folder's entries.
  for (const QString& root : roots_) {
    // Walks each root's tree breadth first, recording every folder's entries and the content of
    // each entry under its identity.
    QStringList pending{root};
    while (!pending.isEmpty()) {
      const QString folder = pending.takeFirst();
      for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        pending << fi.canonicalFilePath();
      readEntries(folder);
      for (const auto& [name, id] : entries_[folder]) content_[id] = ReadAll(folder + "/" + name);
    }
  }
  // Taken before subscribing, so the start state is always first in states_.
  take(QStringLiteral("start"));
  files_.observe([this](db::SyncCounter::Event e, const QString& path) { onEvent(e, path); });
}

PowerLossRecorder::~PowerLossRecorder() { files_.observe(nullptr); }

// The identity is the inode plus how often it was reported created: at the start made_ is empty,
// so inode 42 is (42, 0), and after it is reused by a new file it is (42, 1), which has no content
// until flushed. A path that cannot be stat'ed gets (0, -1), a count no real entry has.
PowerLossRecorder::Identity PowerLossRecorder::identityOf(const QString& path) const {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {0, -1};
  const auto it = made_.find(st.st_ino);
  return {st.st_ino, it == made_.end() ? 0 : it->second};
}

// Example: with roots_[0] "/tmp/a", "/tmp/a/x/db.tvl" gives "0/x/db.tvl" and the root itself gives
// "0"; a path outside every root gives "".
QString PowerLossRecorder::relative(const QString& path) const {
  const QString canonical = QFileInfo(path).canonicalFilePath();
  for (int i = 0; i < roots_.size(); ++i) {
    if (canonical == roots_[i]) return QString::number(i);
    if (canonical.startsWith(roots_[i] + "/")) return QString::number(i) + canonical.mid(roots_[i].size());
  }
  return {};
}

void PowerLossRecorder::readEntries(const QString& folder) {
  std::map<QString, Identity>& entries = entries_[folder];
  entries.clear();
  // Replaces the folder's map wholly, so a removed file drops out and a renamed one appears under
  // its new name with the same identity, and so the same durable content.
  for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
    entries[fi.fileName()] = identityOf(fi.filePath());
}

void PowerLossRecorder::onEvent(db::SyncCounter::Event e, const QString& path) {
  const QString rel = relative(path);
  // Events outside the roots, or on paths that no longer resolve, change nothing.
  if (rel.isEmpty()) return;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  switch (e) {
    case db::SyncCounter::Event::Created: {
      // A new file: nothing of it is durable yet, even where its inode held a removed file's.
      struct stat st {};
      // No state is taken: a creation makes nothing durable.
      if (::stat(QFile::encodeName(canonical).constData(), &st) == 0) ++made_[st.st_ino];
      return;
    }
    case db::SyncCounter::Event::FileFlushed:
      // Stored under the file's current identity; it shows in a state only once a flushed folder
      // entry names that identity.
      content_[identityOf(canonical)] = ReadAll(canonical);
      break;
    case db::SyncCounter::Event::FolderFlushed:
      // Folders made after the start are not followed, so their files never appear in a state.
      if (!entries_.count(canonical)) return;  // a folder made since the start: not followed
      readEntries(canonical);
      break;
  }
  take((e == db::SyncCounter::Event::FileFlushed ? QStringLiteral("flush of ") : QStringLiteral("flush of folder ")) +
       rel);
}

// An entry with no flushed content reads as empty bytes: the name survives, its data does not.
void PowerLossRecorder::take(const QString& label) {
  State s;
  s.label = label;
  for (const auto& [folder, entries] : entries_) {
    const QString rel = relative(folder);
    for (const auto& [name, id] : entries) {
      const auto it = content_.find(id);
      s.files[rel + "/" + name] = it == content_.end() ? QByteArray() : it->second;
    }
  }
  // States compare by files only, so a flush that changes nothing durable extends the label, e.g.
  // "start, flush of 0/x".
  if (!states_.empty() && states_.back() == s) {
    states_.back().label += QStringLiteral(", ") + label;
    return;
  }
  states_.push_back(std::move(s));
}

void PowerLossRecorder::mark(const QString& label) {
  // A mark always makes a state of its own, so that a test finds it by its label.
  State again = states_.back();
  again.label = label;
  states_.push_back(std::move(again));
}

PowerLossRecorder::State PowerLossRecorder::current() const {
  State s;
  s.label = QStringLiteral("now");
  for (const auto& [folder, entries] : entries_) {
    const QString rel = relative(folder);
    // Reads the files on disk whether flushed or not, but only in folders followed since the
    // start.
    for (const QFileInfo& fi : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
      s.files[rel + "/" + fi.fileName()] = ReadAll(fi.filePath());
  }
  return s;
}

void PowerLossRecorder::Write(const State& state, const QStringList& folders) {
  for (const QString& folder : folders) QDir().mkpath(folder);
  for (const auto& [rel, bytes] : state.files) {
    const int slash = rel.indexOf('/');
    // The leading index picks the target folder: "0/sub/f" becomes folders[0] + "/sub/f".
    const QString path = folders[rel.left(slash).toInt()] + rel.mid(slash);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
  }
}

}  // namespace vm::test
