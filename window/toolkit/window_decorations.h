#pragma once
// The window flags of the game's fixed dialogs, and what a dialog asks of an X11 window manager beyond
// what Qt's window flags can say.
#include <Qt>

class QWidget;

namespace zanbo {

// Window flags of a fixed dialog with a title bar and nothing else: no close box, no system menu,
// no minimize or maximize button. (On X11 ask_for_title_bar_only() says so to the window manager.)
Qt::WindowFlags fixed_dialog_flags();

// Asks the window manager for a border and a title bar with no button at all, and for moving as the
// one function (_MOTIF_WM_HINTS, on X11 only). Qt's flags for a title bar alone ask for functions only
// and leave the decorations to the window manager. Call it before the dialog is first shown.
void ask_for_title_bar_only(QWidget* dialog);

}  // namespace zanbo
