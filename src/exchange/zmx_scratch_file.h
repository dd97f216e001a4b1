#pragma once
// The database side of the .zmx conversion: the glass catalogue read for the reader, the
// converted prescription written into the scratch lens export file, and the check of the
// media written there against the catalogue.
#include <QString>
#include <QStringList>

#include "exchange/zmx_find_media.h"
#include "exchange/zmx_prescription.h"
#include "platform/db/database.h"

namespace vm::exchange {

// Every [Glass Catalog] row of db: Medium, Vd and the fifteen line columns. Throws db::DbError.
GlassCatalogue ReadGlassCatalogue(db::Database& db);

// Writes the [Rx] row and the [Rx Detail] rows of an imported file into the lens export file
// at path, in one transaction: all of it or, on an error, nothing. Throws db::DbError.
void WriteZmxPrescription(const QString& path, const ZmxImport& import);

// The object media and the media of the [Rx Detail] rows of the lens export file at path that are neither one of
// the keywords AIR, MIRROR and TIR nor a glass of the catalogue in catalogueDb (names compared
// without regard to letter case), each once, in the order met. Throws db::DbError.
QStringList MediaMissingFromCatalogue(const QString& path, db::Database& catalogueDb);

// The wavelength code of a design wavelength: nm x 10 to the nearest integer (halves to the
// even one), kept within the 16-bit results that mean a converted file (3 to 32767).
int16_t ZmxWavelengthCode(double designNm);

}  // namespace vm::exchange
