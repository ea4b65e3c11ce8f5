#pragma once
// Where a score enters the winners' table, and the shift that makes room for it.
#include "records/winner_record.h"

namespace zanbo {

// The first place from the top whose points are strictly lower than the score, or -1 when none is.
int16 place_search(const winners_list& winners, int16 score);

// Moves the entries from `place` on down one place (the last one is lost), puts the score there with a
// blank name and marks the table dirty.
void enter_result(winners_table& table, int place, int16 score);

}  // namespace zanbo
