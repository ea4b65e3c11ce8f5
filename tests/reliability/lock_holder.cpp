// Takes the winners' table's lock as a game does at the start of its save, says "locked", then stops
// itself (SIGSTOP), as a game stopped in the middle of its save holds the lock.
// Usage: lock_holder TABLEPATH
#include <signal.h>

#include <QCoreApplication>
#include <cstdio>

#include "records/table_lock.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  const zanbo::table_lock lock = zanbo::table_lock::take(QString::fromLocal8Bit(argv[1]), 0);
  if (!lock.held()) return 1;
  std::puts("locked");
  std::fflush(stdout);
  ::raise(SIGSTOP);
  return 0;
}
