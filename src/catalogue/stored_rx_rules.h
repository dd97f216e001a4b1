#pragma once
// The rules a prescription stored in the linked lens & glass data file keeps, checked before its
// rows are read into the working copy (by the list, File > Link, Edit > Undo, Edit > Insert > Rx
// and every other command that loads stored rows): its units are "in" or "mm"; it has 1 to 99
// surfaces, numbered 1, 2, 3, ... each once, none left out; each surface's type is one the
// program knows. Another program may have written anything into the file: a prescription that
// breaks a rule is not loaded, and nothing of it is changed.
#include <QString>
#include <vector>

#include "platform/db/database.h"
#include "platform/value.h"

namespace vm::catalogue {

// A surface row as the file stores it: its number and its type.
struct StoredSurface {
  Value surf;
  Value type;
};

// The rule a prescription with these units, this number of surface rows and these rows (all of
// them, in ascending Surf order, when there are not more than 99) breaks, as the end of the
// sentence "'name' cannot be loaded: ..."; empty when it breaks none.
QString StoredRxRuleBroken(const Value& units, int surfaceCount, const std::vector<StoredSurface>& rows);

// The same for the prescription rxName as the linked file stores it now. Throws db::DbError.
QString StoredRxRuleBroken(db::Database& db, const QString& rxName);

// The message of a prescription that cannot be loaded: its name and the rule it breaks.
QString NotLoadableMessage(const QString& rxName, const QString& rule);

// Whether a stored design wavelength can be used: a number from 200 to 2000 nm (every listed line
// lies there). One that cannot is shown as the 587.6 nm line, and kept in the file.
bool StoredDesignNmUsable(const Value& designNm);

// The rule of the surface numbers, as the import and the load say it.
extern const QString kMsgSurfaceNumbers;

}  // namespace vm::catalogue
