#pragma once
// What a turn did, told by the rules at the moment it happens, for whoever tells the player (a screen
// reader's notice, the accessibility mirror). The pictures go their own way, frame by frame.
#include <array>
#include <span>

#include "types.h"

namespace zanbo {

struct what_happened {
  enum class kind {
    selected,      // cell: the ball now selected
    let_go,        // cell: the ball selected until now is not any more (another one, undo, new game)
    moved,         // from -> cell, colour: the selected ball has gone there (and is let go)
    refused,       // from -> cell: no path; the ball stays selected
    removed,       // cells, colour, value: a run gone from the board (its pictures are still vanishing);
                   // value is the points it scored, 0 for a run a new ball made
    vanished,      // the last removal frame is shown: the cells of the removal now show empty tiles
    landed,        // cell, colour: a new ball, also each ball of a new game
    next_colours,  // next: the colours announced now
    score,         // value
    record,        // value
    undone,        // board: the position brought back
    new_game,      // told first, before the new game's balls
    game_over,     // value: the score
    press_ignored, // cell: a press on the board of a finished game
  };
  kind what;
  int cell = -1;
  int from = -1;
  int colour = 0;
  int value = 0;
  std::span<const int16> cells{};
  std::span<const cell_value> board{};
  std::array<cell_value, 3> next{};
};

}  // namespace zanbo
