/*
 * Gathers the current prescription for File > Export and writes it into a lens database file.
 * CurrentRxForExport reads the stored [Rx] row from the program database and the working copy's
 * rows. WriteRxToLensFile checks the target's format, tables and RxName index, then inserts the
 * header and surfaces in one transaction unless the name is taken. ExportToNewLensFile copies a
 * template's bytes into a scratch file, fills it through WriteRxToLensFile, and puts it in place
 * only on commit.
 */
#include "exchange/lens_file_export.h"

#include <QFile>

#include "app/app_state.h"
#include "app/table_columns.h"
#include "exchange/lens_file_write.h"
#include "optics/working_copy.h"
#include "platform/db/recordset.h"
#include "platform/db/replacing_file.h"
#include "platform/db/table_source.h"

namespace vm::exchange {

namespace {

// Empty becomes Null, so every column holds a value and none is left as nullopt.
ColumnWrite Stored(const Value& v) { return v.isEmpty() ? Value::null() : v; }

RuntimeError ExportError(const QString& text) { return RuntimeError(3021, text); }

// Jet files are read by the import, but no library here can write one.
void RefuseForeignFormat(const QString& path) {
  QFile file(path);
  // A file that cannot be opened passes here; Database::open then reports the cause.
  if (!file.open(QIODevice::ReadOnly)) return;  // the database layer says why
  // Only the first kSourceHeaderBytes are read to tell the format.
  if (db::SourceFormatOf(file.read(db::kSourceHeaderBytes)) == db::SourceFormat::Jet)
    throw db::DbError(db::kErrNotADb,
                      QStringLiteral("'%1' is a Jet (Access) database; Velmora writes only its own lens files.")
                          .arg(path));
}

}  // namespace

ExportedRx CurrentRxForExport(AppState& s, const QString& rxName) {
  db::Database& pdb = *s.app.ProgramDb;
  ExportedRx out;
  auto header = pdb.query(
      QStringLiteral("SELECT [%1] FROM [Rx] WHERE [RxName] = ?").arg(app::kRxFields.join(QStringLiteral("], ["))),
      {rxName});
  if (header->recordCount() == 0)
    throw ExportError(QStringLiteral("The Rx '%1' is not stored in the linked data file.").arg(rxName));
  header->moveFirst();
  for (int i = 0; i < kRxRecordColumns; ++i) out.record[static_cast<size_t>(i)] = Stored(header->value(i));
  const Value name = header->value(app::Position(RxField::RxName));  // the select list is [Rx]'s fields in order

  const auto copy = optics::ReadWorkingCopyAfresh(s);
  if (copy->rows.empty()) throw ExportError(QStringLiteral("The surface grid holds no surface to export."));
  for (const optics::WorkingRow& row : copy->rows) {
    // Every row must carry the header's name, letter case ignored; a single mismatch stops the
    // export.
    if (row.RxName.toString().compare(name.toString(), Qt::CaseInsensitive) != 0)
      throw ExportError(QStringLiteral("The surface grid holds the surfaces of '%1', not of '%2'.")
                            .arg(row.RxName.toString(), name.toString()));
    // Each surface takes the header's spelling of the name and lists its 13 values in RxName to
    // YDist order.
    out.surfaces.push_back({name, Stored(row.Surf), Stored(row.Type), Stored(row.Medium), Stored(row.Diameter),
                            Stored(row.R_of_C), Stored(row.Ecc), Stored(row.BVal), Stored(row.CVal),
                            Stored(row.DVal), Stored(row.mAxis), Stored(row.XDist), Stored(row.YDist)});
  }
  return out;
}

LensExportResult WriteRxToLensFile(const QString& path, const ExportedRx& rx) {
  RefuseForeignFormat(path);
  auto target = db::Database::open(path);
  target->distrustSchema();
  // Column names come from the target's own tables by position, so the target's names may differ
  // from the program's.
  const QStringList rxColumns = LensTableColumns(*target, QStringLiteral("Rx"), kRxRecordColumns);
  const QStringList detailColumns = LensTableColumns(*target, QStringLiteral("Rx Detail"), kImportedSurfaceColumns);
  if (target->scalar(QStringLiteral("SELECT count(*) FROM pragma_index_list(?) WHERE name = ?"),
                     {QStringLiteral("Rx"), QStringLiteral("RxName")})
          .number() == 0)
    throw db::DbError(db::kErrError, QStringLiteral("The table [Rx] of '%1' has no index \"RxName\".").arg(path));

  db::Transaction t(*target);
  const std::optional<Value>& named = rx.record[Slot(RxField::RxName)];
  // A record without RxName binds Null; comparing with NULL matches no row, so the clash count is
  // 0.
  const Value name = named ? *named : Value::null();
  const QString& nameColumn = rxColumns[app::Position(RxField::RxName)];
  const Value clashes = target->scalar(
      QStringLiteral("SELECT count(*) FROM [Rx] WHERE %1 = ? COLLATE NOCASE").arg(db::quoteName(nameColumn)), {name});
  // Returning before commit leaves the transaction uncommitted, so nothing is written.
  if (clashes.number() > 0) return LensExportResult::NameExists;
  InsertByPosition(*target, QStringLiteral("Rx"), rxColumns, rx.record);
  for (const auto& surface : rx.surfaces) InsertByPosition(*target, QStringLiteral("Rx Detail"), detailColumns, surface);
  t.commit();
  return LensExportResult::Exported;
}

LensExportResult ExportToNewLensFile(const QString& path, const QString& templateFile, const ExportedRx& rx) {
  QFile source(templateFile);
  if (!source.open(QIODevice::ReadOnly))
    throw RuntimeError(75, QStringLiteral("'%1' cannot be made from the template.").arg(path));
  // The whole template is read into memory and written unchanged as the new file's starting
  // content.
  const QByteArray structure = source.readAll();
  if (source.error() != QFileDevice::NoError)
    throw RuntimeError(75, QStringLiteral("'%1' cannot be made from the template.").arg(path));
  db::ReplacingFile made(path);
  // The message takes its cause from the ReplacingFile at the moment it is thrown.
  auto cannotWrite = [&] { return RuntimeError(75, QStringLiteral("'%1' cannot be written: %2").arg(path, made.cause())); };
  if (!made.open() || !made.write(structure)) throw cannotWrite();
  // SQLite's journal of the scratch file goes with it when the export fails.
  struct Journal {
    QString path;
    ~Journal() { QFile::remove(path); }
  } journal{made.scratchPath() + QStringLiteral("-journal")};
  if (WriteRxToLensFile(made.scratchPath(), rx) == LensExportResult::NameExists) return LensExportResult::NameExists;
  // The new file replaces the path only here; on NameExists or on a throw, commit is never
  // reached.
  if (!made.commit()) throw cannotWrite();
  return LensExportResult::Exported;
}

}  // namespace vm::exchange
