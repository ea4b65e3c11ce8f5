#include "cell_names.h"

#include <QStringList>

#include "rules/types.h"

namespace zanbo {

QString colour_name(int colour) {
  static const char* const names[] = {"",        "красный", "зелёный",    "синий",
                                      "фиолетовый", "голубой", "коричневый", "жёлтый"};
  if (colour < 1 || colour > colours) return {};
  return QString::fromUtf8(names[colour]);
}

QString cell_name(int cell, int value, bool selected) {
  QString contents = value >= 1 && value <= colours ? colour_name(value) + QStringLiteral(" шар")
                                                    : QStringLiteral("пусто");
  if (selected) contents += QStringLiteral(", выбран");
  return QStringLiteral("ряд %1, столбец %2: %3")
      .arg(row_of(cell) + 1)
      .arg(column_of(cell) + 1)
      .arg(contents);
}

QString preview_slot_name(int slot, int colour) {
  const QString what = colour > 0 ? colour_name(colour) : QStringLiteral("пусто");
  return QStringLiteral("Следующий %1: %2").arg(slot + 1).arg(what);
}

QString previews_name(const std::array<cell_value, 3>& next) {
  QStringList parts;
  for (int c : next) parts << (c > 0 ? colour_name(c) : QStringLiteral("пусто"));
  return QStringLiteral("Следующие: ") + parts.join(QStringLiteral(", "));
}

}  // namespace zanbo
