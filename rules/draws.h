#pragma once
// The one source of randomness: the rules take draws from it in a fixed order.
#include <array>
#include <cstdint>
#include <random>

#include "types.h"

namespace zanbo {

class draws {
 public:
  virtual ~draws() = default;
  virtual double u() = 0;  // uniform in [0, 1)
};

// The production generator, seeded once from the time of day.
class seeded_draws final : public draws {
 public:
  explicit seeded_draws(float seconds_since_midnight);
  double u() override;

 private:
  std::mt19937_64 engine_;
};

int random_colour(draws& d);  // 1..7
int random_cell(draws& d);    // 0..80

// The first empty cell at or after k, wrapping from 80 to 0; the board must have an empty cell.
int free_cell_probe(const std::array<cell_value, cells>& board, int k);

}  // namespace zanbo
