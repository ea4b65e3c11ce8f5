/*
 * One notifier, owned by the application object, carries the pidfd and the callback until the
 * child ends.
 */
#include "window/presentation/ended_child.h"

#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <utility>

namespace zanbo {

bool collect_when_ended(pid_t pid, std::function<void()> collected) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return false;
  const int fd = int(::syscall(SYS_pidfd_open, pid, 0));
  if (fd < 0) return false;
  auto* ended = new QSocketNotifier(fd, QSocketNotifier::Read, app);
  QObject::connect(ended, &QSocketNotifier::activated, ended, [ended, fd, pid, collected = std::move(collected)] {
    ended->setEnabled(false);
    ::waitpid(pid, nullptr, WNOHANG);  // (already collected by another ask is no matter)
    ::close(fd);
    // Deleted later, not here: this lambda runs from the notifier's own signal, and its captures,
    // collected among them, must outlive the next call.
    ended->deleteLater();
    collected();
  });
  return true;
}

}  // namespace zanbo
