/*
 * Runs each step on the file with the room it needs and keeps the shown table and the current
 * game's row in line with the result.
 */
#include "records/winners_store.h"

namespace zanbo {

int16 winners_store::load(const QString& path) {
  table_ = file_.load(path);
  return record();
}

int16 winners_store::enter_score(int16 score) {
  const std::shared_ptr<void> made = room();
  new_entry_ = static_cast<int16>(file_.enter(table_, score, 0));
  return new_entry_;
}

void winners_store::name_entry(const QString& name) {
  const std::shared_ptr<void> made = room();
  // Without a placed entry the name is dropped, so it cannot land on an earlier game's entry.
  if (new_entry_ >= 0) new_entry_ = static_cast<int16>(file_.name_entry(table_, name, 0));
}

void winners_store::refresh() {
  const std::shared_ptr<void> made = room();
  const int place = file_.refresh(table_, 0);
  // Other games may have moved this game's entry, or pushed it out.
  if (new_entry_ >= 0) new_entry_ = static_cast<int16>(place);
}

void winners_store::save() {
  const std::shared_ptr<void> made = room();
  file_.save(table_, exit_wait_ms);
}

}  // namespace zanbo
