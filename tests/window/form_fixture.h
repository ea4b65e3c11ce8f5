#pragma once
// The real main window in a temporary working directory, with helpers to set up boards; the modal
// dialogs it opens are answered by a modal_script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/game_setup.h"
#include "tests/support/modal_script.h"
#include "window/form/board_widget.h"
#include "window/form/picture_cell.h"
#include "window/form/zanbo_form.h"

namespace zanbo::testing {

// A move whose removal the clock is playing returns at once, as the window does; a test waits here,
// serving events, until that turn has ended or been dropped.
inline void let_the_turn_end(zanbo_form& f) {
  if (!f.state().turn_waiting()) return;
  EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.state().turn_waiting(); }, 10000))
      << "a turn still waits for its removal";
}

class form_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    old_dir_ = QDir::currentPath();
    QDir::setCurrent(dir_.path());
  }
  void TearDown() override {
    form_.reset();
    QDir::setCurrent(old_dir_);
  }

  zanbo_form& open_form() {
    form_ = std::make_unique<zanbo_form>();
    form_->show();
    return *form_;
  }
  zanbo_form& form() { return *form_; }
  const game& g() { return form_->state(); }
  game_state& st() { return game_setup::of(game_setup::game_of(*form_)); }  // where a test lays out its position
  QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // The settings the next window reads at its start.
  void write_settings(const QByteArray& bytes) {
    QFile ini(path("winzanbo.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(ini.write(bytes), bytes.size());
  }

  // Lays out a board from a 81-character picture: '.' empty, '1'..'7' a colour.
  void set_board(const std::string& rows) {
    game_state& s = st();
    int count = 0;
    for (int k = 0; k < cells; ++k) {
      const char ch = rows[k];
      s.board[k] = ch == '.' ? 0 : static_cast<cell_value>(ch - '0');
      count += s.board[k] != 0;
      form_->show_cell(k, s.board[k]);
    }
    s.ball_count = static_cast<std::uint8_t>(count);
    s.selected = -1;
  }

  // A press on a board cell, then the wait for the turn it suspended. A press made while a turn
  // already waits (from a timer of the test) does not wait itself.
  void press(int cell, Qt::MouseButton button = Qt::LeftButton) {
    const bool waiting_before = g().turn_waiting();
    QTest::mousePress(form_->cell(cell), button, Qt::NoModifier, QPoint(20, 20));
    if (!waiting_before) let_the_turn_end(*form_);
  }

  static void press_key(QWidget* w, Qt::Key key) { QTest::keyClick(w, key); }

  QTemporaryDir dir_;
  QString old_dir_;
  std::unique_ptr<zanbo_form> form_;
};

inline int balls_shown(zanbo_form& f) {
  int n = 0;
  for (int k = 0; k < cells; ++k) n += f.cell(k)->sprite() >= 1 && f.cell(k)->sprite() <= 7;
  return n;
}

}  // namespace zanbo::testing
