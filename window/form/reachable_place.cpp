#include "window/form/reachable_place.h"

#include <algorithm>

namespace zanbo {
namespace {

// The places one coordinate of the corner may take on one screen's span, and the span itself.
struct axis {
  int first;     // the screen's first pixel
  int extent;    // its length
  int length;    // the window's length
  int lowest;    // the least the corner may be and keep its grip
  int highest;   // the most
  int whole;     // how much of the window a moved corner shows on the screen
};

axis across(const QRect& screen, QSize size) {
  const int grip = (size.width() + 2) / 3;
  return {screen.left(), screen.width(), size.width(), screen.left() - (size.width() - grip),
          screen.left() + screen.width() - grip, size.width()};
}

axis down(const QRect& screen, QSize size, int menu_bar_height) {
  const int titles = title_bar_room + menu_bar_height;
  return {screen.top(), screen.height(), size.height(), screen.top() - top_overhang,
          screen.top() + screen.height() - titles, titles};
}

bool grips(const axis& a, int at) { return at >= a.lowest && at <= a.highest; }

// In until the screen shows `whole` of the window (from its first pixel, on a screen too small).
int brought_in(const axis& a, int at) { return std::clamp(at, a.first, std::max(a.first, a.first + a.extent - a.whole)); }

// A coordinate that keeps its grip stays; one whose window misses the span goes back to `created`;
// one that shows too little is brought in.
int moved(const axis& a, int at, int created) {
  if (grips(a, at)) return at;
  if (at + a.length <= a.first || at >= a.first + a.extent) return created;
  return brought_in(a, at);
}

// How far the window stands from the screen, in pixels; overlapping, minus the area they share.
long long distance(const QRect& window, const QRect& screen) {
  const QRect seen = window.intersected(screen);
  if (!seen.isEmpty()) return -static_cast<long long>(seen.width()) * seen.height();
  const long long dx = std::max({0, screen.left() - window.right(), window.left() - screen.right()});
  const long long dy = std::max({0, screen.top() - window.bottom(), window.top() - screen.bottom()});
  return dx + dy;
}

}  // namespace

QPoint reachable_place(QPoint asked, QSize size, int menu_bar_height, QPoint created, std::span<const QRect> screens) {
  const auto reachable = [&](QPoint at) {
    return std::any_of(screens.begin(), screens.end(), [&](const QRect& s) {
      return grips(across(s, size), at.x()) && grips(down(s, size, menu_bar_height), at.y());
    });
  };
  if (screens.empty() || reachable(asked)) return asked;
  // The screen the window lands on: the one that shows most of it, else the nearest.
  const QRect window(asked, size);
  const QRect& screen = *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
    return distance(window, a) < distance(window, b);
  });
  const axis x = across(screen, size);
  const axis y = down(screen, size, menu_bar_height);
  const QPoint place(moved(x, asked.x(), created.x()), moved(y, asked.y(), created.y()));
  // The created place's coordinate may belong to another screen than this one.
  return reachable(place) ? place : QPoint(brought_in(x, place.x()), brought_in(y, place.y()));
}

}  // namespace zanbo
