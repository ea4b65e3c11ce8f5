#include "window/process/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <utility>

namespace zanbo {

namespace {

// The handler may only write its byte into the pipe; the event loop reads it.
int wake_pipe[2] = {-1, -1};

extern "C" void on_session_end(int) {
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wake_pipe[1], &byte, 1);
  errno = saved;
}

// Once the session ends, a dialog that a handler still opens on its way out (the table after the name)
// is rejected as soon as it shows, so nothing waits for a player who is gone.
class late_dialog_closer final : public QObject {
 public:
  explicit late_dialog_closer(QObject* owner) : QObject(owner) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (auto* d = qobject_cast<QDialog*>(watched); d != nullptr && d->isModal()) {
        QTimer::singleShot(0, d, [d] { d->done(QDialog::Rejected); });
      }
    }
    return false;
  }
};

// The window the signals close; while it is closing, a second signal changes nothing.
QPointer<QWidget> target;
std::function<void()> save_target;
unsigned leave_within = 0;
bool ending = false;

extern "C" void on_leave_overdue(int) { ::_exit(0); }

// What follows asks the display to close things; a display that no longer answers (a stopped X
// server) would hold the process for ever, with its files already saved.
void end_if_overdue() {
  if (leave_within == 0) return;
  struct sigaction action {};
  action.sa_handler = on_leave_overdue;
  sigemptyset(&action.sa_mask);
  if (::sigaction(SIGALRM, &action, nullptr) == 0) ::alarm(leave_within);
}

void close_the_session() {
  if (ending || target.isNull()) return;
  ending = true;
  if (save_target) save_target();
  end_if_overdue();
  // Owned by the window, so it goes with it.
  qApp->installEventFilter(new late_dialog_closer(target.data()));
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget() == popup) popup->hide();
  }
  // Innermost first; done() ends each dialog's exec() once control returns to it, as a dismissal would.
  while (QWidget* w = QApplication::activeModalWidget()) {
    if (auto* d = qobject_cast<QDialog*>(w)) {
      d->done(QDialog::Rejected);
    } else {
      w->close();
    }
    if (QApplication::activeModalWidget() == w) w->hide();
  }
  target->close();
}

}  // namespace

bool close_on_session_end(QWidget* window, std::function<void()> save_first, unsigned leave_within_seconds) {
  target = window;
  save_target = std::move(save_first);
  leave_within = leave_within_seconds;
  ending = false;
  if (wake_pipe[0] >= 0) return true;
  if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  auto* notifier = new QSocketNotifier(wake_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
    char bytes[64];
    while (::read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
    close_the_session();
  });
  struct sigaction action {};
  action.sa_handler = on_session_end;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  for (const int s : {SIGTERM, SIGHUP, SIGINT}) ok = ::sigaction(s, &action, nullptr) == 0 && ok;
  return ok;
}

}  // namespace zanbo
