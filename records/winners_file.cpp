/*
 * Merges this run's own entries into a freshly read table and writes the result back while the
 * lock is held. load comes first, since it sets the path and the table that later steps start
 * from. Entering, naming and refreshing all go through step, then ask where the newest entry
 * stands in the merged table. The exit takes the same step only when the table is dirty or an
 * entry waits.
 */
#include "records/winners_file.h"

#include <cerrno>
#include <cstdio>

#include "records/table_file.h"
#include "records/save_report.h"
#include "texts/winners_texts.h"

namespace zanbo {

namespace {

QByteArray with_cause(const char* text, int error) {
  return QString::fromUtf8(text).arg(QString::fromUtf8(error_text(error))).toUtf8();
}

QByteArray lock_refusal_text(const table_lock& lock) {
  if (lock.refused() == table_lock::refusal::impossible) return with_cause(texts::table_not_lockable, lock.error());
  return texts::table_held;
}

QByteArray unread_text(const table_read& now) {
  // A descriptor that could not be had is no fault of the file's.
  if (now.error == EMFILE || now.error == ENFILE) return with_cause(texts::table_not_read, now.error);
  return texts::table_not_read_whole;
}

}  // namespace

winners_table winners_file::load(const QString& path) {
  path_ = path;
  read_ = load_winners(path);
  return read_;
}

QByteArray winners_file::step(winners_table& table, int wait_ms) {
  const table_lock lock = table_lock::take(path_, wait_ms);
  QByteArray held_back = lock.held() ? QByteArray() : lock_refusal_text(lock);
  // True only for a refusal that may pass, so trying again can help; a lock that is impossible
  // here does not count.
  lock_refused_ = !lock.held() && lock.refused() != table_lock::refusal::impossible;
  if (lock.held()) {
    const table_read now = reread_winners(path_);
    // An outcome neither whole nor unreadable keeps read_, its dirty flag included, and may still
    // be written.
    if (now.outcome == table_read::whole) read_ = winners_table{now.winners, false};
    // The table this game knows stays what was read last; none is written over a file not read.
    if (now.outcome == table_read::unreadable) held_back = unread_text(now);
  }
  // Merging into a copy keeps unwritten entries out of read_, so the next step merges them afresh.
  winners_table next = read_;
  // bring_into must stand left of the ||: after it, a dirty read_ would skip the merge.
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool tried = changed && held_back.isEmpty();
  const bool written = tried && save_winners(path_, next);
  if (tried && !written) held_back = texts::table_not_written;
  using outcome = own_entries::write_outcome;
  // Nothing to write is as good as written: an entry that found no place waits for nothing.
  entries_.settle(written || !changed ? outcome::written : tried ? outcome::uncertain : outcome::untouched);
  // After a failed write read_ stays at the last table read, and next stays dirty for the caller.
  if (written) {
    next.winners_dirty = false;
    read_ = next;
  }
  table = next;
  held_back_ = changed && !written ? held_back : QByteArray();
  return held_back_;
}

int winners_file::enter(winners_table& table, int16 score, int wait_ms) {
  entries_.add(score);
  step(table, wait_ms);
  return entries_.newest_place();
}

int winners_file::name_entry(winners_table& table, const QString& name, int wait_ms) {
  entries_.name_newest(name);
  step(table, wait_ms);
  return entries_.newest_place();
}

int winners_file::refresh(winners_table& table, int wait_ms) {
  step(table, wait_ms);
  return entries_.newest_place();
}

bool winners_file::save(winners_table& table, int wait_ms) {
  if (!table.winners_dirty && !entries_.anything_waits()) return true;
  QByteArray why = step(table, wait_ms);
  if (why.isEmpty()) why = texts::table_not_written;
  const std::vector<own_entries::waiting_entry> lost = entries_.waiting();
  for (const own_entries::waiting_entry& e : lost) {
    const QString line = QString::fromUtf8(texts::entry_not_saved)
                             .arg(path_, QString::fromUtf8(why), e.name.trimmed(),
                                  QString::number(e.points));
    std::fputs(line.toUtf8().constData(), stderr);
  }
  // step has replaced table, so the flag tested here is the one it left.
  return lost.empty() && !table.winners_dirty;
}

}  // namespace zanbo
