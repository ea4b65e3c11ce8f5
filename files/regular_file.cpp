/*
 * Wraps the POSIX file calls so that a descriptor has one owner and a failure reaches the caller
 * through the return value, with errno as the reason. The read and write loops carry on after
 * short transfers and interrupted calls.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace zanbo {

file_descriptor& file_descriptor::operator=(file_descriptor&& other) noexcept {
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int file_descriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void file_descriptor::reset() {
  if (fd_ >= 0) {
    // When fstat fails in open_regular, the descriptor is closed on the way out; saving errno lets
    // fstat's reason survive that close.
    const int saved = errno;
    ::close(fd_);
    errno = saved;
  }
  fd_ = -1;
}

bool file_descriptor::close() {
  if (fd_ < 0) return true;
  // Linux releases the descriptor even when close fails, EINTR included: never close it twice.
  return ::close(release()) == 0;
}

QByteArray native_path(const QString& path) { return QFile::encodeName(path); }

file_descriptor open_regular(const QString& path, int flags, struct stat* info) {
  file_descriptor fd(::open(native_path(path).constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd.is_open()) return fd;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return {};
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
  r.bytes.resize(max);
  qint64 got = 0;
  while (got < max) {
    const ssize_t n = ::read(fd, r.bytes.data() + got, static_cast<size_t>(max - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) r.failed = true;
    if (n <= 0) break;
    got += n;
  }
  // Cuts the buffer, sized for max at the start, to what was really read.
  r.bytes.truncate(got);
  return r;
}

bool write_all(int fd, const char* bytes, qint64 size, qint64 offset) {
  qint64 done = 0;
  while (done < size) {
    const auto left = static_cast<size_t>(size - done);
    // If 100 of 330 bytes go out at offset 0, the next round writes 230 at offset 100.
    const ssize_t n = offset >= 0 ? ::pwrite(fd, bytes + done, left, offset + done) : ::write(fd, bytes + done, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // No progress and no error would loop forever, so it counts as a full disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    done += n;
  }
  return true;
}

}  // namespace zanbo
