#include "records/winners_store.h"

namespace zanbo {

int16 winners_store::load(const QString& path) {
  table_ = file_.load(path);
  return record();
}

game_end_result winners_store::end_game(int16 score, const std::function<std::optional<QString>()>& ask_name) {
  new_entry_ = static_cast<int16>(file_.enter(table_, score));
  if (new_entry_ >= 0) {
    // Not given (the program ending meanwhile), the entry keeps its blank name.
    if (const std::optional<QString> name = ask_name()) new_entry_ = static_cast<int16>(file_.name_entry(table_, *name));
  }
  return {new_entry_, record()};
}

void winners_store::refresh() {
  const int place = file_.refresh(table_);
  // Other games may have moved this game's entry, or pushed it out.
  if (new_entry_ >= 0) new_entry_ = static_cast<int16>(place);
}

}  // namespace zanbo
