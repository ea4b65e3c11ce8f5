// The bare window as a program of its own, started like winzanbo.
#include <QApplication>

#include "bare_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  auto w = zanbo_bench::make_bare_window();
  w->show();
  return QApplication::exec();
}
