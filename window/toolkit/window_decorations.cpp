#include "window/toolkit/window_decorations.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

namespace zanbo {

namespace {

// The Motif hints' fields and bits, as window managers read them.
constexpr std::uint32_t hint_functions = 1, hint_decorations = 2;
constexpr std::uint32_t function_move = 4;
constexpr std::uint32_t decoration_border = 2, decoration_title = 8;

void write_title_bar_only(QWindow* window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr || window == nullptr) return;
  static constexpr char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  if (atom == nullptr) return;
  const std::uint32_t hints[5] = {hint_functions | hint_decorations, function_move,
                                  decoration_border | decoration_title, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                      atom->atom, 32, 5, hints);
  std::free(atom);
  xcb_flush(c);
}

// Writes the hints as the dialog is about to be mapped: its native window is made by then, and Qt
// writes its own hints only when a window is made or its flags change.
class title_bar_only final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) write_title_bar_only(static_cast<QWidget*>(watched)->windowHandle());
    return false;
  }
};

}  // namespace

void ask_for_title_bar_only(QWidget* dialog) {
  // Only the xcb platform speaks to an X server of its own (the offscreen one may answer for X11 too).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  dialog->installEventFilter(new title_bar_only(dialog));
}

Qt::WindowFlags fixed_dialog_flags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace zanbo
