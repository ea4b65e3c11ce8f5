/*
 * Puts together the Russian phrases for cells, colours, previews and counts from the text
 * templates and the colour table. The longer names are built from the shorter ones, so a wording
 * changed in one place changes in all that use it. Cells and slots count from 0 in the code and
 * from 1 in the texts.
 */
#include "cell_names.h"

#include <QStringList>

#include "pictures/colour_table.h"

namespace zanbo {

namespace {

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

QString colour_or_empty(int colour) { return colour > 0 ? colour_name(colour) : text(texts::empty); }

}  // namespace

QString colour_name(int c) {
  const colour_facts* facts = facts_of(c);
  return facts != nullptr ? text(facts->name) : QString();
}

QString cell_place(int cell) { return text(texts::cell_place).arg(row_of(cell) + 1).arg(column_of(cell) + 1); }

QString cell_name(int cell, int value, bool selected) {
  // Contents without colour facts are read as empty.
  QString contents = facts_of(value) != nullptr ? text(texts::ball).arg(colour_name(value)) : text(texts::empty);
  if (selected) contents += text(texts::selected);
  return text(texts::placed).arg(cell_place(cell), contents);
}

QString preview_slot_name(int slot, int colour) {
  return text(texts::next_slot).arg(slot + 1).arg(colour_or_empty(colour));
}

QString next_colours(const std::array<cell_value, next_count>& next) {
  QStringList parts;
  for (int c : next) parts << colour_or_empty(c);
  return parts.join(QStringLiteral(", "));
}

QString previews_name(const std::array<cell_value, next_count>& next) {
  return text(texts::next_balls).arg(next_colours(next));
}

QString previews_sentence(const std::array<cell_value, next_count>& next) { return previews_name(next) + u'.'; }

QString count_text(int n, const texts::noun_forms& noun) {
  const int last_two = n % 100;
  const int last = n % 10;
  const char* form = noun.many;
  // Numbers ending in 11 to 14 keep the `many` form whatever their last digit: 12 and 112 take
  // `many`, 22 takes `few`, 21 takes `one`.
  if (last_two < 11 || last_two > 14) {
    if (last == 1) form = noun.one;
    else if (last >= 2 && last <= 4) form = noun.few;
  }
  return QStringLiteral("%1 %2").arg(n).arg(text(form));
}

// front() needs a character to return, so an empty word is handed back first.
QString capitalised(const QString& word) { return word.isEmpty() ? word : word.front().toUpper() + word.mid(1); }

}  // namespace zanbo
