#pragma once
// The board as a screen reader meets it: a 9 x 9 table whose cells are named after what they show,
// the keyboard cursor as the focused cell, the selected ball as the selected cell, and one spoken
// notice of what a turn changed by itself.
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

  // The screen calls, as the rules make them.
  void cell_shown(int cell, int sprite);
  void next_shown(int slot, int sprite);
  void score_shown(const QString& text);
  // A press or a menu command runs between begin() and end().
  void begin(board_speech::turn t);
  void end();
  void selection_shown(int cell);
  void cursor_moved(int cell);  // -1: the cursor was hidden
  // Tells the turn's notice once it has settled: no command running, no removal under way. The
  // window calls it on every clock tick; `now` tells it at once (the game end is about to speak).
  void settle(bool now = false);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void notify(int cell, int event_type);
  void focus_cursor_cell();

  std::array<picture_cell*, 81> cells_{};
  int cursor_ = -1;
  int running_ = 0;  // commands running (a game end runs its dialogs inside the command that ended it)
  board_speech speech_;
  board_status* status_ = nullptr;
};

}  // namespace zanbo
