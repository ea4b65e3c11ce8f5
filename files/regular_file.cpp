/*
 * Opens regular files by a walked path and moves bytes through the descriptors. open_regular walks
 * the name, opens it relative to the folder reached, and walks again if the name changed in
 * between. The read and write loops carry on after short transfers and EINTR, so callers see only
 * full results, end of file or errors.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

#include "files/path_walk.h"

namespace zanbo {

namespace {

constexpr int open_flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

// The open of the name the walk ended at: made only where nothing stands yet (O_EXCL), never through
// a link that appeared there since.
file_descriptor open_walked(const walked_name& w, int flags) {
  if (w.found && !S_ISREG(w.found->st_mode)) {
    errno = EINVAL;
    return {};
  }
  if (!w.found && (flags & O_CREAT) == 0) {
    errno = ENOENT;
    return {};
  }
  // O_EXCL turns a name that appeared since the walk into EEXIST, which open_regular answers with
  // a new walk.
  flags = w.found ? flags & ~O_CREAT : flags | O_EXCL;
  return file_descriptor(::openat(w.folder.get(), w.name.constData(), flags | open_flags, 0666));
}

// A name made, removed or turned into a link between the walk and the open.
bool changed_meanwhile(const walked_name& w, int error) {
  // ELOOP here comes from O_NOFOLLOW meeting a link where the walk saw a file.
  return (error == EEXIST && !w.found) || (w.found && (error == ENOENT || error == ELOOP));
}

}  // namespace

QByteArray native_path(const QString& path) { return QFile::encodeName(path); }

file_descriptor open_regular(const QString& path, int flags, struct stat* info) {
  file_descriptor fd;
  for (int tries = 0; tries < 8 && !fd.is_open(); ++tries) {
    const walked_name w = walk_name(path);
    if (!w.folder.is_open()) return fd;
    fd = open_walked(w, flags);
    if (!fd.is_open() && !changed_meanwhile(w, errno)) return fd;
  }
  if (!fd.is_open()) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {};
  // The walk judged the name, not this descriptor, so the kind is checked again.
  if (!S_ISREG(st.st_mode)) {
    fd.reset();
    errno = EINVAL;
    return fd;
  }
  if (info) *info = st;
  return fd;
}

read_result read_up_to(int fd, qint64 max) {
  read_result r;
  // The whole of `max` is allocated before reading, so it bounds memory as well as bytes.
  r.bytes.resize(max);
  qint64 got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd, r.bytes.data() + got, static_cast<size_t>(max - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) r.failed = true;
    if (n <= 0) break;
    got += n;
  }
  r.bytes.truncate(got);
  return r;
}

bool write_all(int fd, const char* bytes, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const auto left = static_cast<size_t>(size - done);
    const ssize_t n = offset >= 0 ? ::pwrite(fd, bytes + done, left, offset + done) : ::write(fd, bytes + done, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of nothing would repeat this loop forever, so it ends as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace zanbo
