#include "window/process/bus_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "texts/start_texts.h"
#include "window/process/bus_probe.h"

namespace zanbo {

namespace {

// An address of no transport at all: libdbus refuses it at once, and starts no bus instead.
constexpr const char* no_bus = "disabled:";

// A path as an address value: bytes outside D-Bus's plain set %-escaped.
std::string address_value(const std::string& path) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string v;
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                       c == '-' || c == '_' || c == '/' || c == '.' || c == '\\' || c == '*';
    if (plain) {
      v += c;
    } else {
      v += '%';
      v += hex[b >> 4];
      v += hex[b & 0xf];
    }
  }
  return v;
}

// Where libdbus will look for the session bus: the variable, else the user's bus in the runtime
// folder. Empty when it would start one of its own (autolaunch), which is left to it.
std::string session_bus_address() {
  if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a != nullptr && *a != '\0') return a;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  const std::string path = std::string(runtime) + "/bus";
  struct stat s {};
  if (::stat(path.c_str(), &s) != 0 || !S_ISSOCK(s.st_mode) || s.st_uid != ::getuid()) return {};
  return "unix:path=" + address_value(path);
}

void say_accessibility_is_off() {
  std::fputs(texts::bus_silent, stderr);
  std::fflush(stderr);
}

}  // namespace

struct bus_check::asking {
  std::string address;
  bus_deadline deadline;
  std::mutex mutex;
  std::condition_variable answered;
  std::optional<bus_state> state;
  bool on_a_thread = false;

  void ask() {
    const bus_state s = probe_session_bus(address, deadline);
    const std::lock_guard lock(mutex);
    state = s;
    answered.notify_all();
  }
};

bus_check::bus_check(bool own_thread, std::chrono::milliseconds answer_within)
    : asking_(std::make_shared<asking>()) {
  asking_->address = session_bus_address();
  asking_->deadline = std::chrono::steady_clock::now() + answer_within;
  if (asking_->address.empty()) {
    asking_->state = bus_state::unknown;
    return;
  }
  if (!own_thread) return;
  try {
    // The thread holds its own share of what it fills in, so it may outlive this object.
    std::thread([a = asking_] { a->ask(); }).detach();
    asking_->on_a_thread = true;
  } catch (const std::system_error&) {
    // No thread to be had: settle() asks on the caller's.
  }
}

bus_check::~bus_check() = default;

bool bus_check::settle() {
  std::unique_lock lock(asking_->mutex);
  if (!asking_->state && !asking_->on_a_thread) {
    lock.unlock();
    asking_->ask();
    lock.lock();
  }
  // The probe itself gives up at the deadline; the margin only covers its last steps.
  asking_->answered.wait_until(lock, asking_->deadline + std::chrono::milliseconds(100),
                               [this] { return asking_->state.has_value(); });
  const bus_state state = asking_->state.value_or(bus_state::silent);
  if (state != bus_state::silent) return true;
  static bool said = false;
  ::setenv("DBUS_SESSION_BUS_ADDRESS", no_bus, 1);
  if (!said) say_accessibility_is_off();
  said = true;
  return false;
}

}  // namespace zanbo
