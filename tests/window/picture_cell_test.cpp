// A press on a board cell, and what of a quick pair is a second press: only a second press on the same
// cell belongs to a double click; on the next cell it is a press of its own.
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include "window/form/picture_cell.h"

namespace zanbo {
namespace {

// How Qt hands a press over: a plain press, a press flagged as the second of a double click, or the
// double-click event alone.
enum class press { plain, flagged_second, double_click_only };

// A press as the platform makes it; Qt keeps the "second of a double click" mark protected.
struct platform_press final : QMouseEvent {
  platform_press(QEvent::Type type, QPointF at, QPointF global, bool second_of_double_click)
      : QMouseEvent(type, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                    QPointingDevice::primaryPointingDevice()) {
    m_doubleClick = second_of_double_click;
  }
};

void send(picture_cell& cell, press how) {
  const QPointF at(20, 20);
  const auto type = how == press::double_click_only ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress;
  platform_press e(type, at, cell.mapToGlobal(at), how == press::flagged_second);
  QCoreApplication::sendEvent(&cell, &e);
}

struct step {
  int cell;  // 0 or 1: two neighbouring cells
  press how;
};

struct press_case {
  const char* what;
  std::vector<step> steps;
  std::vector<int> presses;  // the cells that reported a press, in order
};

TEST(picture_cell, a_quick_pair_is_two_presses_only_across_two_cells) {
  const press_case table[] = {
      {"two plain presses on one cell", {{0, press::plain}, {0, press::plain}}, {0, 0}},
      {"a double click on one cell, second press flagged", {{0, press::plain}, {0, press::flagged_second}}, {0}},
      {"a double click on one cell, second as the event alone", {{0, press::plain}, {0, press::double_click_only}}, {0}},
      {"a quick press on the next cell, flagged", {{0, press::plain}, {1, press::flagged_second}}, {0, 1}},
      {"a quick press on the next cell, as the event alone", {{0, press::plain}, {1, press::double_click_only}}, {0, 1}},
      {"a pair on the next cell after a press here",
       {{0, press::plain}, {1, press::plain}, {1, press::flagged_second}},
       {0, 1}},
      {"back to the first cell quickly", {{0, press::plain}, {1, press::plain}, {0, press::flagged_second}}, {0, 1, 0}},
  };
  for (const press_case& c : table) {
    QWidget board;
    picture_cell a(0, &board), b(1, &board);
    b.move(40, 0);
    picture_cell* cells[2] = {&a, &b};
    std::vector<int> pressed;
    for (picture_cell* cell : cells)
      QObject::connect(cell, &picture_cell::pressed, [&pressed](int index) { pressed.push_back(index); });
    for (const step& s : c.steps) send(*cells[s.cell], s.how);
    EXPECT_EQ(pressed, c.presses) << c.what;
  }
}

}  // namespace
}  // namespace zanbo
