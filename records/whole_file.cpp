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
#include <optional>
#include <random>

#include "files/regular_file.h"

namespace zanbo {

namespace {

// Why a save was abandoned: a sentence of our own, or nothing when errno tells.
struct failure {
  const char* why = nullptr;
};

bool fail(failure& f, const char* why) {
  f.why = why;
  return false;
}

QString folder_of(const QString& path) { return QFileInfo(path).absolutePath(); }

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Where the bytes go: the name itself, or the target of a link that may be followed.
std::optional<QString> target_of(const QString& path, failure& f) {
  struct stat link {};
  if (::lstat(native_path(path).constData(), &link) != 0) {
    if (errno == ENOENT) return path;
    return std::nullopt;
  }
  if (!S_ISLNK(link.st_mode)) return path;
  if (!link_may_be_followed(path)) {
    fail(f, "ссылку в общей папке оставил другой пользователь");
    return std::nullopt;
  }
  char* real = ::realpath(native_path(path).constData(), nullptr);
  struct stat target {};
  const bool found = real != nullptr && ::stat(real, &target) == 0;
  const QString resolved = real != nullptr ? QFile::decodeName(real) : QString();
  std::free(real);
  if (!found || !S_ISREG(target.st_mode) || target.st_uid != ::geteuid()) {
    fail(f, "ссылка ведёт не к обычному файлу этого пользователя");
    return std::nullopt;
  }
  return resolved;
}

// Whether this user may write the file as its mode says. Root may write anything, so for root the
// write bits alone tell whether its owner made it read-only.
bool may_write(const QString& path, const struct stat& st) {
  if (::geteuid() == 0) return (st.st_mode & 0222) != 0;
  return ::faccessat(AT_FDCWD, native_path(path).constData(), W_OK, AT_EACCESS) == 0;
}

bool owned_by_another_in_sticky_folder(const QString& path, const struct stat& st) {
  struct stat folder {};
  if (::geteuid() == 0 || st.st_uid == ::geteuid()) return false;
  return ::stat(native_path(folder_of(path)).constData(), &folder) == 0 && (folder.st_mode & S_ISVTX) != 0 &&
         folder.st_uid != ::geteuid();
}

QString temporary_name(const QString& target) {
  static std::mt19937 rnd{std::random_device{}()};
  return target + QStringLiteral(".%1").arg(rnd() & 0xffffff, 6, 16, QLatin1Char('0'));
}

// An unnamed temporary file is given its name through /proc; without /proc a named one is made.
bool proc_names_files() { return ::access("/proc/self/fd", X_OK) == 0; }

// A new file beside `target` that nobody sees yet: unnamed where the system allows it (so a kill
// leaves nothing behind), else under a fresh name given back in `name`.
file_descriptor make_temporary(const QString& target, mode_t mode, QString& name) {
  if (proc_names_files()) {
    file_descriptor fd(::open(native_path(folder_of(target)).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (fd.is_open() || errno == EACCES || errno == EPERM || errno == EROFS || errno == ENOSPC || errno == EDQUOT)
      return fd;
  }
  file_descriptor fd;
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

void sync_folder(const QString& target) {
  file_descriptor dir(::open(native_path(folder_of(target)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.is_open()) ::fsync(dir.get());  // the rename itself; a failure here loses nothing written
}

// The file rewritten where it stands: the new bytes over its start, and with `drop` cut after them.
// `old` is the file that was judged; another one put under the name meanwhile is left alone.
bool write_in_place(const QString& target, const QByteArray& bytes, old_tail tail, const struct stat& old) {
  struct stat now {};
  file_descriptor fd = open_regular(target, O_WRONLY | O_NOFOLLOW, &now);
  if (!fd.is_open()) return false;
  if (!same_file(now, old)) {
    errno = EAGAIN;
    return false;
  }
  if (!write_all(fd.get(), bytes.constData(), bytes.size(), 0)) return false;
  if (tail == old_tail::drop && ::ftruncate(fd.get(), bytes.size()) != 0) return false;
  if (::fsync(fd.get()) != 0) return false;
  return fd.close();
}

// The new file takes the old one's group where this user may set it (and root its owner too), then
// its mode, which the open's umask may have narrowed.
bool keep_owner_and_mode(int fd, const struct stat& old) {
  const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
  if (::fchown(fd, owner, old.st_gid) != 0) {
    // Not a group of this user's: the new file keeps this user's own.
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

bool replace(const QString& target, const QByteArray& bytes, old_tail tail, const std::optional<struct stat>& old,
             void (*before_commit)()) {
  QString name;
  file_descriptor fd = make_temporary(target, old ? (old->st_mode & 07777) : 0666, name);
  if (!fd.is_open()) {
    if (old && (errno == EACCES || errno == EPERM)) return write_in_place(target, bytes, tail, *old);
    return false;
  }
  const auto give_up = [&name] {
    const int saved = errno;
    if (!name.isEmpty()) ::unlink(native_path(name).constData());
    errno = saved;
    return false;
  };
  if (old && !keep_owner_and_mode(fd.get(), *old)) return give_up();
  if (!write_all(fd.get(), bytes.constData(), bytes.size())) return give_up();
  // Every byte on the disk before the old file goes: a full disk shows here at the latest.
  if (::fsync(fd.get()) != 0) return give_up();
  if (name.isEmpty() && !name_temporary(fd.get(), target, name)) return give_up();
  if (!fd.close()) return give_up();
  if (before_commit) before_commit();
  if (::rename(native_path(name).constData(), native_path(target).constData()) != 0) return give_up();
  sync_folder(target);
  return true;
}

bool write_through(const QString& path, const QByteArray& bytes, old_tail tail, void (*before_commit)(),
                   failure& f) {
  const std::optional<QString> target = target_of(path, f);
  if (!target) return false;
  std::optional<struct stat> old;
  struct stat st {};
  if (::lstat(native_path(*target).constData(), &st) == 0) {
    old = st;
  } else if (errno != ENOENT) {
    return false;
  }
  if (old && !S_ISREG(old->st_mode)) return fail(f, "это не обычный файл");
  if (old && !may_write(*target, *old)) return fail(f, "файл только для чтения");
  // The bytes past the new ones stay where they are, never copied: only the start is written.
  if (old && tail == old_tail::keep && old->st_size > bytes.size()) return write_in_place(*target, bytes, tail, *old);
  // Another player's file in a sticky folder cannot be renamed over, but it may still be written.
  if (old && owned_by_another_in_sticky_folder(*target, *old)) return write_in_place(*target, bytes, tail, *old);
  return replace(*target, bytes, tail, old, before_commit);
}

// Each step of a game end tries again; the same failure of the same file is said only once.
void say_once(const QString& path, const QByteArray& why) {
  static QSet<QString> told;
  const QString key = QFileInfo(path).absoluteFilePath() + u'\n' + QString::fromUtf8(why);
  if (told.contains(key)) return;
  told.insert(key);
  std::fprintf(stderr, "winzanbo: %s не сохранён: %s\n", native_path(path).constData(), why.constData());
}

}  // namespace

bool link_may_be_followed(const QString& path) {
  struct stat link {}, folder {};
  if (::lstat(native_path(path).constData(), &link) != 0 || !S_ISLNK(link.st_mode)) return true;
  if (::stat(native_path(folder_of(path)).constData(), &folder) != 0) return false;
  const bool shared = (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == folder.st_uid;
}

QByteArray error_text(int error) {
  switch (error) {
    case ENOSPC: return "на диске нет места";
    case EDQUOT: return "превышена дисковая квота";
    case EACCES:
    case EPERM: return "нет прав на запись";
    case EROFS: return "файловая система только для чтения";
    case EIO: return "ошибка ввода-вывода";
    case ENOENT:
    case ENOTDIR: return "нет такой папки";
    case EAGAIN: return "файл подменили во время записи";
    default: return "ошибка " + QByteArray::number(error) + " (" + std::strerror(error) + ")";
  }
}

bool write_whole_file(const QString& path, const QByteArray& bytes, old_tail tail, void (*before_commit)()) {
  errno = 0;
  failure f;
  if (write_through(path, bytes, tail, before_commit, f)) return true;
  say_once(path, f.why != nullptr ? QByteArray(f.why) : error_text(errno != 0 ? errno : EIO));
  return false;
}

bool copy_file_start(const QString& from, const QString& to, qint64 max) {
  file_descriptor source = open_regular(from, O_RDONLY);
  if (!source.is_open()) return false;
  const read_result start = read_up_to(source.get(), max);
  if (start.failed) return false;
  QString name;
  file_descriptor fd = make_temporary(to, 0666, name);
  if (!fd.is_open()) return false;
  bool made = write_all(fd.get(), start.bytes.constData(), start.bytes.size()) && ::fsync(fd.get()) == 0 &&
              (!name.isEmpty() || name_temporary(fd.get(), to, name)) && fd.close();
  // link() never replaces: a file that appeared under the name meanwhile stays.
  made = made && ::link(native_path(name).constData(), native_path(to).constData()) == 0;
  if (!name.isEmpty()) ::unlink(native_path(name).constData());
  return made;
}

}  // namespace zanbo
