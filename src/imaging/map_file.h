#pragma once
// Object map files (.dat, "Extended Object Data File"): text, one line per map row from the top,
// each line ended by CR LF; each pixel a 4-character field holding its grey level left-justified
// and padded with blanks ("0   ", "64  ", "255 "). No header.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

#include "imaging/object_map.h"

namespace vm::imaging {

// Largest map file read: kMaxMapSide lines of kMaxMapSide fields are 4 MiB; twice that leaves
// room for blanks a text editor may have added.
inline constexpr qint64 kMaxMapFileBytes = 8 * 1024 * 1024;

// Reads the text of a map file; path only names the file in messages. Field k of a line is its
// characters 4k to 4k + 3. Accepted: CR LF or LF line ends; a blank field reads as 0; a field may
// be a decimal number ("12.6"), rounded to the nearest level, halves to even; blanks at the end
// of a line and empty lines at the end of the file are ignored. The map is as wide as the
// file's widest line: the missing fields of a shorter line, or of an empty line inside the
// file, read as 0. Refused with a message (failure Refused), the place named: no rows; more
// than kMaxMapSide rows, or fields in a line; a field that is no number from 0 to 255.
MapRead ParseMapText(QByteArrayView text, const QString& path);

// Reads and parses the map file at path. A file that cannot be opened or read fails as Unreadable;
// one larger than kMaxMapFileBytes is refused before it is read.
MapRead LoadMapFile(const QString& path);

// The text of the map file holding map.
QByteArray MapText(const ObjectMap& map);

// The outcome of writing a map file.
struct MapWrite {
  enum class Status { Written, Cancelled, Failed };
  Status status = Status::Written;
  QString message;  // Failed: what went wrong, naming the file

  bool written() const { return status == Status::Written; }
};

// Writes map to path. The file is replaced in one step once every row is written and flushed to
// the disk (db::ReplacingFile), so a failed or cancelled save, or a power loss, leaves the file
// that was there as it was, and a save reported written stays written. A failure's message names
// the file and the cause. beforeRow, when given, is called with each row number (from 0) before the row is
// written, for progress and events; when it returns false the save stops as Cancelled.
MapWrite SaveMapFile(const QString& path, const ObjectMap& map, const std::function<bool(int row)>& beforeRow = {});

}  // namespace vm::imaging
