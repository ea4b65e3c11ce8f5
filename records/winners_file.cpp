#include "records/winners_file.h"

#include <sys/stat.h>

#include <QLockFile>

#include "records/regular_file.h"
#include "records/table_file.h"

namespace zanbo {

winners_table winners_file::load(const QString& path) {
  path_ = path;
  read_ = load_winners(path);
  return read_;
}

void winners_file::step(winners_table& table) {
  const QString lock_path = path_ + QStringLiteral(".lock");
  QLockFile lock(lock_path);
  lock.setStaleLockTime(stale_lock_ms);
  // Only a lock file that is a regular file, or none, is waited on: a directory, a link or a FIFO
  // under that name is nobody's lock, and reading a FIFO would never return.
  struct stat st {};
  if (::lstat(native_path(lock_path).constData(), &st) != 0 || S_ISREG(st.st_mode)) lock.tryLock(lock_wait_ms);
  // A file that cannot be read now leaves what was read last, as the table this game knows.
  if (const std::optional<winners_list> now = reread_winners(path_)) read_ = winners_table{*now, false};
  winners_table next = read_;
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool written = changed && save_winners(path_, next);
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
