/*
 * Uniform draws are scaled and floored into colours and cells; the seed is the float's bit
 * pattern, so equal times repeat a sequence.
 */
#include "draws.h"

#include <bit>
#include <cmath>

namespace zanbo {

seeded_draws::seeded_draws(float seconds_since_midnight)
    : engine_(std::bit_cast<std::uint32_t>(seconds_since_midnight)) {}

double seeded_draws::u() {
  // 53 random bits give every representable double in [0, 1) its fair share.
  return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int random_colour(draws& d) { return static_cast<int>(std::floor(d.u() * colours)) + 1; }

int random_cell(draws& d) { return static_cast<int>(std::floor(d.u() * cells)); }

// From k = 80 the step gives 81 % 81 = 0.
int free_cell_probe(const std::array<cell_value, cells>& board, int k) {
  while (board[k] != 0) k = (k + 1) % cells;
  return k;
}

}  // namespace zanbo
