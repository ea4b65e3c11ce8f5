/*
 * Builds the dialogs' font from the first preferred family installed with Cyrillic, and gives the
 * flags of a bare dialog.
 */
#include "records/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zanbo {

QFont dialog_font() {
  // Searched on the first call only, which needs the application to exist already for the font
  // database.
  static const QString family = [] {
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    for (const char* wanted : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                               "DejaVu Sans", "Nimbus Sans"}) {
      if (cyrillic.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive)) return QString::fromLatin1(wanted);
    }
    return QString();
  }();
  QFont font;
  // With no match the default family stays.
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(9.75);
  font.setBold(true);
  return font;
}

Qt::WindowFlags bare_dialog_flags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace zanbo
