#pragma once
// What a power loss would leave of some folders, under the strictest model POSIX allows: a
// file's content survives only as its last flush (fsync) left it, a folder's entries (files
// made, renamed, removed) only as its last flush left them; nothing else is kept. The recorder
// listens to db::SyncCounter (SQLite's flushes and the program's own, and the files made) and
// takes the state a power loss would leave after each flush, and wherever a test marks one (just
// after a command reported its result). A state can then be written out into a fresh folder and
// opened as the program opens its files.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

#include "platform/db/sync_counter.h"

namespace vm::test {

class PowerLossRecorder {
 public:
  // What the disk would hold: each file under the folders, by its path relative to the folder
  // (the folder's position in the list first: "0/Velmora.tvl").
  struct State {
    QString label;  // after which flush or mark
    std::map<QString, QByteArray> files;
    bool operator==(const State& o) const { return files == o.files; }
  };

  // Starts recording: the folders (and their subfolders) as they are now are taken as durable.
  PowerLossRecorder(db::SyncCounter& files, const QStringList& folders);
  ~PowerLossRecorder();
  PowerLossRecorder(const PowerLossRecorder&) = delete;
  PowerLossRecorder& operator=(const PowerLossRecorder&) = delete;

  // The state now, labelled, added to the states; a test marks the point where a command has
  // reported its result.
  void mark(const QString& label);
  // Every state taken, the one at the start first; one equal to the one before it is not kept.
  const std::vector<State>& states() const { return states_; }
  // The folders' files as they are now (what a clean stop would leave), in the states' form.
  State current() const;

  // Writes state into fresh folders, one for each recorded folder in the same order
  // (subfolders made as needed).
  static void Write(const State& state, const QStringList& folders);

 private:
  using Identity = std::pair<unsigned long long, int>;  // inode, and how often it was made anew
  void onEvent(db::SyncCounter::Event e, const QString& path);
  Identity identityOf(const QString& path) const;
  QString relative(const QString& path) const;  // "" outside the folders
  void readEntries(const QString& folder);      // the durable entries of folder as they are now
  void take(const QString& label);

  db::SyncCounter& files_;
  QStringList roots_;  // canonical paths
  std::map<unsigned long long, int> made_;                       // inode -> times made anew
  std::map<Identity, QByteArray> content_;                       // durable content
  std::map<QString, std::map<QString, Identity>> entries_;       // folder -> durable entries
  std::vector<State> states_;
};

}  // namespace vm::test
