#pragma once
// The program database and the shared database procedures: the data folder, opening the program
// database, attaching the lens & glass data file, RunSQL, DLookup and NzNum.
#include <QString>

#include "app/app_state.h"
#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::app {

// File names in the data folder.
inline const QString kProgramDbName = QStringLiteral("Velmora.tvl");
inline const QString kDataFileName = QStringLiteral("Velmora_data.lgf");
inline const QString kStructureFileName = QStringLiteral("Velmora_structure.lxf");
inline const QString kImagesFolderName = QStringLiteral("Images");

// The schema name under which the lens & glass data file is attached; its tables [Rx],
// [Rx Detail] and [Glass Catalog] resolve by their plain names.
inline const QString kDataFileAlias = QStringLiteral("lgf");

// The data folder, as a full path without a trailing separator: $VELMORA_DATA_PATH when set (a
// relative one taken from the working folder), else
// $XDG_DATA_HOME/Velmora (an absolute one), else <home>/.local/share/Velmora, the home folder
// being $HOME or the user database's (HomeFolder); "" when there is no home folder either.
QString ResolveDataPath();

// The message of a start without a data folder to use.
inline const QString kNoDataFolderMessage = QStringLiteral(
    "Velmora cannot tell where its data folder is: set VELMORA_DATA_PATH to the data folder, or HOME to "
    "your home folder.");

// Sets DataPath (ResolveDataPath) and DbFile (DataPath + "/Velmora.tvl").
void SetDataPaths(AppState& state);

// Opens DbFile as ProgramDb, read-write and held exclusively until it is closed
// (Database::holdExclusively; the attached data file stays shared); an earlier handle is
// released first. With Upgrade::Yes a file made by an earlier version gets the current schema
// (app/program_db_upgrade.h); when that fails, it is used as it is and the failure is recorded
// in skippedSteps. The start's first opening, which only finds whether the file can be used,
// writes nothing (Upgrade::No).
// Throws db::DbError when the file is missing, no database or held by another connection.
enum class Upgrade { No, Yes };
void OpenProgramDb(AppState& state, Upgrade upgrade = Upgrade::Yes);

// Attaches the lens & glass data file at path under kDataFileAlias, in place of any file attached
// before, and makes the updatable query [Glass Catalog Query] over its [Glass Catalog]. The query
// lives in the connection (a stored view cannot refer to an attached file), so it is made again at
// every attach, with the trigger that carries a renamed prescription's surface rows along
// ([Rx Detail] and the working copy). Throws db::DbError when the file is missing, is no database or lacks one of the
// three tables; nothing is left attached then.
void AttachDataFile(db::Database& db, const QString& path);

// The linked data file replaced or deleted under the program since it was attached (another
// program renamed a file over it, or removed it): the file now at its path is attached in its
// place, the list is put back on the current prescription, and the user is told; when that
// file cannot serve, the user is told why. The working copy is not touched, so an edit not
// saved yet can be saved into the file now there. Does nothing inside a transaction, or when
// the file attached is the one at its path. False when the file could not be opened again.
bool ReopenReplacedDataFile(AppState& state);

// Why a file cannot serve as the lens & glass data file, or "" when it can: an undamaged
// database file holding [Rx], [Rx Detail] and [Glass Catalog], which no other program holds.
// The reason ends a sentence ("the file does not exist"). programDb, when given, is the program
// database's connection: a path naming its file is looked at through it, since it holds the file.
QString DataFileProblem(const QString& path, db::Database* programDb = nullptr);

// The open program database; throws db::DbError when none is open.
db::Database& ProgramDb(AppState& state);

// Executes one action statement on ProgramDb with the values bound to its ? markers; returns the
// rows changed. Errors are the caller's: a failing statement throws db::DbError.
// A statement whose rows may violate a key or a check must say so to get its other rows done:
// INSERT OR IGNORE / UPDATE OR IGNORE skip the failing rows silently, as callers that rely on
// row-by-row skipping expect; a plain INSERT or UPDATE fails as a whole and changes nothing.
int RunSQL(AppState& state, const QString& sql, const db::Params& params = {});

// One field of the first row of table that meets criteria (an SQL condition whose data values are
// ? markers bound to params):
// - no criteria: the first row's field, or defaultValue when that is Null; an empty table is an error;
// - with criteria: defaultValue when no row meets them, else the field's value as it is (Null stays Null).
// Any database error shows "Error (n): <text> in DLookup" (information icon) and gives Empty.
Value DLookup(AppState& state, const QString& field, const QString& table, const QString& criteria,
              const Value& defaultValue, const db::Params& params = {});

// 0 for Null, Empty, empty text and anything that is no number; otherwise the number.
double NzNum(const Value& v);

// [Program Defaults].[LinkFilePath] names the linked lens & glass data file. A file inside the data
// folder (the default Velmora_data.lgf above all) is recorded relative to the data folder, so a
// copied or moved data folder links its own copy; a file elsewhere keeps its absolute path.
// The form to store for a file:
QString LinkPathToStore(const QString& dataPath, const QString& file);
// The file a stored LinkFilePath names: a relative one is taken in the data folder.
QString ResolveLinkPath(const QString& dataPath, const QString& stored);

// Two paths naming one file, compared without regard to letter case: the program spells its own
// default data file both "Velmora_data.lgf" and "Velmora_Data.lgf".
bool SamePathNoCase(const QString& a, const QString& b);

}  // namespace vm::app
