#include "records/winners_file.h"

#include <QLockFile>

#include "records/table_file.h"

namespace zanbo {

winners_table winners_file::load(const QString& path) {
  path_ = path;
  read_ = load_winners(path);
  return read_;
}

void winners_file::step(winners_table& table) {
  QLockFile lock(path_ + QStringLiteral(".lock"));
  lock.setStaleLockTime(stale_lock_ms);
  // Where no lock file can be made, no table can be written either (a save is a new file renamed over
  // the old one), so going on without the lock harms nobody and keeps the rules of a failed save.
  const bool may_write = lock.tryLock(lock_wait_ms) || lock.error() != QLockFile::LockFailedError;
  if (may_write) {
    // A file that cannot be read now leaves what was read last, as the table this game knows.
    if (const std::optional<winners_list> now = reread_winners(path_)) read_ = winners_table{*now, false};
  }
  winners_table next = read_;
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool written = changed && may_write && save_winners(path_, next);
  entries_.settle(written || !changed);
  if (written) {
    next.winners_dirty = false;
    read_ = next;
  }
  table = next;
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

void winners_file::save(winners_table& table) {
  if (table.winners_dirty || entries_.anything_waits()) step(table);
}

}  // namespace zanbo
