// The clock that sleeps through the ticks that change nothing, against the clock that ticks every
// 100 ms: the same sessions give the same frames, sounds and reports at the same moments, and the
// count stands where the ticks would have left it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "rules/sleeping_clock.h"
#include "tests/support/game_setup.h"
#include "tests/support/reachability.h"

namespace zanbo::testing {
namespace {

constexpr long long tick_ms = 100;

// Everything the game asks of its window, one line each, stamped with the moment (ms) it came.
class timeline_screen final : public screen {
 public:
  std::vector<std::string> lines;
  long long now_ms = 0;
  bool game_end_due = false;

  void show_cell(int cell, int sprite) override { add("cell " + std::to_string(cell) + " " + std::to_string(sprite)); }
  void show_next(int slot, int sprite) override { add("next " + std::to_string(slot) + " " + std::to_string(sprite)); }
  void set_score_text(const std::string& t) override { add("score '" + t + "'"); }
  void set_record_text(const std::string& t) override { add("record '" + t + "'"); }
  void enable_finish(bool on) override { add(on ? "finish on" : "finish off"); }
  void enable_undo(bool on) override { add(on ? "undo on" : "undo off"); }
  void mark_sound(bool on) override { add(on ? "sound on" : "sound off"); }
  void show_previews(bool on) override { add(on ? "previews on" : "previews off"); }
  void play(sound s, play_mode m) override {
    add("play s" + std::to_string(static_cast<int>(s)) + (m == play_mode::no_stop ? " no-stop" : ""));
  }
  void beep() override { add("beep"); }
  void report(const what_happened& w) override { add("report " + std::to_string(static_cast<int>(w.what))); }
  void game_ended(int16 score) override {
    add("game end " + std::to_string(score));
    game_end_due = true;
  }
  void add(const std::string& what) { lines.push_back(std::to_string(now_ms) + " " + what); }
};

enum class clock_kind { ticking, sleeping };

// One game under one of the two clocks. Moments are in ms from the start of the window's grid; an
// event at a tick's very moment comes after that tick.
class session {
 public:
  explicit session(clock_kind kind) : kind_(kind) {
    game_setup::of(g).selected = -1;
    g.set_sound(true);
    if (kind_ == clock_kind::sleeping) clock_.start(true);
  }

  game_state& st() { return game_setup::of(g); }
  long long now() const { return scr.now_ms; }
  bool dialog_open() const { return !enabled_; }
  long long fires() const { return fires_; }
  int dialogs() const { return dialogs_; }
  const std::vector<std::string>& lines() const { return scr.lines; }

  // The clock up to `t`. No real position ends a game in a tick (a run takes five balls away, a
  // turn brings three), so no game end's dialog opens on the way.
  void run_to(long long t) {
    if (kind_ == clock_kind::ticking) {
      while (next_tick_ * tick_ms <= t) {
        scr.now_ms = next_tick_ * tick_ms;
        g.Timer1_Timer(enabled_);
        ++next_tick_;
        no_game_end();
      }
    } else {
      while (clock_.due() && *clock_.due() * tick_ms <= t) {
        const auto due = *clock_.due();
        scr.now_ms = due * tick_ms;
        ++fires_;
        clock_.fire(due, enabled_, [this] { g.Timer1_Timer(enabled_); });
        no_game_end();
      }
    }
    scr.now_ms = t;
  }

  // An event of the player's at `t` (the clock run up to it), then the wake the window gives.
  void at(long long t, const std::function<void()>& event) {
    run_to(t);
    event();
    if (std::exchange(scr.game_end_due, false)) open_dialog();  // the game end's dialog
    woken();
  }
  void open_dialog() {
    enabled_ = false;
    ++dialogs_;
  }
  void close_dialog() { enabled_ = true; }

  // The blink count as the player's next tick will find it.
  void note_count() { scr.add("count " + std::to_string(g.blink_ticks())); }

