/*
 * Opens a Jet (Access) file as a table source and reads its tables, with each read done by a
 * callback handed to RunInChild together with the time and reply-size limits. OpenJetTableSource
 * checks the header's version byte and the file size, then lists the tables through a child read,
 * and builds a JetTableSource holding the path, that list and the limits. Each later
 * readStoredTable starts a new child read of one table. ReadInChild turns every child failure, and
 * every error text in the reply, into a DbError that names the file.
 */
#include "platform/db/jet_table_source.h"

#include <QFile>
#include <csignal>
#include <cstring>

#include "platform/db/child_process.h"
#include "platform/db/jet_file_reader.h"

namespace vm::db {

namespace {

// The catalogue lives on page 2: a shorter file cannot hold a table.
constexpr int kJetLeastPages = 3;

// Never returns: every caller relies on this to leave its switch case or check without a break.
[[noreturn]] void Damaged(const QString& path, const QString& why) {
  throw DbError(kErrCorrupt, QStringLiteral("'%1' is a damaged Jet database: %2").arg(path, why));
}

// Runs one read in a child process and returns its checked reply; every way the child can fail
// becomes a DbError that names the file.
JetReply ReadInChild(const QString& path, const SourceLimits& limits, const std::function<void(int)>& work) {
  // The caller's limits are copied field by field into the child's, so both ends use the same time
  // and reply-size caps.
  ChildLimits childLimits{limits.jetTime, limits.jetReplyBytes};
  ChildResult r = RunInChild(work, childLimits);
  switch (r.end) {
    case ChildResult::End::NotStarted:
      throw DbError(kErrCantOpen, QStringLiteral("'%1' cannot be opened: no process could be started to read it").arg(path));
    case ChildResult::End::TimedOut:
      // The count is divided by 1000 and reported as seconds, so 30000 gives "30 seconds".
      Damaged(path, QStringLiteral("reading it took longer than %1 seconds").arg(limits.jetTime.count() / 1000.0));
    case ChildResult::End::TooLarge:
      // Shifting by 20 turns bytes into megabytes, so 67108864 gives "64 MB".
      Damaged(path, QStringLiteral("it holds more than %1 MB of data").arg(limits.jetReplyBytes >> 20));
    case ChildResult::End::Signalled:
      Damaged(path, QStringLiteral("reading it failed (signal %1)").arg(r.signal));
    case ChildResult::End::Exited:
      break;
  }
  // A child that exited still fails when its exit code is nonzero, when its output does not parse,
  // or when the parsed reply carries error text.
  std::optional<JetReply> reply = ParseJetReply(r.output);
  if (r.exitCode != 0 || !reply) Damaged(path, QStringLiteral("reading it failed"));
  if (!reply->error.isEmpty()) Damaged(path, reply->error);
  return std::move(*reply);
}

class JetTableSource : public TableSource {
 public:
  JetTableSource(QString path, QStringList tables, SourceLimits limits)
      : TableSource(std::move(path), std::move(tables)), limits_(limits) {}
  SourceFormat format() const override { return SourceFormat::Jet; }

 protected:
  SourceTable readStoredTable(const QString& storedName) const override {
    // Converted in the parent before the call; the lambda captures these by reference and only
    // hands them to WriteJetTable.
    std::string file = QFile::encodeName(path()).toStdString();
    std::string name = storedName.toStdString();
    JetReply reply = ReadInChild(path(), limits_, [&](int fd) { WriteJetTable(file, name, fd); });
    return SourceTable{storedName, std::move(reply.columns), std::move(reply.rows)};
  }

 private:
  SourceLimits limits_;
};

}  // namespace

int JetPageSize(const QByteArray& header) {
  // A short header, including the empty one left when the file cannot be opened, yields 0 and is
  // reported as an unknown version.
  if (header.size() < kJetHeaderBytes) return 0;
  const auto version = static_cast<unsigned char>(header[20]);
  if (version == 0) return 2048;
  if (version <= 6) return 4096;
  return 0;
}

std::unique_ptr<TableSource> OpenJetTableSource(const QString& path, qint64 size, const SourceLimits& limits) {
  QFile f(path);
  QByteArray header;
  if (f.open(QIODevice::ReadOnly)) header = f.read(kJetHeaderBytes);
  int page = JetPageSize(header);
  if (page == 0)
    Damaged(path, QStringLiteral("its version byte is unknown"));
  // The catalogue needs three pages, so a version-0 file must be at least 3 × 2048 = 6144 bytes
  // and a 4 KB-page file at least 12288 bytes.
  if (size < qint64{kJetLeastPages} * page)
    Damaged(path, QStringLiteral("it is shorter than its first %1 pages").arg(kJetLeastPages));
  std::string file = QFile::encodeName(path).toStdString();
  JetReply reply = ReadInChild(path, limits, [&](int fd) { WriteJetTableList(file, fd); });
  return std::make_unique<JetTableSource>(path, std::move(reply.tables), limits);
}

}  // namespace vm::db
