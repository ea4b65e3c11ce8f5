/*
 * Gives the probe programs their mode parsing, clocks, printed figures and first-frame callback. A
 * probe takes monotonic_ns() on entering main, shows its window, then calls on_first_frame; the
 * callback prints the timings and either quits or goes on to the chosen mode. The settled modes
 * arm the stdin watch before "ready" is due.
 */
#include "probe.h"

#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zanbo_bench {

// No argument means first-frame. atoi gives 0 for text that is no number, so "clock abc" ends at
// the usage line with status 2.
probe_mode parse_mode(int argc, char** argv, bool game) {
  probe_mode m;
  const std::string what = argc > 1 ? argv[1] : "first-frame";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
  if (what == "first-frame") return m;
  if (what == "rest") {
    m.what = probe_mode::rest;
  } else if (what == "dialog") {
    m.what = probe_mode::dialog;
  } else if (game && what == "blink") {
    m.what = probe_mode::blink;
  } else if (game && what == "clock" && seconds > 0) {
    m.what = probe_mode::clock;
    m.seconds = seconds;
  } else {
    std::fprintf(stderr, "usage: %s first-frame | rest | dialog%s\n", argv[0], game ? " | blink | clock SECONDS" : "");
    std::exit(2);
  }
  return m;
}

void say_ready_soon(QObject* context) {
  // A second for the paints, the font thread and the accessibility bridge to settle.
  QTimer::singleShot(1000, context, [] {
    std::printf("ready\n");
    // Stdout into a pipe is block-buffered, so a waiting reader would not see the line without
    // this flush.
    std::fflush(stdout);
  });
}

void quit_on_stdin(QObject* context, std::function<void()> quit) {
  auto* n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, context);
  QObject::connect(n, &QSocketNotifier::activated, context, [n, quit = std::move(quit)] {
    // Nothing here reads stdin, so it stays readable and the notifier would keep firing; disabling
    // it lets quit() run once.
    n->setEnabled(false);
    quit();
  });
}

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

namespace {

// Watches the native window for its first expose and the widget for its first paint.
class first_frame_watch final : public QObject {
 public:
  // Needs a window already shown, since windowHandle() is null before the native window exists.
  // The widget owns the watch as its parent.
  first_frame_watch(QWidget* w, std::function<void()> done) : widget_(w), done_(std::move(done)) {
    setParent(w);
    w->installEventFilter(this);
    w->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && watched == widget_->windowHandle() &&
        widget_->windowHandle()->isExposed())
      exposed_ = true;
    if (event->type() == QEvent::Paint && watched == widget_) painted_ = true;
    // The paint that answers the expose runs inside this very event: look again once it is done.
    if (exposed_ && painted_ && !fired_) {
      fired_ = true;
      // A filter runs before the widget handles the event, so calling done_ directly would come
      // ahead of the painting; the zero timer waits for the event loop.
      QTimer::singleShot(0, this, [this] {
        widget_->removeEventFilter(this);
        widget_->windowHandle()->removeEventFilter(this);
        done_();
      });
    }
    // False passes the event on, so the window still paints as usual.
    return false;
  }

 private:
  QWidget* widget_;
  std::function<void()> done_;
  bool exposed_ = false;
  bool painted_ = false;
  bool fired_ = false;
};

}  // namespace

void on_first_frame(QWidget* window, std::function<void()> done) {
  new first_frame_watch(window, std::move(done));
}

void print_value(const char* key, double value) { std::printf("%s=%.3f\n", key, value); }
void print_count(const char* key, long long count) { std::printf("%s=%lld\n", key, count); }

void print_first_frame(std::int64_t main_ns) {
  // Read before any printing, so output adds nothing to either span. A main_ns of 2000000000 and a
  // reading of 2150000000 print 150.000.
  const std::int64_t now = monotonic_ns();
  print_value("first_frame_since_main_ms", double(now - main_ns) / 1e6);
  if (const char* t0 = std::getenv("ZANBO_BENCH_T0_NS"))
    print_value("first_frame_since_exec_ms", double(now - std::atoll(t0)) / 1e6);
  // Every thread's CPU time so far: work done beside the main thread is still work.
  print_value("first_frame_cpu_ms", cpu_ms());
  std::fflush(stdout);
}

}  // namespace zanbo_bench
