#pragma once
// Test doubles for the rules: draws read from a script, and a screen that records every request.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "rules/draws.h"
#include "rules/game.h"
#include "rules/screen.h"
#include "tests/support/game_setup.h"
#include "tests/support/invariants.h"
#include "tests/support/reachability.h"

namespace zanbo::testing {

// Hands out the u values it was given, in order; running dry is a test failure.
class scripted_draws final : public draws {
 public:
  scripted_draws() = default;
  scripted_draws(std::initializer_list<double> us) : script_(us) {}

  void add(std::initializer_list<double> us) { script_.insert(script_.end(), us); }
  void add(double u) { script_.push_back(u); }
  double u() override {
    if (next_ >= script_.size()) {
      ADD_FAILURE() << "more draws taken than scripted (" << script_.size() << ")";
      return 0.0;
    }
    return script_[next_++];
  }
  std::size_t used() const { return next_; }
  std::size_t left() const { return script_.size() - next_; }

 private:
  std::vector<double> script_;
  std::size_t next_ = 0;
};

// The u value that makes random_cell give `cell`, and random_colour give `c`.
inline double cell_u(int cell) { return (cell + 0.5) / cells; }
inline double colour_u(int c) { return (c - 0.5) / colours; }

struct call {
  enum kind { cell, next, score_text, record_text, finish, undo, play, beep, wait, game_end, frame, sound_mark, previews };
  kind what;
  int a = 0;  // cell, slot, enabled state, sound
  int b = 0;  // sprite, play mode
  std::string text{};
  bool operator==(const call&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const call& c) {
  static constexpr const char* names[] = {"cell",  "next", "score_text", "record_text", "finish",     "undo",
                                          "play",  "beep", "wait",       "game_end",     "frame",      "sound_mark",
                                          "previews"};
  os << names[c.what] << "(" << c.a << ", " << c.b;
  if (!c.text.empty()) os << ", \"" << c.text << "\"";
  return os << ")";
}

// A report as it was told, its cells copied out of the game.
struct told {
  what_happened::kind what;
  int cell = -1, from = -1, colour = 0, value = 0;
  std::vector<int> cells{};
  std::array<cell_value, next_count> next{};
  bool operator==(const told&) const = default;
};

inline told told_of(const what_happened& w) {
  return {w.what, w.cell, w.from, w.colour, w.value, std::vector<int>(w.cells.begin(), w.cells.end()), w.next};
}

inline std::ostream& operator<<(std::ostream& os, const told& t) {
  os << "report(" << static_cast<int>(t.what) << ": cell " << t.cell << ", from " << t.from << ", colour "
     << t.colour << ", value " << t.value << ", cells";
  for (int k : t.cells) os << ' ' << k;
  return os << ")";
}

// Records every request in order, and apart from them every report. What the clock shows on the cells of a pending removal is recorded as
// `frame` calls, so a turn's own pictures and the animation's can be told apart.
class recording_screen final : public screen {
 public:
  std::vector<call> log;
  std::vector<told> reports;
  const game* g = nullptr;
  bool ticking = false;  // the fixture is driving the clock through a removal
  // Runs once at the start of the next removal wait, as a menu command dispatched there would.
  std::function<void()> during_wait;

  void show_cell(int cell, int sprite) override {
    const bool frame = ticking && g != nullptr && g->removing() != 0;
    log.push_back({frame ? call::frame : call::cell, cell, sprite});
  }
  void show_next(int slot, int sprite) override { log.push_back({call::next, slot, sprite}); }
  void set_score_text(const std::string& t) override { log.push_back({call::score_text, 0, 0, t}); }
  void set_record_text(const std::string& t) override { log.push_back({call::record_text, 0, 0, t}); }
  void enable_finish(bool on) override { log.push_back({call::finish, on ? 1 : 0}); }
  void enable_undo(bool on) override { log.push_back({call::undo, on ? 1 : 0}); }
  void mark_sound(bool on) override { log.push_back({call::sound_mark, on ? 1 : 0}); }
  void show_previews(bool on) override { log.push_back({call::previews, on ? 1 : 0}); }
  void play(sound s, play_mode m) override {
    log.push_back({call::play, static_cast<int>(s), static_cast<int>(m)});
  }
  void beep() override { log.push_back({call::beep}); }
  void report(const what_happened& w) override { reports.push_back(told_of(w)); }
  void game_ended(int16 score) override { log.push_back({call::game_end, score}); }

