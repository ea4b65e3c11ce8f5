// Takes the winners' table's lock as a game does at the start of its save, says "locked", then stops
// itself (SIGSTOP), as a game stopped in the middle of its save holds the lock.
// Usage: lock_holder LOCKPATH
#include <signal.h>

#include <QCoreApplication>
#include <QLockFile>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) return 2;
  QLockFile lock(QString::fromLocal8Bit(argv[1]));
  if (!lock.tryLock(0)) return 1;
  std::puts("locked");
  std::fflush(stdout);
  ::raise(SIGSTOP);
  return 0;
}
