#pragma once
// A fresh data folder per test, made by the setup step from data/, with VELMORA_DATA_PATH
// pointing at it for the test's lifetime; and an AppState opened on it as the program opens it.
#include <QByteArray>
#include <QString>

#include "app/app_state.h"
#include "support/temp_folder.h"

namespace vm::test {

class DataFolder {
 public:
  // Makes Velmora.tvl, Velmora_data.lgf, Velmora_structure.lxf and Images/ in a new temporary
  // folder and sets VELMORA_DATA_PATH to it (the previous value comes back at destruction).
  DataFolder();
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.file(name); }
  QString programDb() const;  // .../Velmora.tvl
  QString dataFile() const;   // .../Velmora_data.lgf

  // Sets DataPath and DbFile of state, opens ProgramDb and attaches the data file, so that [Rx],
  // [Rx Detail], [Glass Catalog] and [Glass Catalog Query] resolve by their plain names.
  void open(AppState& state) const;

 private:
  TempFolder dir_;
  bool hadPath_ = false;
  QByteArray oldPath_;
};

// The folder of the schema and seed data in the source tree.
QString sourceDataDir();

}  // namespace vm::test
