#!/usr/bin/env bash
# Usage: two_games.sh PROGRAM
# Two real games in one folder, as a player who starts the game twice has them: both end a game that
# enters the winners' table, one after the other in each order, and both at once with the names typed
# in each order. Every entry must be in the file, and every byte of the entries that were there.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
use_display

# Fifteen entries of -1 point: a game finished at once (score 0) takes the first place below the
# entries of 0 already there.
old_table() {
  local k
  for k in $(seq 0 14); do printf 'old %-16s\xff\xff' "$k"; done
}
entry() { printf '%-20s\x00\x00' "$1"; }
old_table >"$work/old.tbl"

# Both games share the folder, and so the settings: each reads them as it starts, so each is put in a
# place of its own, side by side.
settings_at() { printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = %d\r\nStartY = 0\r\n' "$1" >"$dir/winzanbo.ini"; }
start_both() {
  settings_at 0
  game_start "$dir" 0
  settings_at $((450 * 15))
  game_start "$dir" 1
}

# The game end of game $1 up to its name dialog, then the name $2 typed and the table dialog closed.
finish() { game_use "$1"; game_finish; }
name_it() {
  game_use "$1"
  wait_dialog "Введите имя игрока" || fail "$case_name: game $1 shows no name dialog"
  x type --delay 20 "$2"
  x key Return
  wait_dialog "Таблица победителей" || fail "$case_name: game $1 shows no table after the name"
  x key Return
  wait_gone "Таблица победителей" || fail "$case_name: the table dialog of game $1 did not close"
}
exit_game() {
  game_use "$1"
  game_choose Игра Выход
  game_wait_exit "$case_name: game $1"
}

# $1: the case; $2, $3: the names of places 1 and 2 the file must hold at the end.
check_table() {
  { entry "$2"; entry "$3"; head -c $((13 * 22)) "$work/old.tbl"; } >"$dir/expected.tbl"
  cmp -s "$dir/winzanbo.tbl" "$dir/expected.tbl" ||
    fail "$1: the table lost something: $(od -An -c -N 88 "$dir/winzanbo.tbl")"
  check_settings "$dir" "$1"
  echo "$1: both entries, the old ones byte for byte"
}

run() {
  case_name=$1
  dir="$work/$case_name"
  mkdir -p "$dir"
  cp "$work/old.tbl" "$dir/winzanbo.tbl"
  start_both
  shift
  "$@"
  check_table "$case_name" "$expected_1" "$expected_2"
}

# One game ends, is named and quits; then the other.
one_then_other() {
  finish "$first"; name_it "$first" "$first_name"; exit_game "$first"
  finish "$second"; name_it "$second" "$second_name"; exit_game "$second"
}
first=0 first_name=First second=1 second_name=Second expected_1=First expected_2=Second
run first_then_second one_then_other
first=1 first_name=Second second=0 second_name=First expected_1=Second expected_2=First
run second_then_first one_then_other

# Both end their games together; the earlier end takes the higher place, whichever names its entry
# first and quits first.
together() {
  finish 0; finish 1
  name_it "$namer" "$namer_name"; exit_game "$namer"
  name_it "$other" "$other_name"; exit_game "$other"
}
expected_1=First expected_2=Second
namer=0 namer_name=First other=1 other_name=Second
run together_first_names_first together
namer=1 namer_name=Second other=0 other_name=First
run together_second_names_first together
echo "two games in one folder: ok"
