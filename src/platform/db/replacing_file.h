#pragma once
// A file the program writes itself (an exported table, an object map, an export made from the
// template), made durable before it is reported: written into a scratch file beside it, flushed,
// renamed over the name in one step, and the folder flushed, so that at every moment, also after
// a power loss, the name holds either the old file whole or the new one whole. A failure leaves
// the old file as it was and the scratch file removed. The flushes go through db::FlushFile and
// db::FlushFolder, so that db::SyncCounter counts them, and the writes fail as on a full disk
// while it says so.
#include <QByteArrayView>
#include <QString>

namespace vm::db {

class ReplacingFile {
 public:
  explicit ReplacingFile(QString path);
  ~ReplacingFile();  // removes the scratch file unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Makes the empty scratch file beside path. False (cause() says why) when it cannot.
  bool open();
  bool write(QByteArrayView data);
  // The scratch file, for a writer that fills it by its name (SQLite) between open and commit.
  const QString& scratchPath() const { return scratch_; }
  // Flushes the scratch file, renames it to path and flushes the folder: the file is durable
  // when this returns true.
  bool commit();
  // Removes the scratch file; path is left as it was.
  void cancel();

  // Why the last step failed, as a sentence of its own ("No space is left on the disk.").
  QString cause() const;

 private:
  bool fail(int err);
  QString path_, scratch_;
  int fd_ = -1;
  int error_ = 0;
  bool done_ = false;
};

// The whole of content into path, through a ReplacingFile. Throws RuntimeError 75, "'path' cannot
// be written: " and the cause, with the old file as it was.
void WriteFileReplacing(const QString& path, QByteArrayView content);

// Removes the file at path and flushes its folder, so that it does not come back after a power
// loss. 0, or the errno of the failure (ENOENT when there was no file).
int RemoveFileDurably(const QString& path);

// The sentence that names the cause of a failed write of a file, errno err.
QString FileWriteCause(int err);

}  // namespace vm::db
