/*
 * Builds the Russian names of colours, cells and preview slots. The larger texts are put together
 * from colour_name() and cell_place(), and indexes that count from 0 are spoken from 1.
 */
#include "cell_names.h"

#include <QStringList>

namespace zanbo {

QString colour_name(int c) {
  switch (c) {
    case red: return QStringLiteral("красный");
    case green: return QStringLiteral("зелёный");
    case blue: return QStringLiteral("синий");
    case magenta: return QStringLiteral("фиолетовый");
    case cyan: return QStringLiteral("голубой");
    case brown: return QStringLiteral("коричневый");
    case yellow: return QStringLiteral("жёлтый");
    // Other values give an empty text, so the callers here test the value first and say "пусто"
    // themselves.
    default: return {};
  }
}

QString cell_place(int cell) {
  return QStringLiteral("ряд %1, столбец %2").arg(row_of(cell) + 1).arg(column_of(cell) + 1);
}

QString cell_name(int cell, int value, bool selected) {
  // Both bounds are checked, so a value outside 1 to colours reads as an empty cell.
  QString contents = value >= 1 && value <= colours ? colour_name(value) + QStringLiteral(" шар")
                                                    : QStringLiteral("пусто");
  if (selected) contents += QStringLiteral(", выбран");
  return cell_place(cell) + QStringLiteral(": ") + contents;
}

QString preview_slot_name(int slot, int colour) {
  const QString what = colour > 0 ? colour_name(colour) : QStringLiteral("пусто");
  return QStringLiteral("Следующий %1: %2").arg(slot + 1).arg(what);
}

QString previews_name(const std::array<cell_value, next_count>& next) {
  QStringList parts;
  // An empty slot keeps its place in the list, so the order heard matches the slots.
  for (int c : next) parts << (c > 0 ? colour_name(c) : QStringLiteral("пусто"));
  return QStringLiteral("Следующие: ") + parts.join(QStringLiteral(", "));
}

}  // namespace zanbo
