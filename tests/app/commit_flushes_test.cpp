// The flushes a commit makes, counted at the file system (db::SyncCounter): the full syncs the
// durability rests on, of each file, its journal and, for a commit over both files, the
// super-journal that makes it atomic across them. A weaker setting (synchronous FULL, NORMAL or
// OFF on either file) makes fewer and fails here.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <map>

#include "app/app_state.h"
#include "platform/db/sync_counter.h"
#include "platform/scripted_dialogs.h"
#include "support/data_folder.h"

using namespace vm;

namespace {

// The flushes by kind of file, as "name count" in the order of the names: the program
// database, the lens file, their journals, and the super-journal (SQLite names it after the
// program database, "-mj" and a random part).
QString FlushesByKind(const db::SyncCounter& syncs) {
  std::map<QString, int> kinds;
  for (const auto& [file, n] : syncs.byFile()) {
    const QString name = QFileInfo(file).fileName();
    kinds[name.startsWith("Velmora.tvl-mj") ? QString("super-journal") : name] += n;
  }
  QStringList out;
  for (const auto& [kind, n] : kinds) out << QString("%1 %2").arg(kind).arg(n);
  return out.join(", ");
}

TEST(CommitFlushes, EachCommitFlushesItsFilesAndJournalsInFull) {
  db::SyncCounter syncs;  // made first: the connection is opened through it
  test::DataFolder folder;
  ScriptedDialogs dialogs;
  AppState state{dialogs};
  folder.open(state);
  db::Database& db = *state.app.ProgramDb;
  // SQLite's full syncs with a rollback journal, as counted here for this engine: the journal
  // before the file is written and again its header, the file, the super-journal of a commit
  // over both files; a journal deleted syncs its folder (counted under the journal's name: the
  // lens file's, whose commit ends with that unlink, would come back after a power loss and roll
  // the commit back without it), and the program database's, which its exclusive lock keeps, has
  // its header zeroed (or, after a super-journal, is truncated) and synced.
  struct Case {
    const char* what;
    bool program, data;  // the files the transaction changes
    const char* flushes;
  } cases[] = {
      {"the program database alone", true, false, "Velmora.tvl 1, Velmora.tvl-journal 3"},
      {"the lens file alone", false, true, "Velmora_data.lgf 1, Velmora_data.lgf-journal 3"},
      {"both at once", true, true,
       "Velmora.tvl 1, Velmora.tvl-journal 3, Velmora_data.lgf 1, Velmora_data.lgf-journal 3, super-journal 2"},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    syncs.reset();
    {
      db::Transaction t(db);
      if (c.program) db.execute("UPDATE [Program Defaults] SET Author = ?", {QString("Author %1").arg(++k)});
      if (c.data) db.execute("UPDATE [Rx] SET Description = ? WHERE rowid = 1", {QString("Text %1").arg(++k)});
      t.commit();
    }
    EXPECT_EQ(FlushesByKind(syncs).toStdString(), c.flushes);
  }
}

}  // namespace
