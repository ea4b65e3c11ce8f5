#pragma once
// Russian texts that screen readers read for the board and the previews.
#include <QString>
#include <array>

#include "rules/types.h"
#include "texts/speech_texts.h"

namespace zanbo {

QString colour_name(int colour);  // "красный" .. "жёлтый"; empty for 0
QString cell_place(int cell);     // "ряд 3, столбец 5"
QString cell_name(int cell, int value, bool selected);
QString preview_slot_name(int slot, int colour);
QString next_colours(const std::array<cell_value, next_count>& next);   // "синий, жёлтый, пусто"
QString previews_name(const std::array<cell_value, next_count>& next);  // "Следующие: синий, жёлтый, пусто"
QString previews_sentence(const std::array<cell_value, next_count>& next);  // the same, as a sentence

// A Russian count with its noun in the right form: 1 шар, 2 шара, 5 шаров, 11 шаров, 21 шар.
QString count_text(int n, const texts::noun_forms& noun);

// The first letter made a capital, for a word that starts a sentence.
QString capitalised(const QString& word);

}  // namespace zanbo
