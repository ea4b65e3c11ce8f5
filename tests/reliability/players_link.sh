#!/usr/bin/env bash
# Usage: players_link.sh PROGRAM SCREEN_CHECK LINE_MOVE
# The player's own link winzanbo.tbl → store/winzanbo.tbl, to a file not yet made in a folder that
# exists (a synced folder, a dotfiles set-up), in the working folder and in the data folder
# (--data-folder): a game that scores and enters the table makes the file where the link leads, the
# entry is there after the exit, the link stays as it was, and no file is said not saved.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
game=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
mover=$(readlink -f "$3")
prog=$game
use_display
use_sound
use_layout

# The same program started with --data-folder; exec keeps the PID the test waits on.
printf '#!/bin/sh\nexec "%s" --data-folder\n' "$game" >"$work/in_data_folder"
chmod +x "$work/in_data_folder"

# Plays toward a row of five until a move completes one and the row is gone: the score is above 0.
# The mover builds rows across only, and now and then fills the board first, which would end the game
# with no score: a board nearly full is given up for a new one.
# Two presses on one cell within the double-click time (Qt's 400 ms) are one double click, which the
# game takes for one press: the ball just moved is picked up again only once that time is past.
now_ms() { date +%s%3N; }
last_to="" last_press_ms=0
past_double_click() { [ $(($(now_ms) - last_press_ms)) -ge 500 ]; }
score_a_row() {
  local move from to n first
  for _ in $(seq 100); do
    board_still || continue
    if [ "$(board_balls)" -gt 70 ]; then
      game_choose Игра Новая
      continue
    fi
    move=$("$mover" <<<"${board_cells[*]}")
    [ -n "$move" ] || return 1
    read -r from to n first <<<"$move"
    [ "$from" != "$last_to" ] || await past_double_click
    board_click "$from"
    board_click "$to"
    last_to=$to last_press_ms=$(now_ms)
    if [ "$n" -eq 5 ]; then
      row_gone() { board_look && [ "${board_cells[to]}" = 0 ] && [ "${board_cells[first]}" = 0 ]; }
      await row_gone
      return
    fi
  done
  return 1
}

# $1: the case; $2: the folder that holds the link; the game starts in $3.
run() {
  local what=$1 folder=$2 dir=$3 name=Svyaz
  mkdir -p "$folder/store" "$dir"
  ln -s store/winzanbo.tbl "$folder/winzanbo.tbl"
  game_start "$dir"
  score_a_row || fail "$what: no row of five in 100 moves"
  game_finish
  wait_dialog "Введите имя игрока" || fail "$what: a score above 0 brought no name dialog"
  x type --delay 20 "$name"
  x key Return
  wait_dialog "Таблица победителей" || fail "$what: no table after the name"
  x key Return
  wait_gone "Таблица победителей" || fail "$what: the table dialog did not close"
  game_choose Игра Выход
  game_wait_exit "$what"

  [ "$(readlink "$folder/winzanbo.tbl")" = store/winzanbo.tbl ] || fail "$what: the link was replaced"
  [ -f "$folder/store/winzanbo.tbl" ] || fail "$what: store/winzanbo.tbl was not made"
  [ "$(stat -c %s "$folder/store/winzanbo.tbl")" -eq 330 ] || fail "$what: the table is not 330 bytes"
  [ "$(head -c 20 "$folder/store/winzanbo.tbl")" = "$(printf '%-20s' "$name")" ] ||
    fail "$what: place 1 is not the entry: $(od -An -c -N 22 "$folder/store/winzanbo.tbl")"
  local points
  points=$(od -An -t d2 -j 20 -N 2 "$folder/store/winzanbo.tbl" | tr -d ' ')
  [ "$points" -gt 0 ] || fail "$what: place 1 holds $points points"
  if grep -n 'не сохран' "$dir/output.log"; then fail "$what: the game said a file was not saved"; fi
  echo "$what: the entry ($points points) landed in store/winzanbo.tbl through the player's link"
}

run "working folder" "$work/here" "$work/here"
export XDG_DATA_HOME=$work/data
prog=$work/in_data_folder
run "data folder" "$XDG_DATA_HOME/winzanbo" "$work/elsewhere"