  timeline_screen scr;
  struct engine_draws final : draws {
    std::mt19937_64 engine{20240611};
    double u() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine); }
  } rnd_;
  game g{scr, rnd_};

 private:
  void no_game_end() {
    if (std::exchange(scr.game_end_due, false)) ADD_FAILURE() << "a game ended in the tick at " << scr.now_ms;
  }
  void woken() {
    if (kind_ == clock_kind::sleeping) clock_.wake(scr.now_ms / tick_ms, enabled_);
    note_count();
  }

  clock_kind kind_;
  sleeping_clock clock_{g};
  bool enabled_ = true;
  long long next_tick_ = 1;
  long long fires_ = 0;
  int dialogs_ = 0;
};

// ---- random sessions ----

bool completes_run(const std::array<cell_value, cells>& b, int cell, int colour) {
  static constexpr int dr[4] = {0, 1, 1, 1}, dc[4] = {1, 0, 1, -1};
  for (int a = 0; a < 4; ++a) {
    int n = 1;
    for (const int dir : {1, -1}) {
      int r = row_of(cell) + dir * dr[a], c = column_of(cell) + dir * dc[a];
      while (r >= 0 && r < side && c >= 0 && c < side && b[r * side + c] == colour) {
        ++n;
        r += dir * dr[a], c += dir * dc[a];
      }
    }
    if (n >= 5) return true;
  }
  return false;
}

// The empty cells where the ball at `from` would complete a run.
std::vector<int> completing_targets(const std::array<cell_value, cells>& b, int from) {
  std::vector<int> out;
  auto without = b;
  without[from] = 0;
  for (const int k : reachable_from(b, from))
    if (completes_run(without, k, b[from])) out.push_back(k);
  return out;
}

// Rows of four with their fifth ball beside the gap, so that removals come often.
void lay_out_near_runs(game_state& s, std::mt19937& rng) {
  s.board = {};
  for (const int r : {1, 4, 7}) {
    const auto c = static_cast<cell_value>(1 + rng() % colours);
    for (const int col : {0, 1, 2, 3, 5}) s.board[r * side + col] = c;
  }
  for (int i = 0; i < 8; ++i) {
    const auto k = rng() % cells;
    if (s.board[k] == 0) s.board[k] = static_cast<cell_value>(1 + rng() % colours);
  }
  s.ball_count = static_cast<std::uint8_t>(std::count_if(s.board.begin(), s.board.end(), [](cell_value v) { return v != 0; }));
}

template <class T>
T pick(const std::vector<T>& v, std::mt19937& rng) {
  return v[rng() % v.size()];
}

// A press as a player makes them: mostly moves that complete a run, sometimes any move, a refused
// one, another ball, or a press during a removal.
int choose_press(const game& g, std::mt19937& rng) {
  const auto& b = g.board();
  std::vector<int> balls, empty, with_run;
  for (int k = 0; k < cells; ++k) (b[k] != 0 ? balls : empty).push_back(k);
  if (g.selected() >= 0 && rng() % 100 < 70) {
    const auto runs = completing_targets(b, g.selected());
    if (!runs.empty() && rng() % 100 < 75) return pick(runs, rng);
    const auto reach = reachable_from(b, g.selected());
    if (!reach.empty() && rng() % 100 < 80) return pick(reach, rng);
    if (!empty.empty()) return pick(empty, rng);
  }
  for (const int k : balls)
    if (!completing_targets(b, k).empty()) with_run.push_back(k);
  if (!with_run.empty() && rng() % 100 < 60) return pick(with_run, rng);
  return balls.empty() ? 40 : pick(balls, rng);
}

// The next gap between two events: mostly within a second, some on a tick's very moment, some long
// rests.
long long next_moment(long long t, std::mt19937& rng) {
  const unsigned roll = rng() % 100;
  if (roll < 10) return (t / tick_ms + 1 + rng() % 5) * tick_ms;
  if (roll < 20) return t + 2000 + rng() % 8000;
  return t + 1 + rng() % 900;
}

