#pragma once
// Where the main window stands. The settings keep the frame's top-left corner in twips. The window
// asks the window manager, before it is first mapped, to put its frame's corner there (north-west
// gravity), so nothing is corrected once it is up; at exit the corner is read from the frame as it
// then stands.
#include <QObject>
#include <QPoint>
#include <optional>

class QWidget;

namespace zanbo {

class window_place final : public QObject {
 public:
  // `window` must outlive this object; it opens with its top-left corner at `created` (pixels) when
  // the settings give no usable place.
  window_place(QWidget* window, QPoint created);

  // Before the first show: the position read from the settings, either part possibly missing.
  void apply(std::optional<int> x_twips, std::optional<int> y_twips);
  // The frame's top-left corner in twips: what was read while the window stands where it was put,
  // else where it stands now.
  QPoint written_twips() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPoint frame_position() const;

  QWidget* window_;
  QPoint read_twips_;           // the place asked for, in the settings' own numbers
  QPoint placed_;               // the same place in pixels
  bool positions_work_ = true;  // false where the platform ignores positions (Wayland)
};

}  // namespace zanbo
