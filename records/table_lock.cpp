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
#include <vector>

#include "files/path_walk.h"

namespace zanbo {

namespace {

constexpr int open_flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// A file as the kernel's list of locks names it.
struct file_id {
  dev_t dev = 0;
  ino_t ino = 0;
};

file_id id_of(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 ? file_id{st.st_dev, st.st_ino} : file_id{};
}

// What stands under the lock file's name.
struct lock_file {
  file_descriptor fd;     // nothing when the name holds no regular file we may open, or none can be made
  bool made = false;      // this game made it, and removes it again
  bool gone = false;      // its holder removed it between our two looks: to be looked up again
  bool unopenable = false;  // a regular file there that this player may not open (`id` names it)
  file_id id;
};

// The lock file, made when missing, readable by everyone whatever the umask. flock needs no write
// access, so a lock file of another player's is opened for reading.
lock_file open_lock_file(const QByteArray& path) {
  lock_file file;
  file.fd = file_descriptor(::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | open_flags, 0644));
  if (file.fd.is_open()) {
    file.made = true;
    ::fchmod(file.fd.get(), 0644);  // where modes cannot be set, the umask's mode is all there is
    return file;
  }
  if (errno != EEXIST) return file;
  file.fd = file_descriptor(::open(path.constData(), O_RDWR | open_flags));
  if (!file.fd.is_open() && (errno == EACCES || errno == EPERM || errno == EROFS))
    file.fd = file_descriptor(::open(path.constData(), O_RDONLY | open_flags));
  if (!file.fd.is_open()) {
    // Every game lets go by removing the file it made: that is no reason to lock anything else.
    file.gone = errno == ENOENT;
    struct stat st {};
    if ((errno == EACCES || errno == EPERM) && ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode)) {
      file.unopenable = true;
      file.id = {st.st_dev, st.st_ino};
    }
    return file;
  }
  struct stat st {};
  if (::fstat(file.fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) file.fd.reset();
  return file;
}

// Still the file under that name: a holder that made it removes it before letting go.
bool still_named(int fd, const QByteArray& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool lock_now(int fd) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The process that holds a flock on `file`, as the kernel's list of locks says; 0 for none, and
// without /proc nothing can be told.
QByteArray flock_holder(file_id file) {
  if (file.ino == 0) return {};
  const file_descriptor locks = open_regular(QStringLiteral("/proc/locks"), O_RDONLY);
  if (!locks.is_open()) return {};
  const QByteArray name = QByteArray::number(major(file.dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(minor(file.dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(static_cast<qulonglong>(file.ino));
  for (const QByteArray& line : read_up_to(locks.get(), 1 << 20).bytes.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    // "N: FLOCK ADVISORY WRITE PID MAJ:MIN:INODE 0 EOF"; waiters have "->" after the number.
    if (f.size() >= 6 && f[1] == "FLOCK" && f[5] == name) return f[4];
  }
  return {};
}

// Whether the holder of the lock on `file` is stopped (SIGSTOP).
bool holder_stopped(file_id file) {
  const QByteArray pid = flock_holder(file);
  if (pid.isEmpty()) return false;
  const file_descriptor stat = open_regular(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)), O_RDONLY);
  if (!stat.is_open()) return false;
  const QByteArray state = read_up_to(stat.get(), 512).bytes;
  const qsizetype paren = state.lastIndexOf(')');
  return paren >= 0 && paren + 2 < state.size() && state[paren + 2] == 'T';
}

// Whether `count` more descriptors can be opened now (each a copy of `fd`, closed again).
bool room_for(int fd, int count) {
  std::vector<file_descriptor> copies;
  for (int k = 0; k < count; ++k) {
    copies.emplace_back(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    if (!copies.back().is_open()) return false;
  }
  return true;
}

// One look at both objects, never waiting.
struct attempt {
  enum { held, busy, gone, impossible } state = impossible;
  file_descriptor file, folder;
  bool made = false;
  file_id holder_of;  // what the holder of a busy lock keeps
  int error = 0;
};

attempt try_once(const QByteArray& path, const QByteArray& folder) {
  attempt a;
  lock_file f = open_lock_file(path);
  if (f.gone) {
    a.state = attempt::gone;
    return a;
  }
  if (f.fd.is_open() && !lock_now(f.fd.get())) {
    // Somebody opened a file we made before we locked it: it is theirs to remove once they hold it.
    a.state = errno == EWOULDBLOCK ? attempt::busy : attempt::impossible;
    a.holder_of = id_of(f.fd.get());
    if (a.state == attempt::busy) return a;
    // A file system that takes no lock on it: made and not locked, it goes again.
    if (f.made) ::unlink(path.constData());
    f.fd.reset();
    f.made = false;
  }
  if (f.fd.is_open() && !still_named(f.fd.get(), path)) {
    a.state = attempt::gone;
    return a;
  }
  // A lock file this player may not open (made by a game of another player's under umask 077): its
  // holder is waited for as any other.
  if (f.unopenable && !flock_holder(f.id).isEmpty()) {
    a.state = attempt::busy;
    a.holder_of = f.id;
    return a;
  }
  a.file = std::move(f.fd);
  a.made = f.made;
  // Short of descriptors (a low ulimit -n), the lock file alone is held: every game that holds the
  // lock holds that file, and what is left is the step's, for the table.
  if (a.file.is_open() && !room_for(a.file.get(), 1 + table_lock::descriptors_for_the_step)) {
    a.state = attempt::held;
    return a;
  }
  a.folder = file_descriptor(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  a.error = errno;
  if (a.folder.is_open() && !lock_now(a.folder.get())) {
    a.error = errno;
    if (errno == EWOULDBLOCK) {
      a.state = attempt::busy;
      a.holder_of = id_of(a.folder.get());
      // Made and could not be had whole: removed while this game still holds it.
      if (a.made) ::unlink(path.constData());
      ::flock(a.file.get(), LOCK_UN);
      a.file.reset();
      a.folder.reset();
      return a;
    }
    a.folder.reset();  // a folder that takes no lock leaves the lock file alone to be locked
  }
  a.state = a.file.is_open() || a.folder.is_open() ? attempt::held : attempt::impossible;
  return a;
}

// Where the table really stands, every link on the way followed as a save follows them (a table not
// yet made included): games that reach one table through links from different folders meet beside
// it. A name the walk cannot follow keeps its own place; nothing is written through it anyway.
QString table_place(const QString& table_path) {
  const walked_name w = walk_name(table_path);
  return w.folder.is_open() && !w.real_path.isEmpty() ? QFile::decodeName(w.real_path) : table_path;
}

}  // namespace

table_lock table_lock::take(const QString& given_path, int wait_ms) {
  table_lock lock;
  const QString table_path = table_place(given_path);
  const QByteArray path = native_path(table_path + QStringLiteral(".lock"));
  const QByteArray folder = native_path(QFileInfo(table_path).absolutePath());
  QElapsedTimer waited;
  waited.start();
  qint64 looked_at_holder = -1000;
  // A name that vanishes each time it is looked at is someone else's doing: counted as held.
  int looks_again = 0;
  for (;;) {
    attempt a = try_once(path, folder);
    if (a.state == attempt::gone && ++looks_again < 100) continue;
    if (a.state == attempt::held) {
      lock.file_ = std::move(a.file);
      lock.folder_ = std::move(a.folder);
      if (a.made) lock.made_ = table_path + QStringLiteral(".lock");
      return lock;
    }
    if (a.state == attempt::impossible) {
      lock.refused_ = refusal::impossible;
      lock.error_ = a.error;
      return lock;
    }
    lock.refused_ = refusal::busy;
    if (waited.elapsed() >= wait_ms) return lock;
    if (waited.elapsed() - looked_at_holder >= 50) {
      looked_at_holder = waited.elapsed();
      if (holder_stopped(a.holder_of)) {
        lock.refused_ = refusal::stopped;
        return lock;
      }
    }
    ::usleep(5000);
  }
}

table_lock::~table_lock() {
  // Removed while still held, so that no game can lock the old file after a new one was made.
  if (file_.is_open() && !made_.isEmpty()) ::unlink(native_path(made_).constData());
  // Let go before the close, which may report an error and keep nothing from that.
  for (const file_descriptor* fd : {&folder_, &file_}) {
    if (fd->is_open()) ::flock(fd->get(), LOCK_UN);
  }
}

}  // namespace zanbo
