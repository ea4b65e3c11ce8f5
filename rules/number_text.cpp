#include "number_text.h"

namespace zanbo {

std::string number_text(long value) {
  if (value < 0) return std::to_string(value);
  // Appending rather than `" " + to_string(...)`, which g++ 12 at -O3 flags with a false -Wrestrict.
  std::string text(1, ' ');
  text += std::to_string(value);
  return text;
}

}  // namespace zanbo
