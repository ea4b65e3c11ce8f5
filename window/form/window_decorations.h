#pragma once
// What a dialog asks of an X11 window manager beyond what Qt's window flags can say.
class QWidget;

namespace zanbo {

// Asks the window manager for a border and a title bar with no button at all, and for moving as the
// one function (_MOTIF_WM_HINTS, on X11 only). Qt's flags for a title bar alone ask for functions only
// and leave the decorations to the window manager. Call it before the dialog is first shown.
void ask_for_title_bar_only(QWidget* dialog);

}  // namespace zanbo
