#pragma once
// The font of the dialogs' text box and labels: a 9.75-point bold sans-serif that has Cyrillic.
#include <QFont>

namespace zanbo {

QFont dialog_font();

// Window flags of a fixed dialog with a title bar and nothing else: no close box, no system menu,
// no minimize or maximize button.
Qt::WindowFlags bare_dialog_flags();

}  // namespace zanbo
