/*
 * Gives the probes their argument parsing, clock readings, first-frame signal and printed figures.
 * on_first_frame hangs an event filter on the widget and on its native window, so the widget must
 * have been shown before the call. The callback then comes from the event loop, not from inside
 * the paint. print_first_frame subtracts a start reading, which has to come from monotonic_ns for
 * the difference to mean anything.
 */
#include "probe.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zanbo_bench {

probe_mode parse_mode(int argc, char** argv, bool clock_allowed) {
  probe_mode m;
  const char* what = argc > 1 ? argv[1] : "first-frame";
  // atoi gives 0 for text that is not a number, which the seconds > 0 tests below turn into the
  // usage exit.
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
  if (std::strcmp(what, "first-frame") == 0) return m;
  if (std::strcmp(what, "idle") == 0 && seconds > 0) {
    m.what = probe_mode::idle;
  } else if (clock_allowed && std::strcmp(what, "clock") == 0 && seconds > 0) {
    m.what = probe_mode::clock;
  } else {
    std::fprintf(stderr, "usage: %s first-frame | idle SECONDS%s\n", argv[0],
                 clock_allowed ? " | clock SECONDS" : "");
    std::exit(2);
  }
  m.seconds = seconds;
  return m;
}

std::int64_t monotonic_ns() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // 2 s and 5 ns become 2,000,000,005.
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
  first_frame_watch(QWidget* w, std::function<void()> done) : widget_(w), done_(std::move(done)) {
    // The window owns the watch and deletes it, which is why on_first_frame can drop the pointer.
    setParent(w);
    w->installEventFilter(this);
    w->windowHandle()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // An expose event also arrives when a window stops being visible, hence the isExposed() test.
    if (event->type() == QEvent::Expose && watched == widget_->windowHandle() &&
        widget_->windowHandle()->isExposed())
      exposed_ = true;
    if (event->type() == QEvent::Paint && watched == widget_) painted_ = true;
    // The paint that answers the expose runs inside this very event: look again once it is done.
    if (exposed_ && painted_ && !fired_) {
      // Set before the timer runs, so a further paint in between cannot queue done_ twice.
      fired_ = true;
      QTimer::singleShot(0, this, [this] {
        widget_->removeEventFilter(this);
        widget_->windowHandle()->removeEventFilter(this);
        done_();
      });
    }
    // The filter only looks on; returning true would keep the paint from the widget.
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
  const std::int64_t now = monotonic_ns();
  print_value("first_frame_since_main_ms", double(now - main_ns) / 1e6);
  if (const char* t0 = std::getenv("ZANBO_BENCH_T0_NS"))
    print_value("first_frame_since_exec_ms", double(now - std::atoll(t0)) / 1e6);
  // Every thread's CPU time so far: work done beside the main thread is still work.
  print_value("first_frame_cpu_ms", cpu_ms());
  // Piped output is buffered in full, so without the flush these lines could wait until the
  // process ends.
  std::fflush(stdout);
}

}  // namespace zanbo_bench
