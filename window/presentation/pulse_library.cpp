/*
 * Resolves library calls by name into a table of typed pointers; found turns true only if both
 * libraries open and no symbol is missing.
 */
#include "window/presentation/pulse_library.h"

#include <dlfcn.h>

namespace zanbo {

const pulse_library& pulse() {
  static const pulse_library lib = [] {
    pulse_library l;
    void* core = dlopen("libpulse.so.0", RTLD_NOW | RTLD_LOCAL);
    void* glib = core ? dlopen("libpulse-mainloop-glib.so.0", RTLD_NOW | RTLD_LOCAL) : nullptr;
    // The second library is tried only after the first opens, so this one test covers both
    // failures.
    if (!glib) return l;
    bool all = true;
    auto find = [&all](void* from, const char* name) {
      void* f = dlsym(from, name);
      all = all && f;
      return f;
    };
#define ZANBO_FIND(f) l.f = reinterpret_cast<decltype(&::f)>(find(core, #f));
    ZANBO_PULSE_CALLS(ZANBO_FIND)
#undef ZANBO_FIND
#define ZANBO_FIND(f) l.f = reinterpret_cast<decltype(&::f)>(find(glib, #f));
    ZANBO_PULSE_GLIB_CALLS(ZANBO_FIND)
#undef ZANBO_FIND
    l.found = all;
    return l;
  }();
  return lib;
}

}  // namespace zanbo
