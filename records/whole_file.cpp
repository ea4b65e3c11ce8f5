#include "records/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "records/regular_file.h"

namespace zanbo {

namespace {

constexpr qint64 piece_bytes = 1 << 20;

// Where the bytes go: the target of a link, so the link stays; the name itself when nothing is there.
QString resolved_target(const QString& path) {
  char* real = ::realpath(native_path(path).constData(), nullptr);
  if (real == nullptr) return path;
  const QString target = QFile::decodeName(real);
  std::free(real);
  return target;
}

QString temporary_name(const QString& target) {
  static std::mt19937 rnd{std::random_device{}()};
  return target + QStringLiteral(".%1").arg(rnd() & 0xffffff, 6, 16, QLatin1Char('0'));
}

// A new file beside `target` that nobody sees yet: unnamed where the system allows it (so a kill
// leaves nothing behind), else under a fresh name given back in `name`.
file_descriptor make_temporary(const QString& target, mode_t mode, QString& name) {
  const QByteArray folder = native_path(QFileInfo(target).absolutePath());
  file_descriptor fd(::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (fd.is_open() || errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT)
    return fd;
  for (int tries = 0; tries < 16; ++tries) {
    name = temporary_name(target);
    fd = file_descriptor(::open(native_path(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.is_open() || errno != EEXIST) break;
  }
  if (!fd.is_open()) name.clear();
  return fd;
}

// Gives an unnamed temporary file a name beside `target`.
bool name_temporary(int fd, const QString& target, QString& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int tries = 0; tries < 16; ++tries) {
    name = temporary_name(target);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, native_path(name).constData(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

bool copy_rest(int from, int to) {
  for (;;) {
    const read_result piece = read_up_to(from, piece_bytes);
    if (piece.failed) return false;
    if (piece.bytes.isEmpty()) return true;
    if (!write_all(to, piece.bytes.constData(), piece.bytes.size())) return false;
  }
}

void sync_folder(const QString& target) {
  file_descriptor dir(::open(native_path(QFileInfo(target).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.is_open()) ::fsync(dir.get());  // the rename itself; a failure here loses nothing written
}

// The file rewritten where it stands, for a folder that takes no new file.
bool write_in_place(const QString& target, const QByteArray& bytes, old_tail tail) {
  file_descriptor fd = open_regular(target, O_WRONLY);
  if (!fd.is_open()) return false;
  if (!write_all(fd.get(), bytes.constData(), bytes.size(), 0)) return false;
  if (tail == old_tail::drop && ::ftruncate(fd.get(), bytes.size()) != 0) return false;
  if (::fsync(fd.get()) != 0) return false;
  return fd.close();
}

bool write_through(const QString& path, const QByteArray& bytes, old_tail tail, void (*before_commit)()) {
  const QString target = resolved_target(path);
  struct stat old {};
  const bool exists = ::stat(native_path(target).constData(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = EINVAL;
    return false;
  }
  // A file whose tail is kept must be one we can read: its bytes are not ours to lose.
  file_descriptor rest;
  if (exists && tail == old_tail::keep) {
    rest = open_regular(target, O_RDONLY);
    if (!rest.is_open() || ::lseek(rest.get(), bytes.size(), SEEK_SET) < 0) return false;
  }

  QString name;
  file_descriptor fd = make_temporary(target, exists ? (old.st_mode & 07777) : 0666, name);
  if (!fd.is_open()) {
    if (exists && (errno == EACCES || errno == EPERM)) return write_in_place(target, bytes, tail);
    return false;
  }
  const auto give_up = [&name] {
    const int saved = errno;
    if (!name.isEmpty()) ::unlink(native_path(name).constData());
    errno = saved;
    return false;
  };
  // The mode asked for at the open passed through the umask; an existing file keeps its own.
  if (exists && ::fchmod(fd.get(), old.st_mode & 07777) != 0) return give_up();
  if (!write_all(fd.get(), bytes.constData(), bytes.size())) return give_up();
  if (rest.is_open() && !copy_rest(rest.get(), fd.get())) return give_up();
  // Every byte on the disk before the old file goes: a full disk shows here at the latest.
  if (::fsync(fd.get()) != 0) return give_up();
  if (name.isEmpty() && !name_temporary(fd.get(), target, name)) return give_up();
  if (!fd.close()) return give_up();
  if (before_commit) before_commit();
  if (::rename(native_path(name).constData(), native_path(target).constData()) != 0) return give_up();
  sync_folder(target);
  return true;
}

void say_once(const QString& path, int error) {
  static QSet<QString> told;
  if (told.contains(path)) return;
  told.insert(path);
  // EINVAL stands here for a name that is no regular file.
  std::fprintf(stderr, "winzanbo: %s could not be saved: %s\n", native_path(path).constData(),
               error == EINVAL ? "not a regular file" : std::strerror(error));
}

}  // namespace

bool write_whole_file(const QString& path, const QByteArray& bytes, old_tail tail, void (*before_commit)()) {
  errno = 0;
  if (write_through(path, bytes, tail, before_commit)) return true;
  say_once(path, errno != 0 ? errno : EIO);
  return false;
}

}  // namespace zanbo
