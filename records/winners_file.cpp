#include "records/winners_file.h"

#include <cerrno>
#include <cstdio>

#include "files/regular_file.h"
#include "records/table_file.h"
#include "records/whole_file.h"

namespace zanbo {

namespace {

QByteArray lock_refusal_text(const table_lock& lock) {
  if (lock.refused() == table_lock::refusal::impossible)
    return "таблицу не удалось запереть: " + error_text(lock.error());
  return "таблицу держит другая игра";
}

QByteArray unread_text(const table_read& now) {
  // A descriptor that could not be had is no fault of the file's.
  if (now.error == EMFILE || now.error == ENFILE) return "файл таблицы не прочитан: " + error_text(now.error);
  return "файл таблицы не прочитан целиком";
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
  lock_refused_ = !lock.held() && lock.refused() != table_lock::refusal::impossible;
  if (lock.held()) {
    const table_read now = reread_winners(path_);
    if (now.outcome == table_read::whole) read_ = winners_table{now.winners, false};
    // The table this game knows stays what was read last; none is written over a file not read.
    if (now.outcome == table_read::unreadable) held_back = unread_text(now);
  }
  winners_table next = read_;
  const bool changed = entries_.bring_into(next) || read_.winners_dirty;
  next.winners_dirty = changed;
  const bool tried = changed && held_back.isEmpty();
  const bool written = tried && save_winners(path_, next);
  if (tried && !written) held_back = "запись не удалась";
  using outcome = own_entries::write_outcome;
  entries_.settle(written ? outcome::written : tried ? outcome::uncertain : outcome::untouched);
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
  if (why.isEmpty()) why = "запись не удалась";
  const std::vector<own_entries::waiting_entry> lost = entries_.waiting();
  for (const own_entries::waiting_entry& e : lost) {
    std::fprintf(stderr, "winzanbo: новая запись таблицы победителей не сохранена в %s: %s (имя «%s», результат %d)\n",
                 native_path(path_).constData(), why.constData(), e.name.trimmed().toUtf8().constData(), e.points);
  }
  return lost.empty() && !table.winners_dirty;
}

}  // namespace zanbo
