#include "records/own_entries.h"

#include "records/ansi_names.h"
#include "records/place_search.h"

namespace zanbo {

namespace {

// A name as it reads back from the file: a character the code page lacks comes back as "?".
QString as_stored(const QString& name) { return decode_name(encode_name(name)); }

}  // namespace

void own_entries::add(int16 points) {
  entry e;
  e.points = points;
  e.name = fitted_name(QString());
  entries_.push_back(e);
}

void own_entries::name_newest(const QString& name) {
  if (!entries_.empty()) entries_.back().name = fitted_name(name);
}

void own_entries::find_again(const winners_table& table, entry& e) {
  e.place = -1;
  int seen = 0;
  for (int k = 0; k < table_places; ++k) {
    if (table.winners[k].points != e.points || seen++ < e.same_above) continue;
    if (table.winners[k].name == e.stored_name) e.place = k;
    break;
  }
  // Not where game ends leave it (the file was put back or replaced by hand): enter it again.
  if (e.place < 0) e.state = entry::waiting;
}

bool own_entries::enter(winners_table& table, entry& e) {
  e.place = place_search(table.winners, e.points);
  if (e.place < 0) {
    e.state = entry::gone;  // better scores have filled the table meanwhile
    return false;
  }
  e.same_above = 0;
  for (int k = 0; k < e.place; ++k) e.same_above += table.winners[k].points == e.points;
  enter_result(table, e.place, e.points);
  assign_name(table.winners[e.place], e.name);
  e.stored_name = as_stored(e.name);
  e.state = entry::in_file;
  return true;
}

bool own_entries::bring_into(winners_table& table) {
  next_ = entries_;
  bool changed = false;
  for (entry& e : next_) {
    if (e.state == entry::in_file) find_again(table, e);
    if (e.state == entry::waiting) {
      changed = enter(table, e) || changed;
    } else if (e.state == entry::in_file && e.stored_name != as_stored(e.name)) {
      assign_name(table.winners[e.place], e.name);
      e.stored_name = as_stored(e.name);
      changed = true;
    }
  }
  return changed;
}

void own_entries::settle(bool written) {
  if (entries_.empty() || next_.size() != entries_.size()) return;
  if (written) {
    // Nothing waits any more; the newest is kept, to be named, found again and shown in red.
    entries_.assign(next_.end() - 1, next_.end());
  } else {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].place = next_[i].place;
  }
  next_.clear();
}

bool own_entries::anything_waits() const {
  for (const entry& e : entries_) {
    if (e.state == entry::waiting || (e.state == entry::in_file && e.stored_name != as_stored(e.name))) return true;
  }
  return false;
}

}  // namespace zanbo
