#pragma once
// The winners' table file shared by every game started in the same folder. The file is the truth: each
// use of the table reads it again, and each change is one step of reading, changing and writing under
// a lock file beside it (the path with ".lock" added), so two games ending at once both land and keep
// each other's bytes. A lock that no game is using (a name that is no regular file, garbage, a holder
// that is stopped or gone, or one held longer than any save takes) is not waited on and never costs
// the entry: the step reads, merges and writes all the same. A lock that a live game holds is waited
// on for a moment (lock_wait_ms); then the file is left alone and the entry waits for the next step,
// and the exit, the last chance, writes it after a longer moment in any case. A write that fails (a
// full disk) leaves the file as it was and the table dirty; the next step or the exit writes it.
#include <QString>

#include "records/own_entries.h"
#include "records/winner_record.h"

namespace zanbo {

class winners_file {
 public:
  // The start-up load of `path` (load_winners, unchanged); the later steps use the same file.
  winners_table load(const QString& path);

  // A game end: the place `score` earns in the file as it is now, entered there with a blank name and
  // written at once; -1 when it earns none. `table` becomes the table as written (or as it waits).
  int enter(winners_table& table, int16 score);

  // The name for the entry of the last `enter`, written at once; where that entry stands now, or -1.
  int name_entry(winners_table& table, const QString& name);

  // The file read again into `table`, writing whatever still waits; where the last entry stands now,
  // or -1 (also when this run has made none).
  int refresh(winners_table& table);

  // At exit: the same step, taken when something waits or the table is dirty.
  void save(winners_table& table);

  // How long a step waits for a lock that a live game holds, and the exit, the last chance; after how
  // long a held lock counts as hung, since no save takes that long; and after how long a lock that
  // nobody releases is taken over (one whose process is gone is taken over at once).
  static constexpr int lock_wait_ms = 200;
  static constexpr int exit_lock_wait_ms = 1000;
  static constexpr int hung_lock_ms = 2000;
  static constexpr int stale_lock_ms = 30000;

 private:
  void step(winners_table& table, bool last_chance = false);

  QString path_;
  winners_table read_;  // the file as last read, dirty while a failed start-up load waits to be written
  own_entries entries_;
};

}  // namespace zanbo