// A whole random session under one clock: the moments and the choices come from `seed` alone, and
// every choice reads only what both clocks show alike.
session& play_session(session& s, unsigned seed, int events) {
  std::mt19937 rng(seed);
  lay_out_near_runs(s.st(), rng);
  long long t = 0;
  for (int i = 0; i < events; ++i) {
    if (s.dialog_open()) {
      t = s.now() + 1 + rng() % 2500;
      s.at(t, [&] { s.close_dialog(); });
      continue;
    }
    t = next_moment(t, rng);
    const unsigned roll = rng() % 100;
    s.at(t, [&] {
      if (roll < 62) {
        s.g.field_MouseDown(static_cast<int16>(choose_press(s.g, rng)));
      } else if (roll < 68) {
        s.g.newgame();
        if (rng() % 100 < 80) lay_out_near_runs(s.st(), rng);
      } else if (roll < 76) {
        s.g.undo_proc();
      } else if (roll < 79) {
        s.g.fingame();
      } else if (roll < 90) {
        s.open_dialog();  // the about box or the table, with nothing of its own to animate
      } else if (roll < 94) {
        s.g.set_sound(s.g.sound_on() == 0);
      }
      // Otherwise the window woke the clock for something that changed nothing.
    });
  }
  return s;
}

::testing::AssertionResult same_timeline(const session& ticking, const session& sleeping) {
  const auto& a = ticking.lines();
  const auto& b = sleeping.lines();
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (ia == a.end() && ib == b.end()) return ::testing::AssertionSuccess();
  const auto at = static_cast<std::size_t>(ia - a.begin());
  auto out = ::testing::AssertionFailure() << "the timelines part at line " << at << ":";
  for (std::size_t k = at >= 3 ? at - 3 : 0; k < at + 3; ++k)
    out << "\n  ticking: " << (k < a.size() ? a[k] : "-") << "   sleeping: " << (k < b.size() ? b[k] : "-");
  return out;
}

TEST(sleeping_clock, random_sessions_give_the_frames_and_sounds_of_a_clock_that_ticks) {
  const std::string removed_report = " report " + std::to_string(static_cast<int>(what_happened::kind::removed));
  long long ticks = 0, fires = 0, removals = 0, game_ends = 0, dialogs = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    session ticking(clock_kind::ticking), sleeping(clock_kind::sleeping);
    play_session(ticking, seed, 300);
    play_session(sleeping, seed, 300);
    ASSERT_TRUE(same_timeline(ticking, sleeping)) << "seed " << seed;
    ticks += ticking.now() / tick_ms;
    fires += sleeping.fires();
    for (const auto& l : ticking.lines()) {
      removals += l.ends_with(removed_report);
      game_ends += l.find(" game end ") != std::string::npos;
    }
    dialogs += ticking.dialogs();
  }
  std::fprintf(stderr, "STATS removals %lld ends %lld dialogs %lld fires %lld ticks %lld\n", removals, game_ends, dialogs, fires, ticks);
  // The sessions met what they are for: removals, game ends, and fewer wake-ups than ticks.
  EXPECT_GT(removals, 300);
  EXPECT_GT(game_ends, 20);
  EXPECT_GT(dialogs, 300);
  EXPECT_LT(fires * 3, ticks) << fires << " fires over " << ticks << " ticks";
}

// ---- the clock's own cases under both clocks ----

struct scripted_case {
  const char* name;
  // Lays out the position, then plays the events at their moments; ends at the last moment.
  std::function<void(session&)> play;
  std::vector<std::string> expected;  // lines that must be in the timeline (of both clocks)
};

void select_at(session& s, long long t, int cell) {
  s.at(t, [&] { s.g.field_MouseDown(static_cast<int16>(cell)); });
}

