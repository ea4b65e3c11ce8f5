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
    removed,       // cell, cells, colour, value: the runs through `cell` gone from the board (their pictures
                   // are still vanishing); value is the points scored, 0 for a run a new ball made
    vanished,      // cells: the last removal frame is shown, these cells now show empty tiles
    landed,        // cell, colour: a new ball, also each ball of a new game
    next_colours,  // next: the colours announced now
    score,         // value: the score, told whenever it is set to another value (and by a new game, an undo)
    undone,        // the position before the last move is back
    undo_refused,  // an undo asked for when none can be made
    new_game,      // told first, before the new game's balls
    turn_over,     // the command (a press, a new game, an undo, the end) is done, after its last frame
  };
  kind what;
  int cell = -1;
  int from = -1;
  int colour = 0;
  int value = 0;
  std::span<const int16> cells{};
  std::array<cell_value, next_count> next{};
};

}  // namespace zanbo
