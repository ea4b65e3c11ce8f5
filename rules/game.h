#pragma once
// The running game: the state the main window owns, and the procedures that change it.
#include <array>
#include <cstdint>

#include "draws.h"
#include "screen.h"
#include "types.h"

namespace zanbo {

class game {
 public:
  game(screen& scr, draws& rnd) : scr_(scr), rnd_(rnd) {}

  // The state, under the names the rest of the program uses.
  std::array<cell_value, cells> board{};
  std::array<cell_value, 3> next_balls{};
  std::array<cell_value, cells> undo_board{};
  std::array<cell_value, 3> undo_next{};
  int16 undo_score = 0;
  std::uint8_t undo_count = 0;
  int16 selected = 0;
  flag16 blink_phase = flag_false;
  std::uint8_t ball_count = 0;
  int16 score = 0;
  int16 record = 0;
  std::array<int16, 81> cell_list{};  // entries 1..80; entry 0 is never used
  int16 cell_list_top = 0;
  flag16 game_over = flag_false;
  flag16 removing = flag_false;
  flag16 sound_on = flag_false;
  int16 removed_color = 0;
  int16 new_entry = 0;

  // Mirrors of the two menu items whose enabled state is part of the game.
  bool finish_enabled = true;
  bool undo_enabled = false;

  // Advanced by every new game and every game end. A turn that waited compares it afterwards:
  // when it changed, the turn's game was replaced or ended and the turn stops there.
  std::uint32_t game_serial = 0;

  void newgame();
  flag16 found_path(int16 i, int16 j);
  flag16 was_removed(int16 Index, flag16 flag);
  void field_MouseDown(int16 Index);
  void undo_proc();
  // Marks the game over and hands over to the game end of the screen.
  void fingame();
  // Ends a turn that is waiting for a removal, as when the program closes during the wait.
  void abandon_turn();

  // The record text follows `record`.
  void set_record(int16 value);

  screen& scr() { return scr_; }

 private:
  void take_snapshot();
  void place_new_balls();

  screen& scr_;
  draws& rnd_;
};

}  // namespace zanbo
