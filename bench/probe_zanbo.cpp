// The program's main window started as `program` starts it, then one of:
//   first-frame     quit as soon as the first frame is shown;
//   rest            nothing selected; "ready", then idle until a line comes on stdin;
//   blink           the same with a ball selected and blinking;
//   dialog          the same with the about box open;
//   clock SECONDS   a ball blinking and, every two seconds, a row removed: times every tick of
//                   Timer1, every blink step and every removal frame over SECONDS.
#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "probe.h"
#include "tests/support/game_setup.h"
#include "window/app/program.h"
#include "window/form/picture_cell.h"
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

// What the board showed after one tick of Timer1, or after one of the probe's own presses: the
// blinking cell and a cell of the row being removed.
struct record {
  steady::time_point at;
  bool tick;
  bool selected;  // the blinking cell is the selected one
  int blink_sprite;
  int row_sprite;
};

// Offset of a moment from the 100 ms grid the first tick stands on, folded into -50..50 ms.
double off_grid_ms(steady::time_point first, steady::time_point t) {
  const double d = std::fmod(ms_between(first, t), 100.0);
  return d > 50 ? d - 100 : d;
}

void report_gaps(const std::string& name, const std::vector<double>& gaps) {
  if (gaps.empty()) return;
  print_value((name + "_gap_median_ms").c_str(), median(gaps));
  print_value((name + "_gap_min_ms").c_str(), *std::min_element(gaps.begin(), gaps.end()));
  print_value((name + "_gap_max_ms").c_str(), *std::max_element(gaps.begin(), gaps.end()));
}

void report_clock(const std::vector<record>& records, double seconds) {
  long long ticks = 0, blink_steps = 0, frames = 0;
  double worst = 0;
  std::vector<double> blink_gaps, frame_gaps;
  const record* first_tick = nullptr;
  const record* last_step = nullptr;
  const record* last_frame = nullptr;
  const record* selected_since = nullptr;
  long long selected_ticks = 0;
  double selected_ms = 0;  // how long a ball stood selected in all
  // The first record is the first selection: its span counts as every later one does.
  for (std::size_t i = 0; i < records.size(); ++i) {
    const record& r = records[i];
    const record& before = records[i == 0 ? 0 : i - 1];
    if (!r.tick) {
      if (r.selected) {
        last_step = nullptr;  // a new selection: its steps count afresh
        selected_since = &r;
      } else if (selected_since != nullptr) {
        selected_ms += ms_between(selected_since->at, r.at);
        selected_since = nullptr;
      }
      continue;
    }
    ++ticks;
    if (selected_since != nullptr) ++selected_ticks;
    if (first_tick == nullptr) first_tick = &r;
    worst = std::max(worst, std::abs(off_grid_ms(first_tick->at, r.at)));
    if (r.selected && r.blink_sprite != before.blink_sprite) {
      if (last_step != nullptr) blink_gaps.push_back(ms_between(last_step->at, r.at));
      last_step = &r;
      ++blink_steps;
    }
    if (r.row_sprite != before.row_sprite) {
      if (last_frame != nullptr && before.tick && last_frame == &before) frame_gaps.push_back(ms_between(before.at, r.at));
      last_frame = &r;
      ++frames;
    }
  }
  // A selection still standing when the span ends: its ticks are counted, so its time is too.
  if (selected_since != nullptr) selected_ms += ms_between(selected_since->at, steady::now());
  print_count("ticks", ticks);
  print_value("ticks_per_second", double(ticks) / seconds);
  if (selected_ms > 0) print_value("ticks_per_second_while_blinking", 1000.0 * double(selected_ticks) / selected_ms);
  print_value("worst_off_grid_ms", worst);
  print_count("blink_steps", blink_steps);
  report_gaps("blink", blink_gaps);
  print_count("removal_frames", frames);
  report_gaps("frame", frame_gaps);
}

// The clock's rounds: a row of four and a fifth ball beside it; the ball is selected and blinks
// for two seconds, then moves and completes the row, whose three frames follow.
class clock_rounds {
 public:
  static constexpr int row[4] = {72, 73, 74, 75};
  static constexpr int ball = 66, target = 76;

  explicit clock_rounds(zanbo::zanbo_form& form) : form_(form) {}

  void lay_out() {
    zanbo::game_state& s = zanbo::game_setup::of(zanbo::game_setup::game_of(form_));
    for (int k = 0; k < zanbo::cells; ++k) {
      s.board[k] = 0;
      form_.show_cell(k, 0);
    }
    for (const int k : row) s.board[k] = zanbo::blue;
    s.board[ball] = zanbo::blue;
    for (const int k : {72, 73, 74, 75, 66}) form_.show_cell(k, zanbo::blue);
    s.ball_count = 5;
    form_.field_MouseDown(ball);
  }
  void move() { form_.field_MouseDown(target); }

 private:
  zanbo::zanbo_form& form_;
};

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t main_ns = monotonic_ns();
  const probe_mode mode = parse_mode(argc, argv, true);

  zanbo::program game(argc, argv);
  if (!game.goes_on()) return game.exec();
  zanbo::zanbo_form& form = game.form();

  std::vector<record> records;
  clock_rounds rounds(form);
  on_first_frame(&form, [&] {
    print_first_frame(main_ns);
    switch (mode.what) {
      case probe_mode::first_frame:
        QCoreApplication::quit();
        return;
      case probe_mode::clock: {
        records.reserve(std::size_t(mode.seconds) * 12 + 16);
        auto note = [&](bool tick) {
          records.push_back({steady::now(), tick, form.state().selected() == clock_rounds::ball,
                             form.cell(clock_rounds::ball)->sprite(), form.cell(clock_rounds::row[0])->sprite()});
        };
        QObject::connect(&form.timer(), &zanbo::sleeping_timer::timeout, &form, [note] { note(true); });
        rounds.lay_out();
        note(false);
        auto* every = new QTimer(&form);
        QObject::connect(every, &QTimer::timeout, &form, [&rounds, every, note, k = 0]() mutable {
          if (k++ % 2 == 0) {
            rounds.move();
            every->start(500);
          } else {
            rounds.lay_out();
            every->start(2000);
          }
          note(false);
        });
        every->setSingleShot(true);
        every->start(2000);
        QTimer::singleShot(mode.seconds * 1000, &form, [&] {
          report_clock(records, mode.seconds);
          QCoreApplication::quit();
        });
        return;
      }
      default:
        break;
    }
    // The settled states: entered, then left alone until run_measured says quit.
    quit_on_stdin(&form, [&form] { form.close(); });
    if (mode.what == probe_mode::blink && select_a_ball(form) < 0) {
      QCoreApplication::exit(1);
      return;
    }
    if (mode.what == probe_mode::dialog) {
      QTimer::singleShot(0, &form, [&form] {
        say_ready_soon(&form);
        form.help_menu_Click(0);
      });
      return;
    }
    say_ready_soon(&form);
  });
  return game.exec();
}
