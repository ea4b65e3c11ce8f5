#pragma once
// This game's entries in a winners' table that other games started in the same folder change too.
// Nothing here touches the disk: each step hands in the table as it was just read and writes back
// what comes out.
#include <QString>

#include <vector>

#include "records/winner_record.h"

namespace zanbo {

class own_entries {
 public:
  // What became of the write of the table of the last bring_into.
  enum class write_outcome {
    written,    // it is in the file
    untouched,  // nothing was written (no lock, a file not read, nothing to write)
    uncertain,  // the write failed on its way (an fsync, a close): its bytes may be in the file
  };

  // A game end's score, to be entered with a blank name where the place search puts it.
  void add(int16 points);
  // The name typed for the newest entry (fitted to the field).
  void name_newest(const QString& name);

  // Brings this game's entries into `table`, the file as read: one that waits is entered where the
  // place search puts it now, one already there is found again and given its name. True when `table`
  // changed, and so has to be written.
  bool bring_into(winners_table& table);
  // What became of the table of the last bring_into. Not written, the entries wait for the next step,
  // which works on the file as it is by then.
  void settle(write_outcome outcome);

  bool anything_waits() const;
  // Where the newest entry stands in the table of the last bring_into; -1 when it has no place there,
  // or when this game has made no entry.
  int newest_place() const { return entries_.empty() ? -1 : entries_.back().place; }

  // The entries that wait to be written, as they are to be stored.
  struct waiting_entry {
    QString name;
    int16 points;
  };
  std::vector<waiting_entry> waiting() const;

 private:
  // Other games only insert entries and name their own, and an entry with the same points goes below
  // those already there. So an entry is found again by its points and by how many entries with the
  // same points stood above it when it was written: those stay above it.
  struct entry {
    int16 points = 0;
    QString name;         // fitted to the field
    QString stored_name;  // as the file holds it, once written
    int same_above = 0;
    enum { waiting, in_file, gone } state = waiting;
    int place = -1;
  };

  // Where `e`, as it was written, stands in `table`; -1 when it is not there.
  static int place_in(const winners_table& table, const entry& e);
  static void find_again(const winners_table& table, entry& e);
  static bool enter(winners_table& table, entry& e);
  bool take_what_a_failed_write_left(const winners_table& table);
  static bool waits(const entry& e);

  std::vector<entry> entries_;  // oldest first; older ones stay only while they wait
  std::vector<entry> next_;     // the entries as the last bring_into left them
  std::vector<entry> tried_;    // the entries as a write that may have landed put them in the file
};

}  // namespace zanbo
