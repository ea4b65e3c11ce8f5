#pragma once
// The one form every number takes where the player reads it: the score, the record, the table's
// points and the window position in the settings file.
#include <string>

namespace zanbo {

// Decimal text with a leading blank for zero and positive numbers, a minus sign otherwise.
std::string number_text(long value);

}  // namespace zanbo
