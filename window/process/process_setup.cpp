#include "window/process/process_setup.h"

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>

namespace zanbo {

namespace {

// More is never asked for: a child process may close every descriptor up to the limit.
constexpr rlim_t enough = 1024;

extern "C" void on_failed_write(int) {}

}  // namespace

void keep_going_on_failed_writes() {
  struct sigaction action {};
  action.sa_handler = on_failed_write;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int s : {SIGPIPE, SIGXFSZ}) ::sigaction(s, &action, nullptr);
}

void make_room_for_descriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < enough && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(limit.rlim_max, enough);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
}

}  // namespace zanbo
