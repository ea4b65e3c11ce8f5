#pragma once
// The program's two fonts, one typeface: a 9.75-point sans-serif that has Cyrillic.
#include <QFont>

namespace zanbo {

QFont dialog_font();  // bold: the name and table dialogs' text box and labels
QFont label_font();   // regular: the main window's labels and the about box

// Starts choosing the typeface on a second thread. Listing the machine's fonts is the longest step of
// start-up, so the window is built meanwhile; the first font asked for waits for the choice.
void choose_typeface_early();
// Waits until a choice started early is made, so it never outlives the application.
void wait_for_typeface();

}  // namespace zanbo
