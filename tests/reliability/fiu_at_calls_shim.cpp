// Preloaded by save_faults.sh beside libfiu's POSIX preload, which fails open() and rename() but not
// the calls relative to a folder that the saves make (openat, renameat, linkat, unlinkat): these fail
// at the same points of libfiu's, so one point stands for both forms of a call.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

// Without it fiu.h turns every point into a constant "no".
#define FIU_ENABLE 1
#include <fiu.h>

namespace {

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// Whether the point fails this call; errno is then what the test asked for.
bool fails(const char* point) {
  if (fiu_fail(point) == 0) return false;
  const auto error = static_cast<int>(reinterpret_cast<intptr_t>(fiu_failinfo()));
  errno = error != 0 ? error : EIO;
  return true;
}

mode_t mode_of(int flags, va_list args) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}


}  // namespace

extern "C" int openat(int folder, const char* name, int flags, ...) {
  va_list args;
  va_start(args, flags);
  const mode_t mode = mode_of(flags, args);
  va_end(args);
  static const auto next = real<int (*)(int, const char*, int, mode_t)>("openat");
  if (fails("posix/io/oc/open")) return -1;
  return next(folder, name, flags, mode);
}

// The same call under its large-file name.
extern "C" int openat64(int folder, const char* name, int flags, ...) __attribute__((alias("openat")));

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  static const auto next = real<int (*)(int, const char*, int, const char*)>("renameat");
  if (fails("posix/io/dir/rename")) return -1;
  return next(from_folder, from, to_folder, to);
}

extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  static const auto next = real<int (*)(int, const char*, int, const char*, int)>("linkat");
  if (fails("posix/io/dir/link")) return -1;
  return next(from_folder, from, to_folder, to, flags);
}

extern "C" int unlinkat(int folder, const char* name, int flags) {
  static const auto next = real<int (*)(int, const char*, int)>("unlinkat");
  if (fails("posix/io/dir/unlink")) return -1;
  return next(folder, name, flags);
}
