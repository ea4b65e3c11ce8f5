// Preloaded by read_errors.sh: read() of the game's two files fails with EIO from a byte on, as a
// failing disk does. ZANBO_EIO_TABLE_FROM and ZANBO_EIO_SETTINGS_FROM give that byte for
// winzanbo.tbl and winzanbo.ini; unset, their reads work. The test changes them as it goes.
#include <dlfcn.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* limit_for(int fd) {
  char link[64], target[4096];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  if (n <= 0) return nullptr;
  target[n] = '\0';
  const char* base = std::strrchr(target, '/');
  base = base ? base + 1 : target;
  if (std::strcmp(base, "winzanbo.tbl") == 0) return std::getenv("ZANBO_EIO_TABLE_FROM");
  if (std::strcmp(base, "winzanbo.ini") == 0) return std::getenv("ZANBO_EIO_SETTINGS_FROM");
  return nullptr;
}

}  // namespace

extern "C" ssize_t read(int fd, void* buf, size_t count) {
  using read_fn = ssize_t (*)(int, void*, size_t);
  static const auto real_read = reinterpret_cast<read_fn>(dlsym(RTLD_NEXT, "read"));
  const char* from = limit_for(fd);
  if (from != nullptr) {
    const off_t at = lseek(fd, 0, SEEK_CUR);
    const off_t failing = std::atoll(from);
    if (at >= 0 && at + static_cast<off_t>(count) > failing) {
      // Whatever lies before the failing byte is read; the read that reaches it fails.
      if (at >= failing) {
        errno = EIO;
        return -1;
      }
      count = static_cast<size_t>(failing - at);
    }
  }
  return real_read(fd, buf, count);
}
