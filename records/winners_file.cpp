#include "records/winners_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QLockFile>
#include <QSysInfo>
#include <cerrno>

#include "records/regular_file.h"
#include "records/table_file.h"

namespace zanbo {

winners_table winners_file::load(const QString& path) {
  path_ = path;
  read_ = load_winners(path);
  return read_;
}

namespace {

enum class lock_state { held, free_to_write };

// Whether the process `pid` of this machine is stopped or gone, from its line in /proc.
bool stopped_or_gone(qint64 pid) {
  const file_descriptor fd = open_regular(QStringLiteral("/proc/%1/stat").arg(pid), O_RDONLY);
  if (!fd.is_open()) return true;
  const QByteArray line = read_up_to(fd.get(), 512).bytes;
  const qsizetype paren = line.lastIndexOf(')');
  if (paren < 0 || paren + 2 >= line.size()) return false;
  const char state = line[paren + 2];
  return state == 'T' || state == 't' || state == 'Z' || state == 'X';
}

// A lock file that stands there while no game is saving: garbage, a holder that is stopped or gone,
// or one held longer than any save takes. It is read through one descriptor, so that what is judged
// is one file; an empty one is a lock being written right now.
bool nobody_saving(const QString& path) {
  struct stat st {};
  const file_descriptor fd = open_regular(path, O_RDONLY, &st);
  if (!fd.is_open()) return errno == EINVAL;  // gone meanwhile: the next try takes it
  if (st.st_size == 0) return false;
  // As the lock writes itself: its process id, its program, its machine, a line each.
  const QList<QByteArray> lines = read_up_to(fd.get(), 512).bytes.split('\n');
  bool is_number = false;
  const qint64 pid = lines.value(0).toLongLong(&is_number);
  if (!is_number || pid <= 0) return true;
  // A holder on another machine (a shared folder) cannot be seen from here; only its age tells.
  const QString host = QString::fromUtf8(lines.value(2));
  if ((host.isEmpty() || host == QSysInfo::machineHostName()) && stopped_or_gone(pid)) return true;
  const qint64 age_ms =
      QDateTime::currentMSecsSinceEpoch() - (qint64{st.st_mtim.tv_sec} * 1000 + st.st_mtim.tv_nsec / 1000000);
  return age_ms >= winners_file::hung_lock_ms;
}

// Takes the lock when it can be had within a moment, and says whether the table may be written now.
// It is tried every 5 ms (Qt's own waiting sleeps a tenth of a second at a time).
lock_state take_lock(QLockFile& lock, const QString& path, bool last_chance) {
  // Only a lock file that is a regular file, or none, is waited on: a directory, a link or a FIFO
  // under that name is nobody's lock, and reading a FIFO would never return.
  struct stat st {};
  if (::lstat(native_path(path).constData(), &st) == 0 && !S_ISREG(st.st_mode)) return lock_state::free_to_write;
  const int wait_ms = last_chance ? winners_file::exit_lock_wait_ms : winners_file::lock_wait_ms;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (lock.tryLock(0)) return lock_state::free_to_write;
    // No lock file can be made where no table can be written either: the save fails as it would.
    if (lock.error() != QLockFile::LockFailedError || nobody_saving(path)) return lock_state::free_to_write;
    if (waited.elapsed() >= wait_ms) return last_chance ? lock_state::free_to_write : lock_state::held;
    ::usleep(5000);
  }
}

}  // namespace

void winners_file::step(winners_table& table, bool last_chance) {
  const QString lock_path = path_ + QStringLiteral(".lock");
  QLockFile lock(lock_path);
  lock.setStaleLockTime(stale_lock_ms);
  const bool may_write = take_lock(lock, lock_path, last_chance) == lock_state::free_to_write;
  // A file that cannot be read now leaves what was read last, as the table this game knows.
  if (may_write) {
    if (const std::optional<winners_list> now = reread_winners(path_)) read_ = winners_table{*now, false};
  }
  winners_table next = read_;
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool written = changed && may_write && save_winners(path_, next);
  entries_.settle(written || !changed);
  if (written) {
    next.winners_dirty = false;
    read_ = next;
  }
  table = next;
}

int winners_file::enter(winners_table& table, int16 score) {
  entries_.add(score);
  step(table);
  return entries_.newest_place();
}

int winners_file::name_entry(winners_table& table, const QString& name) {
  entries_.name_newest(name);
  step(table);
  return entries_.newest_place();
}

int winners_file::refresh(winners_table& table) {
  step(table);
  return entries_.newest_place();
}

void winners_file::save(winners_table& table) {
  if (table.winners_dirty || entries_.anything_waits()) step(table, true);
}

}  // namespace zanbo
