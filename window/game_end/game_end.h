#pragma once
// The end of a game: the place a score earns in the winners' table, the name dialog, the table dialog.
#include "records/winner_record.h"
#include "rules/game.h"

class QWidget;

namespace zanbo {

class winners_file;

// The rest of the game end, after the rules have marked it over: the place search in the file as it is
// now and the entry written there at once with a blank name, then the name dialog and the name written;
// or the message box; then the table dialog; then the record, from place 1 of the table as read.
void finish_game(QWidget* owner, winners_file& file, winners_table& table, game& g);

// "Таблица победителей" from the menu: the file as it is now, this game's entry red where it stands
// now; then the record, from place 1.
void show_current_table(QWidget* owner, winners_file& file, winners_table& table, game& g);

// The table dialog, modal over `owner`; row `new_entry` (when 0 or more) is red.
void show_winners_table(QWidget* owner, const winners_table& table, int16 new_entry);

// The texts of the game-over message box.
inline constexpr const char16_t* game_over_text = u"Вы не попали в таблицу победителей.";
inline constexpr const char16_t* game_over_title = u"Игра окончена";

}  // namespace zanbo
