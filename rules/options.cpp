/*
 * Stores the record or an option in the state, then tells the screen.
 */
#include "game.h"
#include "number_text.h"

namespace zanbo {

void game::set_record(int16 value) {
  s_.record = value;
  scr_.set_record_text(number_text(value));
}

// True is stored as -1, false as 0.
void game::set_sound(bool on) {
  s_.sound_on = on ? flag_true : flag_false;
  scr_.mark_sound(on);
}

void game::set_show_next(bool on) {
  s_.show_next = on;
  scr_.show_previews(on);
}

}  // namespace zanbo
