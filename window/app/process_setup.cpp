#include "window/app/process_setup.h"

#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>

namespace zanbo {

namespace {

// Enough for the X connection, the event loop, the sound client and a save at once, with room left.
constexpr rlim_t comfortable = 256;
// More is never asked for: a child process may close every descriptor up to the limit.
constexpr rlim_t enough = 1024;

extern "C" void on_closed_pipe(int) {}

}  // namespace

void keep_going_on_closed_pipes() {
  struct sigaction action {};
  action.sa_handler = on_closed_pipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
}

void make_room_for_descriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  if (limit.rlim_cur < enough && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(limit.rlim_max, enough);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur < comfortable) qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
}

}  // namespace zanbo
