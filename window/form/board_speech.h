#pragma once
// What a screen reader is told of the board: each cell's name and the selected ball, read from the
// game itself, and one notice per turn of what the turn did, formatted from the rules' reports.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "rules/game.h"

namespace zanbo {

class board_speech {
 public:
  explicit board_speech(const game& g) : g_(g) {}

  QString name(int cell) const;  // "ряд 3, столбец 5: красный шар, выбран"
  bool shows_selected(int cell) const { return cell >= 0 && cell == g_.selected(); }

  // What a report changes for the screen reader.
  struct news {
    std::vector<int> renamed;  // the cells whose names changed
    int let_go = -1;           // the cell no longer selected
    int selected = -1;         // the cell selected now
    QString notice;            // to be told now; empty for nothing
  };
  news take(const what_happened& w);
  // The game end has given the ended game `place` in the winners' table (-1: none). Nothing is told
  // then: the table has just read the place out (or the message box that it has none); a press on the
  // finished board tells it again.
  void game_end_done(int place);
  // The announced colours, told when the previews are turned on.
  QString previews_notice() const;

 private:
  enum class turn { move, new_game, undo };

  QString summary();
  QString place_text() const;  // the ended game's place, or that it has none; empty until known
  int colour_shown(int cell) const;

  // What the rules have told of the turn under way.
  struct heard {
    turn kind = turn::move;
    std::vector<std::pair<int, int>> landed;  // cell and colour of each ball that appeared, in order
    QStringList runs;                         // where the runs removed stood
    int removed = 0;
    int points = 0;
    bool score = false;
    bool next = false;
    bool refused = false;
  };

  const game& g_;
  heard turn_;
  int end_place_ = -2;  // the ended game's place in the winners' table once known, -1 none
};

// Where the runs of one removal through `centre` stand: "ряд 3, столбцы 2–6", "столбец 4, ряды 1–5",
// "диагональ от ряда 1, столбца 1 до ряда 5, столбца 5", joined by "и".
QString runs_place(int centre, const std::vector<int>& removed);

}  // namespace zanbo
