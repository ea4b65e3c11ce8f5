#pragma once
// The winners' table, one owner for the whole run: the file with its lock, the table as last read or
// written, this game's own entries, and `new_entry`, the place of the entry the current game made.
// It offers the game end's steps on the file; the window runs them in their order, with its dialogs
// in between. None of the steps during the run waits for the lock: an entry that another holder of
// the lock holds back stays pending, and the window asks again (refresh) until it lands. Only the
// exit waits, and not for long.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "records/winners_file.h"
#include "records/winner_record.h"

namespace zanbo {

class winners_store {
 public:
  // How long the exit waits for another holder of the lock: far longer than a save takes, short
  // enough that a game closed while another player holds the lock still ends at once.
  static constexpr int exit_wait_ms = 1000;

  // What each step on the file needs made for it first, kept for as long as the step takes (the
  // window lets its spare descriptors go); nothing unless given.
  using step_room = std::function<std::shared_ptr<void>()>;
  void make_room_with(step_room room) { room_ = std::move(room); }

  // The start-up load of `path`; the record it gives.
  int16 load(const QString& path);

  const winners_table& table() const { return table_; }
  int16 new_entry() const { return new_entry_; }
  // The best score is place 1 of the table as last read, which another game may have raised.
  int16 record() const { return table_.winners[0].points; }

  // A game end's first step: the place `score` earns in the file as it is now (-1: none), entered
  // there with a blank name and written at once, or pending.
  int16 enter_score(int16 score);
  // Its second, once the player has typed a name for that entry: the name written at once, or pending.
  void name_entry(const QString& name);

  // The file read again, whatever is pending written; this game's entry where it stands now.
  void refresh();

  // An entry of this game's is pending; and only because another holds the lock (so that asking
  // again soon lands it). Why it is pending, in the player's words.
  bool entry_waits() const { return file_.waits(); }
  bool waits_for_the_lock() const { return file_.waits_for_the_lock(); }
  QByteArray held_back() const { return file_.held_back(); }

  // A new game has made no entry yet: no row is this game's.
  void new_game() { new_entry_ = -1; }

  // At exit: whatever still waits, or a table that failed to load, is written.
  void save();

 private:
  std::shared_ptr<void> room() const { return room_ ? room_() : nullptr; }

  step_room room_;
  winners_file file_;
  winners_table table_;
  int16 new_entry_ = -1;
};

}  // namespace zanbo