const std::vector<scripted_case>& scripted_cases() {
  static const std::vector<scripted_case> cases = {
      {"the blink after a selection: medium within 300 ms, large with s1 300 ms later",
       [](session& s) {
         s.st().board[30] = blue;
         select_at(s, 250, 30);  // ticks 1 and 2 have counted to 2
         s.run_to(1000);
       },
       {"250 count 2", "300 cell 30 10", "600 play s1 no-stop", "600 cell 30 3", "900 cell 30 10"}},
      {"a dialog opened while the ball is medium holds it; the third tick after the close steps",
       [](session& s) {
         s.st().board[30] = blue;
         select_at(s, 50, 30);
         s.at(420, [&] { s.open_dialog(); });
         s.at(1130, [&] { s.close_dialog(); });
         s.run_to(1500);
       },
       {"300 cell 30 10", "420 count 1", "1130 count 0", "1400 play s1 no-stop", "1400 cell 30 3"}},
      {"a new game during a removal ends its frames; the next removal starts at its first frame",
       [](session& s) {
         for (const int k : {0, 1, 2, 3, 13}) s.st().board[k] = blue;
         s.st().ball_count = 5;
         select_at(s, 110, 13);
         s.at(130, [&] { s.g.field_MouseDown(4); });  // completes the row
         s.at(250, [&] { s.g.newgame(); });           // after the medium frame
         s.st().board = {};
         for (const int k : {9, 10, 11, 12, 22}) s.st().board[k] = green;
         select_at(s, 310, 22);
         s.at(330, [&] { s.g.field_MouseDown(13); });
         s.run_to(800);
       },
       {"200 play s2", "200 cell 0 10", "400 play s2", "400 cell 9 9", "500 cell 9 16", "600 cell 9 0"}},
      {"33 cells change in one tick, three ticks running",
       [](session& s) {
         for (int k = 0; k < cells; ++k)
           if (row_of(k) == 4 || column_of(k) == 4 || row_of(k) == column_of(k) || row_of(k) + column_of(k) == 8)
             s.st().board[k] = red;
         s.st().ball_count = 33;
         // A ball that lands on the centre (no path leads there) completes four runs of nine.
         s.at(40, [&] { s.g.was_removed(40, flag_true); });
         s.run_to(500);
       },
       {"100 play s2", "100 cell 39 8", "100 cell 40 8", "200 cell 39 15", "300 cell 39 0", "300 cell 40 0"}},
  };
  return cases;
}

TEST(sleeping_clock, the_clocks_cases_come_at_the_same_ticks_under_both_clocks) {
  for (const scripted_case& c : scripted_cases()) {
    SCOPED_TRACE(c.name);
    session ticking(clock_kind::ticking), sleeping(clock_kind::sleeping);
    c.play(ticking);
    c.play(sleeping);
    EXPECT_TRUE(same_timeline(ticking, sleeping));
    for (const std::string& line : c.expected)
      EXPECT_NE(std::find(sleeping.lines().begin(), sleeping.lines().end(), line), sleeping.lines().end())
          << "no line \"" << line << "\"";
    // Every frame changes all its cells within its one tick.
    for (const long long t : {100, 200, 300, 400, 500, 600}) {
      const std::string stamp = std::to_string(t) + " cell ";
      const auto n = std::count_if(sleeping.lines().begin(), sleeping.lines().end(),
                                   [&](const std::string& l) { return l.starts_with(stamp); });
      EXPECT_TRUE(n == 0 || n == 1 || n == 5 || n == 33) << n << " cells changed at " << t;
    }
  }
}

TEST(sleeping_clock, fires_only_for_a_frame_or_a_blink_step) {
  session s(clock_kind::sleeping);
  s.st().board[30] = blue;
  s.st().ball_count = 1;
  s.run_to(60'000);  // a minute at rest
  EXPECT_EQ(s.fires(), 0);
  select_at(s, 60'000, 30);
  s.run_to(90'000);  // half a minute of blinking: a step every 300 ms
  EXPECT_EQ(s.fires(), 100);
  s.at(90'000, [&] { s.open_dialog(); });
  s.run_to(120'000);  // a dialog holds the blink: nothing to do
  EXPECT_EQ(s.fires(), 100);
}

}  // namespace
}  // namespace zanbo::testing
