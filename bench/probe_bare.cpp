// The bare window started as the program is started, then one of:
//   first-frame     quit as soon as the first frame is shown;
//   idle SECONDS    report the CPU time spent over SECONDS.
#include <QApplication>
#include <QTimer>
#include <chrono>

#include "bare_window.h"
#include "probe.h"

int main(int argc, char** argv) {
  using namespace zanbo_bench;
  using steady = std::chrono::steady_clock;
  const std::int64_t main_ns = monotonic_ns();
  const probe_mode mode = parse_mode(argc, argv, false);

  QApplication app(argc, argv);
  auto w = make_bare_window();
  w->show();
  on_first_frame(w.get(), [&] {
    print_first_frame(main_ns);
    if (mode.what == probe_mode::first_frame) {
      QCoreApplication::quit();
      return;
    }
    QTimer::singleShot(1000, w.get(), [&] {
      const double cpu0 = cpu_ms();
      const auto t0 = steady::now();
      QTimer::singleShot(mode.seconds * 1000, w.get(), [&, cpu0, t0] {
        const double cpu = cpu_ms() - cpu0;
        const double wall = std::chrono::duration<double, std::milli>(steady::now() - t0).count();
        print_value("idle_cpu_ms", cpu);
        print_value("idle_wall_ms", wall);
        print_value("idle_percent_of_core", 100.0 * cpu / wall);
        QCoreApplication::quit();
      });
    });
  });
  return QApplication::exec();
}
