// The program's main window started exactly as main.cpp starts it, then one of:
//   first-frame     quit as soon as the first frame is shown;
//   idle SECONDS    select a ball, let it blink, report the CPU time spent over SECONDS;
//   clock SECONDS   select a ball, time every tick of Timer1 and every blink step over SECONDS.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "probe.h"
#include "window/form/picture_cell.h"
#include "window/app/program.h"
#include "window/form/zanbo_form.h"

namespace {

using namespace zanbo_bench;
using steady = std::chrono::steady_clock;

double ms_between(steady::time_point a, steady::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Presses the first cell that holds a ball, as a player would; -1 when none took the selection.
int select_a_ball(zanbo::zanbo_form& form) {
  for (int k = 0; k < zanbo::cells; ++k) {
    const int c = form.state().board()[k];
    if (c < 1 || c > 7) continue;
    form.field_MouseDown(k);
    return form.state().selected() == k ? k : -1;
  }
  return -1;
}

struct tick {
  steady::time_point at;
  int sprite;
};

void report_clock(const std::vector<tick>& ticks) {
  const std::size_t n = ticks.size();
  print_count("ticks", (long long)n);
  if (n < 3) return;
  std::vector<double> intervals;
  for (std::size_t i = 1; i < n; ++i) intervals.push_back(ms_between(ticks[i - 1].at, ticks[i].at));
  print_value("interval_median_ms", median(intervals));
  print_value("interval_min_ms", *std::min_element(intervals.begin(), intervals.end()));
  print_value("interval_max_ms", *std::max_element(intervals.begin(), intervals.end()));
  const double elapsed = ms_between(ticks.front().at, ticks.back().at);
  print_value("elapsed_ms", elapsed);
  print_value("expected_ms", double(n - 1) * 100.0);
  // Drift is a slope, not the last tick's jitter: fit t_i = a + b * i and compare b with 100 ms.
  double si = 0, st = 0, sii = 0, sit = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = ms_between(ticks.front().at, ticks[i].at);
    si += double(i);
    st += t;
    sii += double(i) * double(i);
    sit += double(i) * t;
  }
  const double slope = (double(n) * sit - si * st) / (double(n) * sii - si * si);
  print_value("fitted_period_ms", slope);
  print_value("drift_over_run_ms", (slope - 100.0) * double(n - 1));

  // Blink steps: the ticks on which the selected cell changed its sprite.
  std::vector<std::size_t> steps;
  for (std::size_t i = 1; i < n; ++i)
    if (ticks[i].sprite != ticks[i - 1].sprite) steps.push_back(i);
  print_count("blink_steps", (long long)steps.size());
  if (steps.size() < 2) return;
  int off_rhythm = 0;
  std::vector<double> gaps;
  double worst = 0;
  for (std::size_t j = 1; j < steps.size(); ++j) {
    if (steps[j] - steps[j - 1] != 3) ++off_rhythm;
    gaps.push_back(ms_between(ticks[steps[j - 1]].at, ticks[steps[j]].at));
    const double due = 300.0 * double(j);
    worst = std::max(worst, std::abs(ms_between(ticks[steps[0]].at, ticks[steps[j]].at) - due));
  }
  print_count("blink_steps_not_3_ticks_apart", off_rhythm);
  print_value("blink_gap_median_ms", median(gaps));
  print_value("blink_gap_min_ms", *std::min_element(gaps.begin(), gaps.end()));
  print_value("blink_gap_max_ms", *std::max_element(gaps.begin(), gaps.end()));
  print_value("blink_worst_offset_from_300ms_grid_ms", worst);
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t main_ns = monotonic_ns();
  const probe_mode mode = parse_mode(argc, argv, true);

  zanbo::program game(argc, argv);
  if (!game.goes_on()) return game.exec();
  zanbo::zanbo_form& form = game.form();

  std::vector<tick> ticks;
  int blink_steps = 0;
  on_first_frame(&form, [&] {
    print_first_frame(main_ns);
    if (mode.what == probe_mode::first_frame) {
      QCoreApplication::quit();
      return;
    }
    const int k = select_a_ball(form);
    print_count("selected_cell", k);
    if (k < 0) {
      QCoreApplication::exit(1);
      return;
    }
    if (mode.what == probe_mode::clock) {
      ticks.reserve(std::size_t(mode.seconds) * 12 + 16);
      QObject::connect(&form.timer(), &QTimer::timeout, &form,
                       [&, k] { ticks.push_back({steady::now(), form.cell(k)->sprite()}); });
      QTimer::singleShot(mode.seconds * 1000, &form, [&] {
        report_clock(ticks);
        QCoreApplication::quit();
      });
      return;
    }
    // Idle: let start-up settle, then count the CPU time over the measured span.
    QObject::connect(&form.timer(), &QTimer::timeout, &form, [&, k, last = -1]() mutable {
      const int s = form.cell(k)->sprite();
      if (last >= 0 && s != last) ++blink_steps;
      last = s;
    });
    QTimer::singleShot(1000, &form, [&] {
      const double cpu0 = cpu_ms();
      const auto t0 = steady::now();
      blink_steps = 0;
      QTimer::singleShot(mode.seconds * 1000, &form, [&, cpu0, t0] {
        const double cpu = cpu_ms() - cpu0;
        const double wall = ms_between(t0, steady::now());
        print_value("idle_cpu_ms", cpu);
        print_value("idle_wall_ms", wall);
        print_value("idle_percent_of_core", 100.0 * cpu / wall);
        print_count("idle_blink_steps", blink_steps);
        QCoreApplication::quit();
      });
    });
  });
  return game.exec();
}
