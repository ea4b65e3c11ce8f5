/*
 * Picks one installed Cyrillic typeface and builds both fonts from it. The pick may run early on a
 * second thread, its result shared through one future; otherwise the first font request makes it.
 */
#include "window/toolkit/dialog_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <future>
#include <system_error>

namespace zanbo {

namespace {

QString chosen_family() {
  const QStringList cyrillic = QFontDatabase::families(QFontDatabase::Cyrillic);
  for (const char* wanted : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans",
                             "DejaVu Sans", "Nimbus Sans"}) {
    // List order is the preference: with Arial and DejaVu Sans installed, Arial wins.
    if (cyrillic.contains(QString::fromLatin1(wanted), Qt::CaseInsensitive)) return QString::fromLatin1(wanted);
  }
  return QString();
}

std::shared_future<QString>& family_choice() {
  static std::shared_future<QString> choice;
  return choice;
}

QFont interface_font(bool bold) {
  // Settled once, at the first font; a choice started later changes nothing.
  static const QString family = [] {
    if (!family_choice().valid()) return chosen_family();
    return family_choice().get();
  }();
  QFont font;
  if (!family.isEmpty()) font.setFamily(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(9.75);
  font.setBold(bold);
  return font;
}

}  // namespace

void choose_typeface_early() {
  if (family_choice().valid()) return;
  try {
    family_choice() = std::async(std::launch::async, chosen_family).share();
  } catch (const std::system_error&) {
    // No thread to be had: the first font asked for chooses it on this one.
  }
}

void wait_for_typeface() {
  // Waiting on a future without a state is undefined, hence the check.
  if (family_choice().valid()) family_choice().wait();
}

QFont dialog_font() { return interface_font(true); }

QFont label_font() { return interface_font(false); }

}  // namespace zanbo
