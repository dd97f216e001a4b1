// velmora-setup <data folder> <data source dir>: makes the data folder with its delivered files
// from the schema and seed data under data/. Files already there are kept.
// velmora-setup --master-password <data folder>: sets the installation's master password, read
// as one line from standard input (an empty line removes it). It is stored hashed, in a file
// readable by the user only; it never appears on the command line.
#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTextStream>

#include "app/data_setup.h"
#include "app/master_password.h"

namespace {

QString readSecretLine() {
  const bool tty = isatty(STDIN_FILENO);
  termios saved{};
  if (tty && tcgetattr(STDIN_FILENO, &saved) == 0) {
    termios quiet = saved;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  QTextStream in(stdin);
  const QString line = in.readLine();
  if (tty) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    QTextStream(stderr) << "\n";
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream err(stderr);
  const QStringList args = app.arguments();
  if (args.size() == 3 && args[1] == QLatin1String("--master-password")) {
    if (isatty(STDIN_FILENO)) err << "Master password (empty to remove): " << Qt::flush;
    QString error;
    if (!vm::app::WriteMasterPassword(args[2], readSecretLine(), &error)) {
      err << "velmora-setup: the master password could not be stored: " << error << "\n";
      return 1;
    }
    return 0;
  }
  if (args.size() != 3) {
    err << "usage: velmora-setup <data folder> <data source dir>\n"
        << "       velmora-setup --master-password <data folder>   (password on standard input)\n";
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
