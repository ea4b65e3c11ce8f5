#pragma once
// The end of a game: the place a score earns in the winners' table, the name dialog, the table dialog.
#include "records/winners_store.h"
#include "rules/types.h"

class QWidget;

namespace zanbo {

class pending_entry;

// What a game end leaves: where its entry stands (-1: none) and the record, place 1 of the table.
struct game_end_result {
  int16 place = -1;
  int16 record = 0;
};

// The game end after the rules have marked the game over: the score entered in the table with a blank
// name, then the name dialog and the name written; or the message box; then the table dialog. Where
// the entry stands and the record, for the window to show once the dialogs have closed. No step waits
// for the table's lock: an entry it holds back is `pending`, tried again until it lands.
game_end_result finish_game(QWidget* owner, winners_store& winners, pending_entry& pending, int16 score);

// "Таблица победителей" from the menu: the file as it is now, this game's entry red where it stands
// now. The record, which another game may have raised.
int16 show_current_table(QWidget* owner, winners_store& winners, pending_entry& pending);

// The table dialog, modal over `owner`; row `new_entry` (when 0 or more) is red.
void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry);

}  // namespace zanbo
