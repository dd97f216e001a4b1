#pragma once
// Whether the working copy holds the stored surfaces of a prescription: then what the drawing
// derives from it (the focal length, surface 1's diameter) describes that prescription's
// stored rows and may be stored in its [Rx] row; otherwise it describes an edit.
#include <QString>

#include "optics/working_copy.h"
#include "platform/db/database.h"

namespace vm::optics {

// True when copy has rxName's [Rx Detail] rows, surface by surface, in every field the traces
// and the drawing read (the type, the medium, the lengths, the coefficients and the tilt).
// Throws db::DbError when the stored rows cannot be read.
bool HoldsStoredRows(db::Database& db, const WorkingCopy& copy, const QString& rxName);

}  // namespace vm::optics
