/*
 * Picks one installed Cyrillic typeface for both fonts, which differ only in weight, and gives the
 * flags for plain dialogs.
 */
#include "window/form/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace zanbo {

namespace {

QFont interface_font(bool bold) {
  // Searched once, at the first call, which must come after the application object exists because
  // the font database needs it.
  static const QString family = [] {
    const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
    for (const char* wanted : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                               "DejaVu Sans", "Nimbus Sans"}) {
      if (cyrillic.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive)) return QString::fromLatin1(wanted);
    }
    // An empty family leaves the choice to Qt's default and the style hint.
    return QString();
  }();
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(9.75);
  font.setBold(bold);
  return font;
}

}  // namespace

QFont dialog_font() { return interface_font(true); }

QFont label_font() { return interface_font(false); }

Qt::WindowFlags bare_dialog_flags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace zanbo
