#pragma once
// The board's overview keys, so that a player who cannot see the board takes it in at once: 1–7 take
// the cursor to the next ball of that colour, 0 to the next empty cell; Р reads the cursor's row, К its
// column, Ш every ball by colour, Ч the score and the announced colours. The same physical keys in any
// keyboard layout; none of them moves a ball, and none acts while a removal runs or a dialog is open.
#include <QString>

#include "rules/game.h"

class QKeyEvent;

namespace zanbo {

class board_cursor;
struct main_controls;

// What a key asks of the overview.
struct overview_request {
  enum class kind { none, find, row, column, board, score };
  kind what = kind::none;
  int value = 0;  // for find: the colour 1..7, 0 an empty cell
};
overview_request overview_request_of(const QKeyEvent& event);

// The keys as the board's description lists them for a screen reader.
QString overview_keys_description();

class overview_keys {
 public:
  // `controls` are read when a key comes: they may still be empty now.
  overview_keys(const main_controls& controls, const game& g, board_cursor& cursor)
      : controls_(controls), game_(g), cursor_(cursor) {}

  // Answers an overview key; false for every other key, and while the board is busy.
  bool take_key(const QKeyEvent& event);

 private:
  void find(int value);

  const main_controls& controls_;
  const game& game_;
  board_cursor& cursor_;
};

}  // namespace zanbo
