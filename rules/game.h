#pragma once
// The running game: the state the main window owns, the procedures that change it, and the clock
// that animates it. Read from outside through the accessors; changed only through the operations.
#include <array>
#include <cstdint>
#include <optional>

#include "draws.h"
#include "screen.h"
#include "turn.h"
#include "types.h"

namespace zanbo {

// The state under the names the rest of the program uses.
struct game_state {
  std::array<cell_value, cells> board{};
  std::array<cell_value, next_count> next_balls{};
  std::array<cell_value, cells> undo_board{};
  std::array<cell_value, next_count> undo_next{};
  int16 undo_score = 0;
  std::uint8_t undo_count = 0;
  int16 selected = 0;
  flag16 blink_phase = flag_false;
  std::uint8_t ball_count = 0;
  int16 score = 0;
  int16 record = 0;
  std::array<int16, cells> cell_list{};  // entries 1..80; entry 0 is never used
  int16 cell_list_top = 0;
  flag16 game_over = flag_false;
  flag16 removing = flag_false;
  flag16 sound_on = flag_false;
  bool show_next = false;  // the announced colours are shown
  int16 removed_color = 0;
  // The enabled state of Finish and Undo, which the menu mirrors.
  bool finish_enabled = true;
  bool undo_enabled = false;
  // The clock's own counters, kept from one tick to the next.
  int16 vanish_phase = 0;  // the next removal frame to show, 0..2
  int16 blink_ticks = 0;   // ticks since the last blink step, 0..2
};

class game_setup;

class game {
 public:
  game(screen& scr, draws& rnd) : scr_(scr), rnd_(rnd) {}
  game(const game&) = delete;
  game& operator=(const game&) = delete;

  // ---- operations ----
  // A new game; a turn waiting for a removal belongs to the game replaced and goes no further.
  void newgame();
  // A press on a board cell. A move whose run is being removed stops there; the clock's last removal
  // frame lets it go on.
  void field_MouseDown(int16 Index);
  // Takes back the last move; asked for when none can be made, it only says so.
  void undo_proc();
  // Ends the game (the menu's Finish, or the 81st ball) and hands over to the game end of the screen;
  // a turn waiting for a removal goes no further.
  void fingame();
  // The program is closing: a turn waiting for its removal goes no further.
  void drop_turn() { turn_.drop(); }
  // The 100 ms tick: the removal frames, the blink of the selected ball, and the turn that waited for
  // the removal. window_enabled is false while a modal dialog or message box of the program is open.
  void Timer1_Timer(bool window_enabled);
  // The ticks from now to the first one that can show, play or resume anything, while the window
  // stays enabled (or disabled) as given; none while no tick can. The ticks before it only count.
  std::optional<int> ticks_to_change(bool window_enabled) const;
  // n ticks slept through, each of which would have changed nothing (fewer than ticks_to_change):
  // the count as they would have left it.
  void skip_ticks(std::int64_t n, bool window_enabled);
  void set_sound(bool on);
  void set_show_next(bool on);
  // The record text follows `record`.
  void set_record(int16 value);

  // The walk and the run scan, also used on their own by tools that check them.
  flag16 found_path(int16 i, int16 j);
  // Removes the runs through Index and starts their animation (sets `removing`); true when it did.
  // `flag` says whether what is removed scores: award_points for the moved ball, no_points for a new one.
  flag16 was_removed(int16 Index, flag16 flag);

  // ---- the state, read only ----
  const std::array<cell_value, cells>& board() const { return s_.board; }
  const std::array<cell_value, next_count>& next_balls() const { return s_.next_balls; }
  const std::array<cell_value, cells>& undo_board() const { return s_.undo_board; }
  const std::array<cell_value, next_count>& undo_next() const { return s_.undo_next; }
  int16 undo_score() const { return s_.undo_score; }
  std::uint8_t undo_count() const { return s_.undo_count; }
  int16 selected() const { return s_.selected; }
  flag16 blink_phase() const { return s_.blink_phase; }
  std::uint8_t ball_count() const { return s_.ball_count; }
  int16 score() const { return s_.score; }
  int16 record() const { return s_.record; }
  const std::array<int16, cells>& cell_list() const { return s_.cell_list; }
  int16 cell_list_top() const { return s_.cell_list_top; }
  flag16 game_over() const { return s_.game_over; }
  flag16 removing() const { return s_.removing; }
  flag16 sound_on() const { return s_.sound_on; }
  bool show_next() const { return s_.show_next; }
  int16 removed_color() const { return s_.removed_color; }
  bool finish_enabled() const { return s_.finish_enabled; }
  bool undo_enabled() const { return s_.undo_enabled; }
  int16 vanish_phase() const { return s_.vanish_phase; }
  int16 blink_ticks() const { return s_.blink_ticks; }
  // A move turn is suspended at its removal wait.
  bool turn_waiting() const { return turn_.pending(); }

 private:
  friend class game_setup;  // tests and tools lay out positions through it

  // Where a turn waits for the removal that was_removed has just started; the clock resumes it.
  struct removal_wait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  turn move_turn(int16 Index);
  void end_turn_if_done();
  void turn_over() { scr_.report({.what = what_happened::kind::turn_over}); }
  void take_snapshot();
  void show_removal_frame(int sprite);
  void blink_step(bool window_enabled);

  game_state s_;
  turn turn_;  // the move turn, while it waits for a removal
  screen& scr_;
  draws& rnd_;
};

}  // namespace zanbo
