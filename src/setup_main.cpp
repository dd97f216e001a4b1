// velmora-setup <data folder> <data source dir>: makes the data folder with its delivered files
// from the schema and seed data under data/. Files already there are kept.
#include <QCoreApplication>
#include <QTextStream>

#include "app/data_setup.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() != 3) {
    err << "usage: velmora-setup <data folder> <data source dir>\n";
    return 2;
  }
  try {
    vm::app::CreateDataFolder(args[1], args[2]);
  } catch (const vm::app::SetupError& e) {
    err << "velmora-setup: " << e.message() << "\n";
    return 1;
  }
  return 0;
}
