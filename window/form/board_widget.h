#pragma once
// The board's container in the window: the cells are its children, the keyboard cursor its focus.
// It draws nothing and leaves presses to the cells; it exists so that the accessibility tree has a
// table with the cells in it. What a screen reader hears of it is read from the one game.
#include <QWidget>
#include <array>

#include "window/form/board_speech.h"
#include "window/form/board_status.h"

namespace zanbo {

class picture_cell;

class board_widget final : public QWidget {
  Q_OBJECT

 public:
  board_widget(QWidget* client, const game& g);

  void add_cell(picture_cell* cell);
  picture_cell* cell(int k) const { return cells_[k]; }
  int cursor() const { return cursor_; }
  const board_speech& speech() const { return speech_; }
  board_status* status() const { return bar_->status(); }

  // What the rules told, as they tell it; a turn's notice goes out as the turn ends.
  void take(const what_happened& w);
  // The game end is over: `place` in the winners' table, -1 for none; told at the next press.
  void game_end_done(int place);
  // The previews have just been turned on: their colours are told.
  void previews_shown();
  void cursor_moved(int cell);  // -1: the cursor was hidden
  // Tells `notice` now, as a turn's news is told; nothing when it is empty.
  void tell(const QString& notice);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void notify(int cell, int event_type);
  void focus_cursor_cell();

  std::array<picture_cell*, cells> cells_{};
  int cursor_ = -1;
  board_speech speech_;
  notice_bar* bar_ = nullptr;
};

}  // namespace zanbo
