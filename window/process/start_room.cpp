#include "window/process/start_room.h"

#include <dirent.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>

#include <QByteArray>
#include <QDBusConnection>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace zanbo {

namespace {

// The number after `key` in the kernel's status of this process; -1 where it does not say.
long long status_number(const char* key) {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return -1;
  const std::size_t length = std::strlen(key);
  char line[256];
  long long value = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, key, length) != 0) continue;
    // strtoll rather than sscanf: the C library's scanf code would be paged in for this alone.
    char* end = nullptr;
    const long long number = std::strtoll(line + length, &end, 10);
    if (end != line + length) {
      value = number;
      break;
    }
  }
  std::fclose(status);
  return value;
}

// Whether a thread of this process bears `name` (as Qt names its threads); true where the kernel
// does not say.
bool thread_running(const char* name) {
  DIR* tasks = ::opendir("/proc/self/task");
  if (tasks == nullptr) return true;
  bool found = false;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    const std::string comm = std::string("/proc/self/task/") + task->d_name + "/comm";
    if (std::FILE* f = std::fopen(comm.c_str(), "re")) {
      char line[32] = {};
      found = std::fgets(line, sizeof line, f) != nullptr && std::strcspn(line, "\n") == std::strlen(name) &&
              std::strncmp(line, name, std::strlen(name)) == 0;
      std::fclose(f);
    }
    if (found) break;
  }
  ::closedir(tasks);
  return found;
}

}  // namespace

bool made_a_thread(const std::function<void()>& make) {
  const int before = running_threads();
  make();
  const int after = running_threads();
  return before < 0 || after < 0 || after > before;
}

int running_threads() { return static_cast<int>(status_number("Threads:")); }

std::size_t mapped_bytes() {
  const long long kib = status_number("VmSize:");
  return kib < 0 ? 0 : static_cast<std::size_t>(kib) << 10;
}

void apply_start_plan(const start_plan& plan) {
  // Qt's X11 back end shares no memory with the X server: for a window this small it saves nothing,
  // and each paint through shared memory waits for the server, a wake-up of its own at every blink
  // step; with no descriptor free, the reply that passes one never arrives and the window freezes.
  if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM")) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
  if (plan.one_heap) ::mallopt(M_ARENA_MAX, 1);
  if (plan.thread_stack == 0) return;
  pthread_attr_t attributes;
  if (::pthread_getattr_default_np(&attributes) != 0) return;
  if (::pthread_attr_setstacksize(&attributes, plan.thread_stack) == 0) ::pthread_setattr_default_np(&attributes);
  ::pthread_attr_destroy(&attributes);
}

bool keep_a_painting_thread() {
  QThreadPool* pool = QThreadPool::globalInstance();
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(1);
  return made_a_thread([pool] { pool->start([] {}); });
}

bool start_bus_thread() {
  // Naming a connection is enough to bring Qt's D-Bus thread up; nothing is sent anywhere.
  if (made_a_thread([] { QDBusConnection unused(QStringLiteral("winzanbo")); })) return true;
  // Up already (a platform theme that asks the desktop's settings over D-Bus): a thread names
  // itself once it runs, so a moment is allowed for that.
  for (int tries = 0; tries < 20; ++tries) {
    if (thread_running("QDBusConnection")) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool address_space_left(std::size_t bytes) {
  void* room = ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  ::munmap(room, bytes);
  return true;
}

}  // namespace zanbo
