#pragma once
// The window flags of the game's fixed dialogs, and what a dialog asks of an X11 window manager beyond
// what Qt's window flags can say.
#include <Qt>

class QWidget;

namespace zanbo {

// Window flags of a fixed dialog with a title bar and nothing else: no close box, no system menu,
// no minimize or maximize button. (On X11 ask_for_title_bar_only() says so to the window manager.)
Qt::WindowFlags fixed_dialog_flags();

// What a fixed dialog's title bar carries beside its caption: nothing, or (the message box) a close box.
enum class title_bar_buttons { none, close };

// Asks the window manager for a border and a title bar with no button but `buttons`, and for moving
// (and closing, with a close box) as the only functions (_MOTIF_WM_HINTS, on X11 only). Qt's flags
// for a title bar alone ask for functions only and leave the decorations to the window manager.
// Window managers that draw a button whatever the hints say get the dialog as a toolbar's window,
// the one kind they draw without it. Call it before the dialog is first shown.
void ask_for_title_bar_only(QWidget* dialog, title_bar_buttons buttons = title_bar_buttons::none);

}  // namespace zanbo
