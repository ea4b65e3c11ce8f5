#pragma once
// One entry of the winners' table and the table as the game keeps it in memory.
#include <QString>

#include <array>

#include "rules/types.h"

namespace zanbo {

inline constexpr int name_length = 20;
inline constexpr int table_places = 15;

struct winner_record {
  QString name = QString(name_length, QChar(0));  // never filled: 20 zero characters
  int16 points = 0;
};

using winners_list = std::array<winner_record, table_places>;

struct winners_table {
  winners_list winners{};
  bool winners_dirty = false;
};

// A text as a name field holds it: its first 20 characters, blank-filled at the end. A character made of
// several code units (a surrogate pair, a letter with its accents) is kept whole or not at all.
QString fitted_name(const QString& text);

inline void assign_name(winner_record& entry, const QString& text) { entry.name = fitted_name(text); }

}  // namespace zanbo
