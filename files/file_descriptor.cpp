#include "files/file_descriptor.h"

#include <unistd.h>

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

}  // namespace zanbo
