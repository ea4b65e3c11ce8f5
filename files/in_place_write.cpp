/*
 * Overwrites an existing file from offset 0, once fstat has shown that the descriptor still holds
 * the file judged earlier.
 */
#include "files/in_place_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_descriptor.h"
#include "files/regular_file.h"

namespace zanbo {

bool write_in_place(const folder_entry& target, const QByteArray& bytes, old_tail tail, const struct stat& old) {
  // There is no O_TRUNC, since the identity check must come before any change.
  file_descriptor fd(
      ::openat(target.folder, target.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd.is_open()) return false;
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return false;
  if (now.st_dev != old.st_dev || now.st_ino != old.st_ino || !S_ISREG(now.st_mode)) {
    errno = EAGAIN;
    return false;
  }
  if (!write_all(fd.get(), bytes.constData(), bytes.size(), 0)) return false;
  // With 100 old bytes and 60 new, drop leaves 60 and keep leaves 100.
  if (tail == old_tail::drop && ::ftruncate(fd.get(), bytes.size()) != 0) return false;
  if (::fsync(fd.get()) != 0) return false;
  return fd.close();
}

}  // namespace zanbo
