#!/usr/bin/env bash
# Usage: session_end.sh PROGRAM
# The end of a session reaches the real program as SIGTERM, SIGHUP or SIGINT: each closes the game as
# its close box does, at rest and with each of its dialogs open (name, table, game-over message), so
# both files are saved and the exit status is 0. A kill -9 right after the table dialog has closed
# keeps the new entry, which is in the file by then.
set -euo pipefail
here=$(dirname "$0")
. "$here/../../scripts/xvfb.sh"
. "$here/drive.sh"
prog=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rc=$?; game_stop_all; xvfb_stop; rm -rf "$work"; exit $rc' EXIT

xvfb_start 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"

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

run_case() {
  local sig=$1 moment=$2 dir="$work/$1-$2"
  mkdir -p "$dir"
  case $moment in
    rest | message) : ;;  # no table: it is created empty, and a score of 0 takes no place in it
    *) cp "$work/old.tbl" "$dir/winzanbo.tbl" ;;
  esac
  game_start "$dir"
  case $moment in
    rest) ;;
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
    rest | message) : >"$dir/expected.tbl" ;;  # created empty at start-up, and no entry made
    name) table_with_entry "" >"$dir/expected.tbl" ;;  # the dialog closed without OK: a blank name
    table) table_with_entry "First" >"$dir/expected.tbl" ;;
  esac
  check_files "$dir" "$dir/expected.tbl" "$sig/$moment"
  echo "$sig at $moment: saved, status 0"
}

for sig in TERM HUP INT; do
  for moment in rest name table message; do run_case "$sig" "$moment"; done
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
