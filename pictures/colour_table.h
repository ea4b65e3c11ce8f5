#pragma once
// Each ball colour's facts in one place: its number, its Russian names, its paint and its mark. The
// painter, the marks, what a screen reader says and the help's table of marks all read them here.
#include <array>
#include <cstdint>

#include "pictures/colour_marks.h"
#include "rules/types.h"

namespace zanbo {

inline constexpr std::uint32_t white_mark = 0xFFFFFF, black_mark = 0x000000;

struct colour_facts {
  colour which;
  // UTF-8: the colour of one ball ("красный шар"), the balls of the colour heading a list ("красные:"),
  // and none of them ("красных шаров нет").
  const char* name;
  const char* name_many;
  const char* name_none;
  std::uint32_t centre, highlight;  // the large ball's paint at its centre and its highlight, 0xRRGGBB
  mark_shape mark;
  std::uint32_t mark_tone;  // white or black, whichever stands out from the ball
};

// Colours that come close under a colour-vision deficiency or in grey, and whose marks have the same
// tone (red, blue and brown white; green, magenta, cyan and yellow black), get shapes that overlap
// little: what tells them apart is where the mark is, not its outline alone.
inline constexpr std::array<colour_facts, colours> colour_table{{
    {red, "красный", "красные", "красных", 0xF00000, 0xFFB7B7, mark_shape::plus, white_mark},
    {green, "зелёный", "зелёные", "зелёных", 0x00CA00, 0xB7FFB7, mark_shape::triangle, black_mark},
    {blue, "синий", "синие", "синих", 0x0000F0, 0xB7B7FF, mark_shape::cross, white_mark},
    {magenta, "фиолетовый", "фиолетовые", "фиолетовых", 0xF000F0, 0xFFB7FF, mark_shape::slash, black_mark},
    {cyan, "голубой", "голубые", "голубых", 0x00F0F0, 0xB7FFFF, mark_shape::bar_across, black_mark},
    {brown, "коричневый", "коричневые", "коричневых", 0x944D37, 0xFFD9CC, mark_shape::ring, white_mark},
    {yellow, "жёлтый", "жёлтые", "жёлтых", 0xF0F000, 0xFFFFB7, mark_shape::bar_upright, black_mark},
}};

constexpr bool in_colour_order() {
  for (int i = 0; i < colours; ++i)
    if (colour_table[i].which != i + 1) return false;
  return true;
}
static_assert(in_colour_order());

// The facts of colour 1..7; nullptr for any other value.
constexpr const colour_facts* facts_of(int colour) {
  return colour >= 1 && colour <= colours ? &colour_table[colour - 1] : nullptr;
}

}  // namespace zanbo
