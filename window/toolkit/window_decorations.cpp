#include "window/toolkit/window_decorations.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace zanbo {

namespace {

// The Motif hints' fields and bits, as window managers read them.
constexpr std::uint32_t hint_functions = 1, hint_decorations = 2;
constexpr std::uint32_t function_move = 4, function_close = 32;
constexpr std::uint32_t decoration_border = 2, decoration_title = 8;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r != nullptr ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// A window's property of `type`, its bytes as stored; empty when it has none.
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 64), nullptr);
  QByteArray value;
  if (r != nullptr) {
    value = QByteArray(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
  }
  std::free(r);
  return value;
}

// The name the running window manager gives itself (_NET_WM_NAME of its check window); empty when
// none says.
QByteArray window_manager_name(xcb_connection_t* c, xcb_window_t window) {
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
  if (tree == nullptr) return {};
  const xcb_window_t root = tree->root;
  std::free(tree);
  const QByteArray check = property(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  if (check.size() != sizeof(xcb_window_t)) return {};
  xcb_window_t manager = 0;
  std::memcpy(&manager, check.constData(), sizeof manager);
  return property(c, manager, atom(c, "_NET_WM_NAME"), atom(c, "UTF8_STRING"));
}

// openbox draws a minimise button on every dialog, and fluxbox a close box, whatever the Motif hints
// say; on a toolbar's window both draw a title bar without them.
bool draws_unasked_buttons(const QByteArray& manager, title_bar_buttons buttons) {
  return manager == "Openbox" || (manager == "Fluxbox" && buttons == title_bar_buttons::none);
}

void write_title_bar_only(QWindow* window, title_bar_buttons buttons) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
  if (c == nullptr || window == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  if (motif == XCB_ATOM_NONE) return;
  const std::uint32_t functions = function_move | (buttons == title_bar_buttons::close ? function_close : 0);
  const std::uint32_t hints[5] = {hint_functions | hint_decorations, functions, decoration_border | decoration_title,
                                  0, 0};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
  if (draws_unasked_buttons(window_manager_name(c, id), buttons)) {
    const xcb_atom_t types[2] = {atom(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"), atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, types);
  }
  xcb_flush(c);
}

// Writes the hints as the dialog is about to be mapped: its native window is made by then, and Qt
// writes its own hints only when a window is made or its flags change.
class title_bar_only final : public QObject {
 public:
  title_bar_only(QObject* dialog, title_bar_buttons buttons) : QObject(dialog), buttons_(buttons) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) write_title_bar_only(static_cast<QWidget*>(watched)->windowHandle(), buttons_);
    return false;
  }

 private:
  title_bar_buttons buttons_;
};

}  // namespace

void ask_for_title_bar_only(QWidget* dialog, title_bar_buttons buttons) {
  // Only the xcb platform speaks to an X server of its own (the offscreen one may answer for X11 too).
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  dialog->installEventFilter(new title_bar_only(dialog, buttons));
}

Qt::WindowFlags fixed_dialog_flags() {
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
}

}  // namespace zanbo
