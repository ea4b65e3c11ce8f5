#include "game.h"

namespace zanbo {

void game::fingame() {
  turn_.drop();
  s_.game_over = flag_true;
  s_.finish_enabled = false;
  scr_.enable_finish(false);
  s_.undo_enabled = false;
  scr_.enable_undo(false);
  // The end is told with the turn that brought it, before the game end's dialogs take over.
  turn_over();
  scr_.game_ended(s_.score);
}

}  // namespace zanbo
