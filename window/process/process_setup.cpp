#include "window/process/process_setup.h"

#include <signal.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>
#include <algorithm>
#include <memory>

namespace zanbo {

namespace {

// Enough for the X connection, the event loop, the sound client and a save at once, with room left.
constexpr rlim_t comfortable = 256;
// More is never asked for: a child process may close every descriptor up to the limit.
constexpr rlim_t enough = 1024;
// Painting threads: enough to share a fill, few enough to cost little.
constexpr int painting_threads = 4;

extern "C" void on_closed_pipe(int) {}

}  // namespace

void keep_going_on_closed_pipes() {
  struct sigaction action {};
  action.sa_handler = on_closed_pipe;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGPIPE, &action, nullptr);
}

bool make_room_for_descriptors() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return true;
  if (limit.rlim_cur < enough && limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = std::min(limit.rlim_max, enough);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur >= comfortable) return true;
  qputenv("QT_XCB_NO_MITSHM", QByteArrayLiteral("1"));
  return false;
}

void keep_painting_threads() {
  QThreadPool* pool = QThreadPool::globalInstance();
  const int wanted = std::clamp(QThread::idealThreadCount(), 1, painting_threads);
  pool->setExpiryTimeout(-1);
  pool->setMaxThreadCount(wanted);
  // Each task holds its thread until all have started, so that `wanted` threads exist at once. A
  // task whose thread could not be made may still run later: what it uses is shared, not ours.
  const auto started = std::make_shared<QSemaphore>();
  const auto go = std::make_shared<QSemaphore>();
  for (int i = 0; i < wanted; ++i) {
    pool->start([started, go] {
      started->release();
      go->acquire();
    });
  }
  QElapsedTimer waited;
  waited.start();
  int made = 0;
  while (made < wanted && started->tryAcquire(1, static_cast<int>(std::max<qint64>(0, 2000 - waited.elapsed()))))
    ++made;
  go->release(wanted);
  // Never more threads than could be made: a later task waits for one of them instead.
  if (made > 0) pool->setMaxThreadCount(made);
}

}  // namespace zanbo
