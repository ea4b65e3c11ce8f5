#include "records/table_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <cerrno>

namespace zanbo {

namespace {

constexpr int open_flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// What stands under the lock file's name.
struct lock_file {
  file_descriptor fd;   // nothing when the name holds no regular file, or no file can be made there
  bool made = false;    // this game made it, and removes it again
  bool gone = false;    // its holder removed it between our two looks: to be looked up again
};

// The lock file, made when missing. flock needs no write access, so a lock file of another player's
// is opened for reading.
lock_file open_lock_file(const QByteArray& path) {
  lock_file file;
  file.fd = file_descriptor(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | open_flags, 0644));
  if (file.fd.is_open()) {
    file.made = true;
    return file;
  }
  if (errno != EEXIST) return file;
  file.fd = file_descriptor(::open(path.constData(), O_RDWR | open_flags));
  if (!file.fd.is_open() && (errno == EACCES || errno == EPERM || errno == EROFS))
    file.fd = file_descriptor(::open(path.constData(), O_RDONLY | open_flags));
  // Every game lets go by removing the file it made: that is no reason to lock anything else.
  if (!file.fd.is_open() && errno == ENOENT) {
    file.gone = true;
    return file;
  }
  struct stat st {};
  if (file.fd.is_open() && (::fstat(file.fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) file.fd.reset();
  return file;
}

// Still the file under that name: a holder that made it removes it before letting go.
bool still_named(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Whether the process holding the lock on `fd`'s file is stopped (SIGSTOP), as the kernel's list of
// locks and the holder's state say. Without /proc nothing can be told: the holder counts as live.
bool holder_stopped(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  const file_descriptor locks = open_regular(QStringLiteral("/proc/locks"), O_RDONLY);
  if (!locks.is_open()) return false;
  const QByteArray file = QByteArray::number(major(st.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(minor(st.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(static_cast<qulonglong>(st.st_ino));
  for (const QByteArray& line : read_up_to(locks.get(), 1 << 20).bytes.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    // "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE 0 EOF"; waiters have "->" after the number.
    if (f.size() < 6 || f[1] != "FLOCK" || f[5] != file) continue;
    const file_descriptor stat =
        open_regular(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(f[4])), O_RDONLY);
    if (!stat.is_open()) return false;
    const QByteArray state = read_up_to(stat.get(), 512).bytes;
    const qsizetype paren = state.lastIndexOf(')');
    return paren >= 0 && paren + 2 < state.size() && state[paren + 2] == 'T';
  }
  return false;
}

}  // namespace

table_lock table_lock::take(const QString& table_path, int wait_ms) {
  table_lock lock;
  const QByteArray path = native_path(table_path + QStringLiteral(".lock"));
  const QByteArray folder = native_path(QFileInfo(table_path).absolutePath());
  QElapsedTimer waited;
  waited.start();
  qint64 looked_at_holder = -1000;
  for (;;) {
    lock_file file = open_lock_file(path);
    if (file.gone) {
      if (waited.elapsed() >= wait_ms) return lock;
      continue;
    }
    file_descriptor fd = std::move(file.fd);
    const bool on_file = fd.is_open();
    if (!on_file) fd = file_descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.is_open()) return lock;
    for (;;) {
      if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) break;
      if (errno == EINTR) continue;
      // A lock file left made but not locked is someone else's to remove once they hold it.
      if (errno != EWOULDBLOCK || waited.elapsed() >= wait_ms) return lock;
      if (waited.elapsed() - looked_at_holder >= 50) {
        looked_at_holder = waited.elapsed();
        if (holder_stopped(fd.get())) return lock;
      }
      ::usleep(5000);
    }
    if (on_file && !still_named(fd.get(), path)) continue;
    lock.fd_ = std::move(fd);
    if (file.made) lock.made_ = table_path + QStringLiteral(".lock");
    return lock;
  }
}

table_lock::~table_lock() {
  // Removed while still held, so that no game can lock the old file after a new one was made.
  if (fd_.is_open() && !made_.isEmpty()) ::unlink(native_path(made_).constData());
}

}  // namespace zanbo
