#include "files/atomic_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/regular_file.h"
#include "files/temporary_file.h"

namespace zanbo {

namespace {

// The new file takes the old one's group where this user may set it (and root its owner too), then
// its mode, which the open's umask may have narrowed.
bool keep_owner_and_mode(int fd, const struct stat& old) {
  const uid_t owner = ::geteuid() == 0 ? old.st_uid : static_cast<uid_t>(-1);
  if (::fchown(fd, owner, old.st_gid) != 0) {
    // Not a group of this user's: the new file keeps this user's own.
  }
  return ::fchmod(fd, old.st_mode & 07777) == 0;
}

void sync_folder(int folder) {
  file_descriptor dir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.is_open()) ::fsync(dir.get());  // the rename itself; a failure here loses nothing written
}

// Every byte on the disk, named, closed: a full disk shows here at the latest.
bool complete(file_descriptor& fd, const folder_entry& target, const QByteArray& bytes, const std::optional<struct stat>& old,
              QByteArray& name) {
  if (old && !keep_owner_and_mode(fd.get(), *old)) return false;
  if (!write_all(fd.get(), bytes.constData(), bytes.size())) return false;
  if (::fsync(fd.get()) != 0) return false;
  if (name.isEmpty() && !name_temporary(fd.get(), target, name)) return false;
  return fd.close();
}

}  // namespace

replace_result replace_file(const folder_entry& target, const QByteArray& bytes, const std::optional<struct stat>& old,
                            void (*before_commit)()) {
  replace_result r;
  QByteArray name;
  file_descriptor fd = make_temporary(target, old ? (old->st_mode & 07777) : 0666, name);
  if (!fd.is_open()) {
    r.no_new_file = errno == EACCES || errno == EPERM;
    return r;
  }
  if (!complete(fd, target, bytes, old, name)) {
    remove_temporary(target, name);
    return r;
  }
  if (before_commit) before_commit();
  if (::renameat(target.folder, name.constData(), target.folder, target.name.constData()) != 0) {
    remove_temporary(target, name);
    return r;
  }
  sync_folder(target.folder);
  r.done = true;
  return r;
}

}  // namespace zanbo
