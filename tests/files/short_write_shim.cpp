// Preloaded by with_shim.sh: every write() and pwrite() to a regular file writes at most three bytes,
// as a write interrupted by a signal or cut short by a nearly full disk may. A file written whole
// must still come out whole, every byte in its place.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

namespace {

constexpr size_t most = 3;
std::atomic<int> cut{0};

size_t capped(int fd, size_t count) {
  struct stat st {};
  if (count <= most || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return count;
  ++cut;
  return most;
}

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// How many writes were cut short; the test looks it up to know it runs preloaded.
extern "C" int zanbo_short_writes_made() { return cut.load(); }

extern "C" ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t)>("write");
  return next(fd, bytes, capped(fd, count));
}

extern "C" ssize_t pwrite(int fd, const void* bytes, size_t count, off_t offset) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
  return next(fd, bytes, capped(fd, count), offset);
}

extern "C" ssize_t pwrite64(int fd, const void* bytes, size_t count, off_t offset) {
  static const auto next = real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
  return next(fd, bytes, capped(fd, count), offset);
}
