#pragma once
// Lays out positions for tests and tools: the game's state, writable, where the program itself can
// only read it. Nothing in the program uses this.
#include "rules/game.h"

namespace zanbo {

class game_setup {
 public:
  static game_state& of(game& g) { return g.s_; }
  // The game a window owns.
  template <class owner>
  static game& game_of(owner& o) {
    return o.game_;
  }
};

}  // namespace zanbo
