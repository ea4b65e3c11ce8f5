/*
 * Turns the winners' records into spoken rows in one pass: a taken place gets its own text, while
 * a run of untaken ones is folded into its first place.
 */
#include "window/game_end/table_reading.h"

#include "rules/number_text.h"
#include "texts/speech_texts.h"

namespace zanbo {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// A place nobody has taken yet: no name, no points; this game's own is taken even when it is so.
bool untaken(const winners_list& winners, int k, int16 new_entry) {
  return shown_name(winners[k].name).trimmed().isEmpty() && winners[k].points == 0 && k != new_entry;
}

QString row_of_place(const winner_record& w, int k, bool new_entry) {
  const QString name = shown_name(w.name).trimmed();
  QString row = name.isEmpty() ? QString() : name + QStringLiteral(", ");
  row += QString::fromStdString(number_text(w.points)).trimmed();
  if (new_entry) row += text(texts::yours);
  // The row goes in last, so a % sequence in a player's name is not taken for a placeholder.
  return text(texts::place_row).arg(k + 1).arg(row);
}

}  // namespace

QString shown_name(const QString& name) {
  const qsizetype zero = name.indexOf(QChar(0));
  return zero < 0 ? name : name.left(zero);
}

std::array<QString, table_places> places_read_aloud(const winners_list& winners, int16 new_entry) {
  std::array<QString, table_places> out;
  for (int k = 0; k < table_places; ++k) {
    if (!untaken(winners, k, new_entry)) {
      out[k] = row_of_place(winners[k], k, k == new_entry);
      continue;
    }
    int last = k;
    while (last + 1 < table_places && untaken(winners, last + 1, new_entry)) ++last;
    // With k = 2 and last = 14 this names places 3 to 15; out[3] to out[14] keep their empty
    // strings, and k = last skips them.
    out[k] = last == k ? text(texts::place_row).arg(k + 1).arg(text(texts::empty))
                       : text(texts::empty_places).arg(k + 1).arg(last + 1);
    k = last;
  }
  return out;
}

}  // namespace zanbo
