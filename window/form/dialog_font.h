#pragma once
// The program's two fonts, one typeface: a 9.75-point sans-serif that has Cyrillic.
#include <QFont>

namespace zanbo {

QFont dialog_font();  // bold: the name and table dialogs' text box and labels
QFont label_font();   // regular: the main window's labels and the about box

// Window flags of a fixed dialog with a title bar and nothing else: no close box, no system menu,
// no minimize or maximize button.
Qt::WindowFlags bare_dialog_flags();

}  // namespace zanbo
