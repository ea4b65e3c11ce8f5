// One game's worth of game ends on a shared table file, for the test that runs several at once.
// Usage: game_ends_helper PATH NAME FIRST_SCORE COUNT
// Once the file PATH.go exists (so that all the games start together), enters COUNT scores from
// FIRST_SCORE on, each named NAME and its number, as fast as it can.
// Or: game_ends_helper --hold PATH MS
// Holds the table's lock as a game in the middle of its save does, says "locked", and lets it go after
// MS milliseconds; with MS of -1 it stops itself (SIGSTOP) while holding it.
// Or: game_ends_helper --exclusive PATH COUNT
// Takes and lets go of the table's lock COUNT times, as fast as it can; inside, a marker file beside
// the table must not exist already (another holder at the same time): exit status 4 when it does.
// Or: game_ends_helper --try PATH
// One try at the table's lock that never waits; says "held", "busy", "stopped" or "impossible".
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QThread>

#include "records/table_lock.h"
#include "records/winners_file.h"

namespace {

int hold(const QString& path, int ms) {
  const zanbo::table_lock lock = zanbo::table_lock::take(path, 0);
  if (!lock.held()) return 1;
  std::puts("locked");
  std::fflush(stdout);
  if (ms < 0) ::raise(SIGSTOP);
  else ::usleep(static_cast<useconds_t>(ms) * 1000);
  return 0;
}

int exclusive(const QString& path, int count) {
  const QByteArray marker = QFile::encodeName(path + QStringLiteral(".inside"));
  for (int i = 0; i < count; ++i) {
    const zanbo::table_lock lock = zanbo::table_lock::take(path);
    if (!lock.held()) return 1;
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 4;
    ::close(fd);
    ::unlink(marker.constData());
  }
  return 0;
}

int try_once(const QString& path) {
  const zanbo::table_lock lock = zanbo::table_lock::take(path, 0);
  using refusal = zanbo::table_lock::refusal;
  const char* said = lock.held() ? "held"
                     : lock.refused() == refusal::busy    ? "busy"
                     : lock.refused() == refusal::stopped ? "stopped"
                                                          : "impossible";
  std::puts(said);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], "--try") == 0) return try_once(QString::fromLocal8Bit(argv[2]));
  if (argc == 4 && std::strcmp(argv[1], "--hold") == 0)
    return hold(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
  if (argc == 4 && std::strcmp(argv[1], "--exclusive") == 0)
    return exclusive(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
  if (argc != 5) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromLocal8Bit(argv[2]);
  const int first = QString::fromLatin1(argv[3]).toInt();
  const int count = QString::fromLatin1(argv[4]).toInt();
  // Counted in time, not in tries: on a loaded machine starting the other games takes a while.
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(path + QStringLiteral(".go"))) {
    if (waited.elapsed() > 30000) return 3;
    QThread::usleep(200);
  }
  zanbo::winners_file file;
  zanbo::winners_table table = file.load(path);
  for (int i = 0; i < count; ++i) {
    if (file.enter(table, static_cast<zanbo::int16>(first + i)) < 0) return 1;
    file.name_entry(table, name + QString::number(i));
  }
  return file.save(table) && !table.winners_dirty ? 0 : 1;
}
