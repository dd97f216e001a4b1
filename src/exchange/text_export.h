#pragma once
// The prescription text table that File > Export writes for a name ending in .txt: a header line
// naming the columns and the length unit, then one fixed-column line per working-copy surface.
// Nothing reads these files back; they are for people and other programs.
#include <QByteArray>
#include <QString>

#include "optics/working_copy.h"

namespace vm::exchange {

// The header line, without its line end; units is the units box's text ("in" or "mm").
QString TextExportHeader(const QString& units);

// The line of one surface, without its line end. Columns (counted from 1): Surf right-aligned
// in 1-2, Type from 8, Medium cut or filled to 12 from 18, Diameter "0.00" ending at 35, XDist
// "0.000" at 45, R_of_C "0.000" at 56, Ecc "0.00000000" at 68, then BVal, CVal and DVal as
// "0.000000E+00" with a blank in front of a value that is not negative and two blanks after,
// and mAxis "0.00" ending at 122. An empty (Null) value leaves its column blank; a value that
// is no finite number is written "INF" or "-INF". A value too wide for its column in these
// patterns is written in exponent notation that fits the column ("1.000E+308").
QString TextExportLine(const optics::WorkingRow& row);

// The whole file: the header and every row in the order given, each line ended by CR LF, in the
// single-byte code page (Latin-1; a character it lacks is written "?"). Throws RuntimeError when
// there is no row: an empty working copy gives no file.
QByteArray TextExportContent(const QString& units, const optics::WorkingCopy& copy);

// Writes the content to path, replacing a file of that name only once all of it is written and
// flushed to the disk (db::ReplacingFile), so a failure, or a power loss, leaves any earlier file
// as it was. Throws RuntimeError (75) naming the cause when it cannot.
void WriteTextExport(const QString& path, const QByteArray& content);

}  // namespace vm::exchange
