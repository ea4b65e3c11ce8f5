#pragma once
// Where the main window stands. The settings keep the frame's top-left corner in twips. The window
// asks the window manager, before it is first mapped, to put its frame's corner there (north-west
// gravity), so nothing is corrected once it is up; at exit the corner is read from the frame as it
// then stands. A stored place opens as it says while its title bar is within reach on some screen
// (reachable_place.h); a coordinate that stands at the pixel it was put at is written back as read.
#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace zanbo {

// Where the client area below the menu bar opens when the settings give no position, in pixels.
inline constexpr QPoint created_client_corner{214, 56};
// The frame's top-left corner that puts the client there under a menu bar `menu_bar_height` px high
// (with no window manager the frame is the client and its menu bar).
constexpr QPoint created_corner(int menu_bar_height) { return created_client_corner - QPoint(0, menu_bar_height); }

class window_place final : public QObject {
 public:
  // `window` must outlive this object; it opens at created_corner(menu_bar_height) when the settings
  // give no usable place.
  window_place(QWidget* window, int menu_bar_height);

  // Before the first show: the position read from the settings, either part possibly missing.
  void apply(std::optional<int> x_twips, std::optional<int> y_twips);
  // The frame's top-left corner in twips: what was read while the window stands where it was put,
  // else where it stands now.
  QPoint written_twips() const;
  // The same from where the frame stood at its last move, asking nothing of the display.
  QPoint known_twips() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint frame_position() const;
  // `frame`, or the nearest place to it whose title bar is within reach on a screen.
  QPoint reachable(QPoint frame) const;

  QWidget* window_;
  int menu_bar_height_;
  QPoint read_twips_;           // the place asked for, in the settings' own numbers
  QPoint placed_;               // the same place in pixels
  QPoint last_frame_;           // the frame's corner after its last move, in pixels
  bool positions_work_ = true;  // false where the platform ignores positions (Wayland)
  bool shown_ = false;
};

}  // namespace zanbo
