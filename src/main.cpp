#include <QApplication>

int main(int argc, char** argv) {
  QApplication qapp(argc, argv);
  qapp.setApplicationName("Velmora");
  return 0;
}