  std::vector<call> only(call::kind k) const {
    std::vector<call> out;
    std::copy_if(log.begin(), log.end(), std::back_inserter(out), [k](const call& c) { return c.what == k; });
    return out;
  }
  std::vector<told> reports_of(what_happened::kind k) const {
    std::vector<told> out;
    std::copy_if(reports.begin(), reports.end(), std::back_inserter(out), [k](const told& t) { return t.what == k; });
    return out;
  }
  int count(call::kind k) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [k](const call& c) { return c.what == k; }));
  }
  bool played(sound s) const {
    return std::any_of(log.begin(), log.end(),
                       [s](const call& c) { return c.what == call::play && c.a == static_cast<int>(s); });
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const call& c : log)
      if (c.what == call::score_text) out.push_back(c.text);
    return out;
  }
};

using board_t = std::array<cell_value, cells>;

// A board drawn as nine rows of nine: '.' empty, '1'..'7' a colour.
inline board_t board_from(std::initializer_list<std::string_view> rows) {
  board_t b{};
  EXPECT_EQ(rows.size(), 9u) << "a board has nine rows";
  int r = 0;
  for (std::string_view row : rows) {
    EXPECT_EQ(row.size(), 9u) << "row " << r << " needs nine cells";
    for (int c = 0; c < 9 && c < static_cast<int>(row.size()); ++c)
      b[r * 9 + c] = row[c] == '.' ? 0 : static_cast<cell_value>(row[c] - '0');
    ++r;
  }
  return b;
}

inline int balls_on(const board_t& b) {
  return static_cast<int>(std::count_if(b.begin(), b.end(), [](cell_value v) { return v != 0; }));
}

// The state invariants that hold between events.
inline ::testing::AssertionResult invariants_hold(const game& g) {
  const std::string why = broken_invariant(g);
  if (!why.empty()) return ::testing::AssertionFailure() << why;
  return ::testing::AssertionSuccess();
}

// A game on a board of our choosing, with a recording screen and scripted draws.
class game_fixture : public ::testing::Test {
 protected:
  recording_screen scr;
  scripted_draws rnd;
  game g{scr, rnd};
  game_state& st = game_setup::of(g);  // where a test lays out its position

  game_fixture() {
    scr.g = &g;
    st.selected = -1;
    st.sound_on = flag_true;
    st.next_balls = {1, 2, 3};
    st.undo_next = g.next_balls();  // as a new game leaves it
  }

  void set_board(const board_t& b) {
    st.board = b;
    st.ball_count = static_cast<std::uint8_t>(balls_on(b));
  }
  void set_board(std::initializer_list<std::string_view> rows) { set_board(board_from(rows)); }
  void put(std::initializer_list<int> cells_, cell_value colour) {
    for (int k : cells_) st.board[k] = colour;
    st.ball_count = static_cast<std::uint8_t>(balls_on(g.board()));
  }
  // A press on a cell; a removal it starts is played out as the window's timer would.
  void press(int cell) {
    g.field_MouseDown(static_cast<int16>(cell));
    if (g.turn_waiting()) play_removals();
  }
  // A press on a ball, then on the target cell.
  void move(int from, int to) {
    press(from);
    press(to);
  }
  // The run scan on its own, with the removal it starts played out.
  bool was_removed(int cell, flag16 points) {
    const bool removed = g.was_removed(static_cast<int16>(cell), points) != 0;
    if (removed) play_removals();
    return removed;
  }
  // The removal wait: logged as `wait`, then the command scripted for it, then the real clock ticks
  // through the removal's three frames (after the last, the waiting turn goes on and may start another).
  void play_removals() {
    while (g.removing() != 0) {
      scr.log.push_back({call::wait});
      if (scr.during_wait) std::exchange(scr.during_wait, nullptr)();
      if (g.removing() == 0) break;  // a new game stopped the animation
      scr.ticking = true;
      do {
        g.Timer1_Timer(true);
      } while (g.vanish_phase() != 0);
      scr.ticking = false;
    }
  }
  // The draws of one new ball: its cell, then its slot's next colour.
  void script_ball(int cell, int next_colour) { rnd.add({cell_u(cell), colour_u(next_colour)}); }
};

}  // namespace zanbo::testing
