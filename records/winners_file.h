#pragma once
// The winners' table file shared by every game started in the same folder. The file is the truth: each
// use of the table reads it again, and each change is one step of reading, changing and writing under
// the kernel's lock beside it (table_lock), so games ending at once all land and keep each other's
// bytes. The table is written only under that lock and only over a file just read whole (or where
// there is none): a file that could not be read is never written over, so a read error costs no entry
// of anyone's. Whatever cannot be written then (the lock held by another, a file that cannot be read,
// a full disk) leaves the file as it was; this game's entries wait for the next step, and the exit
// says on stderr which could not be saved. A write that failed on its way may have left its bytes in
// the file: the next step finds this game's entries there and neither loses nor doubles them.
#include <QByteArray>
#include <QString>

#include "records/own_entries.h"
#include "records/table_lock.h"
#include "records/winner_record.h"

namespace zanbo {

class winners_file {
 public:
  // Each step waits for a live holder of the lock up to `wait_ms`; 0 tries once and never waits.
  static constexpr int wait_as_long_as_a_save = table_lock::live_holder_wait_ms;

  // The start-up load of `path` (load_winners, unchanged); the later steps use the same file.
  winners_table load(const QString& path);

  // A game end: the place `score` earns in the file as it is now, entered there with a blank name and
  // written at once; -1 when it earns none. `table` becomes the table as written (or as it waits).
  int enter(winners_table& table, int16 score, int wait_ms = wait_as_long_as_a_save);

  // The name for the entry of the last `enter`, written at once; where that entry stands now, or -1.
  int name_entry(winners_table& table, const QString& name, int wait_ms = wait_as_long_as_a_save);

  // The file read again into `table`, writing whatever still waits; where the last entry stands now,
  // or -1 (also when this run has made none).
  int refresh(winners_table& table, int wait_ms = wait_as_long_as_a_save);

  // At exit: the same step, taken when something waits or the table is dirty; what still waits after
  // it is said on stderr, entry by entry. False when something could not be saved.
  bool save(winners_table& table, int wait_ms = wait_as_long_as_a_save);

  // Whether an entry of this game's waits to be written after the last step; and whether only another
  // holder of the lock holds it back, so that a step as soon as the lock is free lands it.
  bool waits() const { return entries_.anything_waits(); }
  bool waits_for_the_lock() const { return waits() && lock_refused_; }
  // Why the last step left an entry waiting, in the player's words; empty when nothing waits.
  QByteArray held_back() const { return waits() ? held_back_ : QByteArray(); }

 private:
  // Why the step wrote nothing, for the exit's message; empty when it had nothing to hold it.
  QByteArray step(winners_table& table, int wait_ms);

  QString path_;
  winners_table read_;  // the file as last read, dirty while a failed start-up load waits to be written
  own_entries entries_;
  QByteArray held_back_;
  bool lock_refused_ = false;
};

}  // namespace zanbo
