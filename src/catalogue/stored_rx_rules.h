#pragma once
// The rules a prescription stored in the linked lens & glass data file keeps, checked before its
// rows are read into the working copy (by the list, File > Link, Edit > Undo, Edit > Insert > Rx
// and every other command that loads stored rows): its units are "in" or "mm"; it has 1 to 99
// surfaces, numbered 1, 2, 3, ... each once, none left out; each surface's type is one the
// program knows; every number field of its record and its surfaces holds a number the program
// can store (platform/stored_number.h: no Infinity, no denormal) or nothing.
// Another program may have written anything into the file (SQLite keeps a text in a REAL column
// of a table without the delivered file's checks): a prescription that breaks a rule is not
// loaded, and nothing of it is changed.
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

// A value stored in a number field, with what the message calls its place: "surface 4, " (or
// nothing for a field of the record) and the field's name.
struct StoredNumber {
  QString where;
  QString field;
  Value value;
};

// The first of these values that is no number: a text (an empty one too, or one that reads as a
// number) or a blob, or a number that cannot be stored; as the end of the sentence "'name' cannot
// be loaded: ...". Empty when each is a storable number or Null.
QString NumberFieldRuleBroken(const std::vector<StoredNumber>& values);

// The same for the prescription rxName as the linked file stores it now (every rule above).
// Throws db::DbError.
QString StoredRxRuleBroken(db::Database& db, const QString& rxName);

// The message of a prescription that cannot be loaded: its name and the rule it breaks.
QString NotLoadableMessage(const QString& rxName, const QString& rule);

// Whether a stored design wavelength can be used: a number from 200 to 2000 nm (every listed line
// lies there). One that cannot is shown as the 587.6 nm line, and kept in the file.
bool StoredDesignNmUsable(const Value& designNm);

// The rule of the surface numbers, as the import and the load say it.
extern const QString kMsgSurfaceNumbers;

// A value as the messages of the import and the load name it: text in quotes (cut when long),
// a number in the program's form, Null and Empty as "(empty)".
QString ShownValue(const Value& v);

// "<where><field> <value> is refused. <reason>": a stored value the import or the load refuses.
QString ValueRefused(const QString& where, const QString& field, const Value& v, const QString& reason);

// The reason a number field refuses a value that is no number.
QString TakesANumber(const QString& field);

}  // namespace vm::catalogue
