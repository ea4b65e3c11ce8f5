// Preloaded by with_shim.sh: the first time a lock file is found already there (an exclusive create
// of a name ending in ".lock" fails with EEXIST), it is removed at once, as its holder removes it on
// letting go just between a game's two looks at the name.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

namespace {

int vanished = 0;

bool names_a_lock_file(const char* path) {
  const std::size_t n = std::strlen(path);
  return n > 5 && std::strcmp(path + n - 5, ".lock") == 0;
}

template <typename open_fn>
int open_through(const char* symbol, const char* path, int flags, mode_t mode) {
  static const auto real = reinterpret_cast<open_fn>(dlsym(RTLD_NEXT, symbol));
  const int fd = real(path, flags, mode);
  if (fd < 0 && errno == EEXIST && vanished == 0 && (flags & O_CREAT) && (flags & O_EXCL) && names_a_lock_file(path)) {
    ++vanished;
    ::unlink(path);
    errno = EEXIST;
  }
  return fd;
}

mode_t mode_of(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

// How many lock files were made to vanish; the test looks it up to know it runs preloaded.
extern "C" int zanbo_lock_files_vanished() { return vanished; }

extern "C" int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_through<int (*)(const char*, int, mode_t)>("open", path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  return open_through<int (*)(const char*, int, mode_t)>("open64", path, flags, mode);
}
