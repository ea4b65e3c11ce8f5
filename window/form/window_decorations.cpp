#include "window/form/window_decorations.h"

#include <QGuiApplication>
#include <QWidget>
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

}  // namespace

void ask_for_title_bar_only(QWidget* dialog) {
  // Only the xcb platform speaks to an X server of its own (the offscreen one may answer for X11 too).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr) return;
  const auto window = static_cast<xcb_window_t>(dialog->winId());
  static constexpr char name[] = "_MOTIF_WM_HINTS";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
  if (atom == nullptr) return;
  // Qt writes these hints only when the window is made or its flags change, so they hold from here.
  const std::uint32_t hints[5] = {hint_functions | hint_decorations, function_move,
                                  decoration_border | decoration_title, 0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom->atom, atom->atom, 32, 5, hints);
  std::free(atom);
  xcb_flush(c);
}

}  // namespace zanbo
