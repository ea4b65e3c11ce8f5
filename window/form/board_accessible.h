#pragma once
// The board as a screen reader meets it: a 9 x 9 table whose cells are named after what they show,
// the keyboard cursor as the focused cell, the selected ball as the selected cell, and one spoken
// notice of what a turn did; all of it from the rules' reports.
#include <QString>
#include <QWidget>
#include <array>

#include "window/form/board_speech.h"

namespace zanbo {

class picture_cell;

// Carries the last turn's notice as its accessible name (role notification). It has no size and
// draws nothing; each notice hides and shows it again, which screen readers speak.
class board_status final : public QWidget {
  Q_OBJECT

 public:
  explicit board_status(QWidget* parent);

  QString notice() const { return notice_; }
  void announce(const QString& text);

 private:
  QString notice_;
};

// The board's container in the window: the cells are its children. It draws nothing and leaves
// presses to the cells; it exists so that the accessibility tree has a table with the cells in it.
class board_widget final : public QWidget {
  Q_OBJECT

 public:
  explicit board_widget(QWidget* client);

  void add_cell(picture_cell* cell);
  picture_cell* cell(int k) const { return cells_[k]; }
  int cursor() const { return cursor_; }
  const board_speech& speech() const { return speech_; }
  board_status* status() const { return status_; }

  // What the rules told, as they tell it.
  void take(const what_happened& w);
  // A press, a menu command or the game end runs between begin() and end().
  void begin();
  void end();
  // The game end is over: `place` in the winners' table, -1 for none; told with the next notice.
  void game_end_done(int place);
  void cursor_moved(int cell);  // -1: the cursor was hidden
  // Tells the turn's notice once it has settled: no command running, no removal under way. The
  // window calls it on every clock tick; `now` tells it even while a command runs.
  void settle(bool now = false);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void notify(int cell, int event_type);
  void focus_cursor_cell();

  std::array<picture_cell*, 81> cells_{};
  int cursor_ = -1;
  int running_ = 0;  // commands running (the game end with its dialogs counts as one)
  board_speech speech_;
  board_status* status_ = nullptr;
};

}  // namespace zanbo
