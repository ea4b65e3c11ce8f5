#pragma once
// Where a stored place of the main window opens. A place that leaves the title bar within the
// mouse's reach on some screen stands as it is, partly off the screen or not: a good third of the
// window's width on that screen, its top at most `top_overhang` above the screen's top edge, and the
// title bar and the menu bar above its bottom edge. Only a coordinate that leaves no such grip is
// moved: one whose window misses the screen altogether goes back to the created place, one that
// shows too little comes in to the screen's edge.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>

namespace zanbo {

// Room kept for a window manager's title bar above the menu bar: the frame's own extents are known
// only once it is mapped.
inline constexpr int title_bar_room = 32;
// The most the frame's top may stand above a screen's top edge: half of the shortest title bar of
// the usual window managers (20 px), or of the menu bar where there is none, stays on the screen.
inline constexpr int top_overhang = 10;

// The frame's top-left corner for a window of `size` (its menu bar `menu_bar_height` px high) asked
// to open at `asked`, on the screens' available areas `screens`; `created` is where it opens when the
// settings give no place. All in pixels of the one virtual desktop.
QPoint reachable_place(QPoint asked, QSize size, int menu_bar_height, QPoint created, std::span<const QRect> screens);

}  // namespace zanbo
