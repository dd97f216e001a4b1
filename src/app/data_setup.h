#pragma once
// The setup step: turns the schema and seed data under data/ into the files of the data folder.
#include <QString>

#include "platform/runtime_error.h"

namespace vm::app {

// A delivered file that cannot be made: its message names the file (and line) at fault.
class SetupError : public RuntimeError {
 public:
  explicit SetupError(const QString& message) : RuntimeError(0, message) {}
};

// Makes the data folder and, for each of its delivered files that is missing, the file:
// "Velmora_data.lgf" (the prescription tables, the glass catalogue and the library of sample
// designs), "Velmora_structure.lxf" (the empty lens export template), "Velmora.tvl" (the program
// database, linked to the folder's Velmora_data.lgf) and the Images folder with the sample object
// maps found in dataDir/Images. A file that exists is kept as it is, so running setup again never
// overwrites a user's prescriptions. Each file is built under a scratch name and renamed into
// place when complete. Throws SetupError naming the file (and line) at fault.
void CreateDataFolder(const QString& folder, const QString& dataDir);

}  // namespace vm::app
