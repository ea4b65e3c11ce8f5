#pragma once
// A 40 x 40 picture control: shows one sprite and reports presses of any mouse button.
#include <QWidget>

class QPainter;

namespace zanbo {

class picture_cell : public QWidget {
  Q_OBJECT

 public:
  picture_cell(int index, QWidget* parent);

  int index() const { return index_; }
  int sprite() const { return sprite_; }
  void set_sprite(int sprite);
  bool cursor_shown() const { return cursor_shown_; }
  void set_cursor_shown(bool shown);

 signals:
  void pressed(int index);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  void take_press(bool second_of_double_click);
  // A frame `width` px wide, `inset` px inside the cell's edge.
  void band(QPainter& p, int inset, int width, const QColor& colour) const;

  int index_;
  int sprite_ = -1;  // nothing put in yet: the window background shows
  bool cursor_shown_ = false;
};

}  // namespace zanbo
