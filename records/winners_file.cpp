/*
 * enter, name_entry, refresh and save share one step: lock, reread the file, merge this game's
 * entries into a copy, write it if it changed, then settle the entries by the outcome. enter and
 * name_entry queue their change before that step and read the entry's place after it. load comes
 * first, as it sets the path that is locked and written.
 */
#include "records/winners_file.h"

#include <cstdio>

#include "files/regular_file.h"
#include "records/table_file.h"
#include "records/table_lock.h"

namespace zanbo {

winners_table winners_file::load(const QString& path) {
  path_ = path;
  read_ = load_winners(path);
  return read_;
}

const char* winners_file::step(winners_table& table) {
  const table_lock lock = table_lock::take(path_);
  const char* held_back = lock.held() ? nullptr : "таблицу держит другая игра";
  if (lock.held()) {
    const table_read now = reread_winners(path_);
    // A whole read also clears the dirty mark left by a failed start-up load, so that old table no
    // longer forces a write.
    if (now.outcome == table_read::whole) read_ = winners_table{now.winners, false};
    // The table this game knows stays what was read last; none is written over a file not read.
    if (now.outcome == table_read::unreadable) held_back = "файл таблицы не прочитан целиком";
  }
  winners_table next = read_;
  // bring_into stands on the left because || would skip it for a dirty table, and the entries
  // would miss next.
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool written = changed && held_back == nullptr && save_winners(path_, next);
  if (changed && held_back == nullptr && !written) held_back = "запись не удалась";
  entries_.settle(written || !changed);
  if (written) {
    next.winners_dirty = false;
    read_ = next;
  }
  // The caller sees entries that still wait, while read_ holds them only once written.
  table = next;
  return changed && !written ? held_back : nullptr;
}

int winners_file::enter(winners_table& table, int16 score) {
  entries_.add(score);
  step(table);
  return entries_.newest_place();
}

int winners_file::name_entry(winners_table& table, const QString& name) {
  entries_.name_newest(name);
  step(table);
  return entries_.newest_place();
}

int winners_file::refresh(winners_table& table) {
  step(table);
  return entries_.newest_place();
}

bool winners_file::save(winners_table& table) {
  if (!table.winners_dirty && !entries_.anything_waits()) return true;
  const char* why = step(table);
  if (entries_.anything_waits()) {
    std::fprintf(stderr, "winzanbo: новая запись таблицы победителей не сохранена в %s: %s\n",
                 native_path(path_).constData(), why != nullptr ? why : "запись не удалась");
    return false;
  }
  return why == nullptr;
}

}  // namespace zanbo
