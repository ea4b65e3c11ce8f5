#pragma once
// Russian texts that screen readers read for the board and the previews.
#include <QString>
#include <array>

#include "rules/types.h"

namespace zanbo {

QString colour_name(int colour);  // "красный" .. "жёлтый"; empty for 0
QString cell_place(int cell);     // "ряд 3, столбец 5"
QString cell_name(int cell, int value, bool selected);
QString preview_slot_name(int slot, int colour);
QString previews_name(const std::array<cell_value, next_count>& next);  // the announced colours, 0 empty

}  // namespace zanbo
