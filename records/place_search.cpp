/*
 * Finds a score's slot and opens it by shifting; a -1 must never reach the shift.
 */
#include "records/place_search.h"

namespace zanbo {

int16 place_search(const winners_list& winners, int16 score) {
  for (int16 i = 0; i < table_places; ++i) {
    if (winners[i].points < score) return i;
  }
  return -1;
}

void enter_result(winners_table& table, int place, int16 score) {
  // Bottom up, so each entry is copied before it is overwritten.
  for (int j = table_places - 1; j > place; --j) table.winners[j] = table.winners[j - 1];
  table.winners[place].points = score;
  assign_name(table.winners[place], QString());
  table.winners_dirty = true;
}

}  // namespace zanbo
