#include "types.h"

namespace zanbo {

std::string number_text(long value) {
  if (value < 0) return std::to_string(value);
  return " " + std::to_string(value);
}

}  // namespace zanbo
