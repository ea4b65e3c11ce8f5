#pragma once
// The board as a screen reader meets it: a 9 x 9 table whose cells are named after what they show,
// the keyboard cursor as the focused cell, and one spoken summary of what a turn changed by itself.
#include <QString>
#include <QWidget>
#include <array>
#include <vector>

namespace zanbo {

class picture_cell;

// What the board shows, as the window was told it, and what a turn changed without a key.
// Plain bookkeeping: the window feeds it from its screen calls and asks it for texts.
class board_speech {
 public:
  enum class turn { move, new_game, undo };

  board_speech();

  int sprite(int cell) const { return sprites_[cell]; }
  int selected() const { return selected_; }
  QString name(int cell) const;  // "ряд 3, столбец 5: красный шар, выбран"

  // A press or a menu command starts what will be summed up once it settles.
  void begin(turn t);
  // Records what cell `cell` shows now; true when its name changed.
  bool show_cell(int cell, int sprite);
  // The selected ball; returns the cells whose names changed (the old and the new one).
  std::vector<int> set_selected(int cell);
  void show_next(int slot, int sprite);
  void show_score(const QString& text);

  bool pending() const { return pending_; }
  // The summary of everything since begin() or the last summary, empty when nothing changed.
  QString summary();

 private:
  std::array<int, 81> sprites_{};
  std::array<int, 3> next_{};
  int selected_ = -1;
  bool pending_ = false;
  turn turn_ = turn::new_game;  // the first summary is the game the window opens with
  std::vector<int> landed_;     // cells where a ball appeared, in the order they appeared
  int removed_ = 0;             // balls that went through the vanishing frames
  int score_before_ = 0;
  int score_ = 0;
  bool next_changed_ = false;
  bool score_known_ = false;
};

// Carries the turn's summary as its accessible name; no size, nothing drawn.
class board_status final : public QWidget {
  Q_OBJECT

 public:
  explicit board_status(QWidget* parent);
};

// The board's container in the window: the cells are its children. It draws nothing and takes no
// mouse input; it exists so that the accessibility tree has a table with the cells in it.
class board_widget final : public QWidget {
  Q_OBJECT

 public:
  explicit board_widget(QWidget* client);

  void add_cell(picture_cell* cell);
  picture_cell* cell(int k) const { return cells_[k]; }
  int cursor() const { return cursor_; }
  board_speech& speech() { return speech_; }
  const board_speech& speech() const { return speech_; }
  // The object whose name carries the turn's summary (role notification).
  QWidget* status() const { return status_; }
  QString last_summary() const { return last_summary_; }

  // The screen calls, as the rules make them.
  void cell_shown(int cell, int sprite);
  void next_shown(int slot, int sprite);
  void score_shown(const QString& text);
  // The moments of a turn: a press or a menu command runs between begin() and end().
  void begin(board_speech::turn t);
  void end();
  void selection_shown(int cell);
  void cursor_moved(int cell);  // -1: the cursor was hidden
  // Tells the summary once the turn has settled: no command running, no removal under way.
  // The window calls it on every clock tick; `now` tells it at once (the game end is about to speak).
  void settle(bool now = false);

 private:
  void name_changed(int cell);

  std::array<picture_cell*, 81> cells_{};
  int cursor_ = -1;
  int running_ = 0;  // commands running, nested in a removal wait too
  board_speech speech_;
  QWidget* status_ = nullptr;
  QString last_summary_;
};

// A Russian count with its noun in the right form: 1 шар, 2 шара, 5 шаров.
QString count_text(int n, const char* one, const char* few, const char* many);

}  // namespace zanbo
