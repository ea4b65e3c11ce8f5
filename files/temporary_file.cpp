/*
 * Makes temporary files in the target's own folder, so that a later link or rename stays on one
 * filesystem. An empty name after a successful make_temporary means the file has none yet: the
 * caller writes it, then calls name_temporary before linking or renaming.
 */
#include "files/temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace zanbo {

namespace {

QByteArray temporary_name(const QByteArray& target) {
  static std::mt19937 rnd{std::random_device{}()};
  // A draw of 0x2af for "a.tbl" gives "a.tbl.0002af".
  return target + '.' + QByteArray::number(rnd() & 0xffffff, 16).rightJustified(6, '0');
}

// An unnamed temporary file is given its name through /proc; without /proc a named one is made.
bool proc_names_files() { return ::access("/proc/self/fd", X_OK) == 0; }

// Errors after which a named temporary file would fail the same way.
bool folder_refuses_files(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC || error == EDQUOT;
}

}  // namespace

file_descriptor make_temporary(const folder_entry& target, mode_t mode, QByteArray& name) {
  name.clear();
  if (proc_names_files()) {
    file_descriptor fd(::openat(target.folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    // Other errors, such as a filesystem without O_TMPFILE, lead on to a named file.
    if (fd.is_open() || folder_refuses_files(errno)) return fd;
  }
  file_descriptor fd;
  for (int tries = 0; tries < 16; ++tries) {
    name = temporary_name(target.name);
    fd = file_descriptor(
        ::openat(target.folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (fd.is_open() || errno != EEXIST) break;
  }
  if (!fd.is_open()) name.clear();
  return fd;
}

bool name_temporary(int fd, const folder_entry& target, QByteArray& name) {
  const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
  for (int tries = 0; tries < 16; ++tries) {
    name = temporary_name(target.name);
    // The /proc entry is itself a symlink; AT_SYMLINK_FOLLOW links the open file behind it.
    if (::linkat(AT_FDCWD, self.constData(), target.folder, name.constData(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) break;
  }
  name.clear();
  return false;
}

void remove_temporary(const folder_entry& target, const QByteArray& name) {
  if (name.isEmpty()) return;
  // Callers report the errno of the step that failed, so the cleanup must not overwrite it.
  const int saved = errno;
  ::unlinkat(target.folder, name.constData(), 0);
  errno = saved;
}

}  // namespace zanbo
