#pragma once
// The winners' table, one owner for the whole run: the file with its lock, the table as last read or
// written, this game's own entries, and `new_entry`, the place of the entry the current game made.
#include <QString>

#include <functional>
#include <optional>

#include "records/winners_file.h"
#include "records/winner_record.h"

namespace zanbo {

// What a game end leaves: where its entry stands (-1: none) and the record, place 1 of the table.
struct game_end_result {
  int16 place = -1;
  int16 record = 0;
};

class winners_store {
 public:
  // The start-up load of `path`; the record it gives.
  int16 load(const QString& path);

  const winners_table& table() const { return table_; }
  int16 new_entry() const { return new_entry_; }
  // The best score is place 1 of the table as last read, which another game may have raised.
  int16 record() const { return table_.winners[0].points; }

  // A game end: the place `score` earns in the file as it is now, entered there with a blank name and
  // written at once; then, with a place, `ask_name` (nothing when no name was given) and the name
  // written at once.
  game_end_result end_game(int16 score, const std::function<std::optional<QString>()>& ask_name);

  // The table from the menu: the file read again, this game's entry where it stands now.
  void refresh();

  // A new game has made no entry yet: no row is this game's.
  void new_game() { new_entry_ = -1; }

  // At exit: whatever still waits, or a table that failed to load, is written.
  void save() { file_.save(table_); }

 private:
  winners_file file_;
  winners_table table_;
  int16 new_entry_ = -1;
};

}  // namespace zanbo
