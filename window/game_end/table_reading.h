#pragma once
// The winners' table as a screen reader reads it: each place's row in words (the new entry's red as
// "ваше место"), and a run of places nobody has taken yet as one text ("Места 3–15: пусто").
#include <QString>
#include <array>

#include "records/winner_record.h"

namespace zanbo {

// What the label of place k + 1 says; empty for a place read with the run of empty places before it.
std::array<QString, table_places> places_read_aloud(const winners_list& winners, int16 new_entry);

// What a name label shows: the name up to its first zero character, trailing blanks kept.
QString shown_name(const QString& name);

}  // namespace zanbo
