#!/usr/bin/env bash
# Usage: session_end.sh PROGRAM SCREEN_CHECK LINE_MOVE
# The end of a session reaches the real program as SIGTERM, SIGHUP or SIGINT: each closes the game as
# its close box does, at rest, with a menu open, in the middle of a removal and with each of its
# dialogs open (name, table, game-over message), so both files are saved and the exit status is 0. A kill -9 right after
# the table dialog has closed keeps the new entry, which is in the file by then.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
mover=$(readlink -f "$3")
use_display

# The table every case starts from: fifteen entries "old 0".."old 14" of -1 point each, so the score 0
# of a game finished at once takes place 1 and the others move down.
old_table() {
  local k
  for k in $(seq 0 14); do printf '%-20s\xff\xff' "old $k"; done
}
old_table >"$work/old.tbl"
entry() { printf '%-20s\x00\x00' "$1"; }

# The table the game leaves when its entry was named $1 (blank when empty).
table_with_entry() { entry "$1"; head -c $((14 * 22)) "$work/old.tbl"; }

# $1: folder, $2: the table's expected bytes (a file), $3: what happened.
check_files() {
  cmp -s "$1/winzanbo.tbl" "$2" || fail "$3: the table is not as expected: $(od -An -c -N 66 "$1/winzanbo.tbl")"
  check_settings "$1" "$3"
}

game_end_shown() { shown "Введите имя игрока" || shown "Игра окончена" || shown "Таблица победителей"; }

# A game that filled its board: its dialogs answered, then a new game.
answer_game_end() {
  local t w answered=""
  for t in "Введите имя игрока" "Игра окончена" "Таблица победителей"; do
    w=$(game_window "$t")
    [ -n "$w" ] || continue
    x windowfocus "$w" 2>/dev/null || true
    x key Return
    wait_gone "$t" || fail "Return did not close «$t»"
    answered=1
  done
  [ -n "$answered" ] || return 0
  game_ended=1
  answer_game_end
  game_choose Игра Новая
  new_board() { board_look && [ "$(board_balls)" = 5 ]; }
  await new_board || fail "«Новая» laid no new board"
}

# Plays the current game toward a row of five until a move completes one, and stops the program
# (SIGSTOP) while its removal is under way: the moved ball stands in the row and the row is not yet
# gone. False when no removal was caught in 150 moves.
stop_in_a_removal() {
  local cells move from to n first k during moves
  for moves in $(seq 150); do
    answer_game_end
    board_still || continue
    move=$("$mover" <<<"${board_cells[*]}")
    # No ball can move: the board is full, and the game end's dialogs are on their way.
    [ -n "$move" ] || { await game_end_shown || fail "a full board and no game end"; continue; }
    read -r from to n first <<<"$move"
    board_click "$from"
    board_click "$to"
    if [ "$n" -eq 5 ]; then
      for _ in $(seq 30); do
        sleep 0.01
        kill -STOP "$game_pid"
        if board_look; then
          board=("${board_cells[@]}")
          during=1
          [ "${board[from]}" -eq 0 ] || during=""
          for k in $(seq "$first" $((first + 4))); do [ "${board[k]}" -ne 0 ] || during=""; done
          if [ -n "$during" ]; then
            caught="after $moves moves, the row showing sprites ${board[*]:first:5}"
            return 0
          fi
          # Every cell of the row empty: the removal is over, too late for this one.
          [ "${board[to]}" -eq 0 ] && [ "${board[from]}" -eq 0 ] && { kill -CONT "$game_pid"; break; }
        fi
        kill -CONT "$game_pid"
      done
    fi
  done
  return 1
}

run_case() {
  local sig=$1 moment=$2 dir="$work/$1-$2"
  mkdir -p "$dir"
  case $moment in
    rest | menu | message | removal) : ;;  # no table: it is created empty, and a score of 0 takes no place in it
    *) cp "$work/old.tbl" "$dir/winzanbo.tbl" ;;
  esac
  game_start "$dir"
  game_ended=""
  case $moment in
    rest) ;;
    menu) game_menu_open 1 ;;
    removal)
      stop_in_a_removal || fail "$sig/$moment: no removal was caught"
      # Sent while the program stands still in its removal; it arrives as it goes on.
      kill -s "$sig" "$game_pid"
      kill -CONT "$game_pid"
      game_wait_exit "$sig/$moment"
      check_settings "$dir" "$sig/$moment"
      # A game that filled its board on the way has entered the table; else it is as created.
      [ -n "$game_ended" ] || [ ! -s "$dir/winzanbo.tbl" ] || fail "$sig/$moment: the table changed"
      echo "$sig in a removal ($caught): saved, status 0"
      return
      ;;
    message)
      game_finish
      wait_dialog "Игра окончена" || fail "$sig/$moment: no game-over message"
      ;;
    name)
      game_finish
      wait_dialog "Введите имя игрока" || fail "$sig/$moment: no name dialog"
      ;;
    table)
      game_finish
      wait_dialog "Введите имя игрока" || fail "$sig/$moment: no name dialog"
      x type --delay 20 "First"
      x key Return
      wait_dialog "Таблица победителей" || fail "$sig/$moment: no table dialog"
      ;;
  esac
  kill -s "$sig" "$game_pid"
  game_wait_exit "$sig/$moment"
  case $moment in
    rest | menu | message) : >"$dir/expected.tbl" ;;  # created empty at start-up, and no entry made
    name) table_with_entry "" >"$dir/expected.tbl" ;;  # the dialog closed without OK: a blank name
    table) table_with_entry "First" >"$dir/expected.tbl" ;;
  esac
  check_files "$dir" "$dir/expected.tbl" "$sig/$moment"
  echo "$sig at $moment: saved, status 0"
}

for sig in TERM HUP INT; do
  for moment in rest menu removal name table message; do run_case "$sig" "$moment"; done
done

# kill -9 as soon as the table dialog is gone: nothing runs after it, and the entry is there.
dir="$work/kill9"
mkdir -p "$dir"
cp "$work/old.tbl" "$dir/winzanbo.tbl"
game_start "$dir"
game_finish
wait_dialog "Введите имя игрока" || fail "kill -9: no name dialog"
x type --delay 20 "Kept"
x key Return
wait_dialog "Таблица победителей" || fail "kill -9: no table dialog"
x key Return
wait_gone "Таблица победителей" || fail "kill -9: the table dialog did not close"
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null || true
G_PID[$game_n]=""
table_with_entry "Kept" >"$dir/expected.tbl"
cmp -s "$dir/winzanbo.tbl" "$dir/expected.tbl" || fail "kill -9: the entry is lost: $(od -An -c -N 44 "$dir/winzanbo.tbl")"
echo "kill -9 after the table dialog: the entry is kept"
echo "session end: ok"
