#pragma once
// The program's two fonts, one typeface: a 9.75-point sans-serif that has Cyrillic.
#include <QFont>

namespace zanbo {

QFont dialog_font();  // bold: the name and table dialogs' text box and labels
QFont label_font();   // regular: the main window's labels and the about box

// Window flags of the game end's fixed dialogs: a title bar with a close box, no minimize or maximize
// button. Qt then asks the window manager for these decorations and functions alike; a dialog with a
// title and no box at all would ask for functions only, and leave the decorations to it.
Qt::WindowFlags fixed_dialog_flags();

}  // namespace zanbo
