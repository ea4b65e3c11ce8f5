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

int own_entries::place_in(const winners_table& table, const entry& e) {
  int seen = 0;
  for (int k = 0; k < table_places; ++k) {
    if (table.winners[k].points != e.points || seen++ < e.same_above) continue;
    return table.winners[k].name == e.stored_name ? k : -1;
  }
  return -1;
}

void own_entries::find_again(const winners_table& table, entry& e) {
  e.place = place_in(table, e);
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

// Where the failed write's bytes are in the file, the entries stand as it put them: entered or named
// already, not to be entered a second time. The table is then written again, to be synced.
bool own_entries::take_what_a_failed_write_left(const winners_table& table) {
  bool taken = false;
  for (std::size_t i = 0; i < tried_.size() && i < next_.size(); ++i) {
    const entry& tried = tried_[i];
    entry& e = next_[i];
    if (tried.state != entry::in_file || place_in(table, tried) < 0) continue;
    if (e.state == entry::in_file && e.stored_name == tried.stored_name && e.same_above == tried.same_above) continue;
    e.state = entry::in_file;
    e.stored_name = tried.stored_name;
    e.same_above = tried.same_above;
    taken = true;
  }
  return taken;
}

bool own_entries::bring_into(winners_table& table) {
  next_ = entries_;
  bool changed = take_what_a_failed_write_left(table);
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

void own_entries::settle(write_outcome outcome) {
  if (entries_.empty() || next_.size() != entries_.size()) return;
  if (outcome == write_outcome::written) {
    // Nothing waits any more; the newest is kept, to be named, found again and shown in red.
    entries_.assign(next_.end() - 1, next_.end());
    tried_.clear();
  } else {
    for (std::size_t i = 0; i < entries_.size(); ++i) entries_[i].place = next_[i].place;
    if (outcome == write_outcome::uncertain) tried_ = next_;
  }
  next_.clear();
}

bool own_entries::waits(const entry& e) {
  return e.state == entry::waiting || (e.state == entry::in_file && e.stored_name != as_stored(e.name));
}

bool own_entries::anything_waits() const {
  for (const entry& e : entries_) {
    if (waits(e)) return true;
  }
  return false;
}

std::vector<own_entries::waiting_entry> own_entries::waiting() const {
  std::vector<waiting_entry> out;
  for (const entry& e : entries_) {
    if (waits(e)) out.push_back({e.name, e.points});
  }
  return out;
}

}  // namespace zanbo
