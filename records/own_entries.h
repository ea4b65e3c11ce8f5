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
  // A game end's score, to be entered with a blank name where the place search puts it.
  void add(int16 points);
  // The name typed for the newest entry (fitted to the field).
  void name_newest(const QString& name);

  // Brings this game's entries into `table`, the file as read: one that waits is entered where the
  // place search puts it now, one already there is found again and given its name. True when `table`
  // changed, and so has to be written.
  bool bring_into(winners_table& table);
  // What became of the table of the last bring_into: written, or left as it was (the entries then wait
  // for the next step, which works on the file as it is by then).
  void settle(bool written);

  bool anything_waits() const;
  // Where the newest entry stands in the table of the last bring_into; -1 when it has no place there,
  // or when this game has made no entry.
  int newest_place() const { return entries_.empty() ? -1 : entries_.back().place; }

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

  static void find_again(const winners_table& table, entry& e);
  static bool enter(winners_table& table, entry& e);

  std::vector<entry> entries_;  // oldest first; older ones stay only while they wait
  std::vector<entry> next_;     // the entries as the last bring_into left them
};

}  // namespace zanbo
