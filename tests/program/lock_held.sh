#!/usr/bin/env bash
# Usage: lock_held.sh PROGRAM SCREEN_CHECK X_PING
# The real program under a private Xvfb while another holds the winners' table's lock, as anyone who
# can read the folder may (`flock winzanbo.tbl.lock sleep …`). The game end's name dialog and table
# come at once and the window answers X pings within 200 ms meanwhile; the entry lands while the game
# runs as soon as the holder lets go. A holder that stays past the exit holds the exit back a little
# only (ZANBO_EXIT_LIMIT_MS), the file stays as it was, and stderr names the entry not saved.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
x_ping=$(readlink -f "$3")
exit_limit_ms=${ZANBO_EXIT_LIMIT_MS:-2000}
# A dialog that waited for the lock came after ten seconds; one that did not comes at once (half the
# exit's limit, which is the sanitizer build's too), timed from the key that asks for it to its window.
dialog_limit_ms=$((exit_limit_ms / 2))
# A loop that waited for the lock would miss pings for seconds. A sanitizer build takes some hundred
# milliseconds of its own to build a dialog under allocations that unwind their stacks.
limit_ms=${ZANBO_PING_LIMIT_MS:-200}
use_display

# Fifteen entries of -1 point: a game finished at once (score 0) takes place 1.
old_table() { for k in $(seq 0 14); do printf 'old %-16s\xff\xff' "$k"; done; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# hold FILE: flock(1) holds FILE (made when missing) with a sleep it runs; sets holder and sleeper.
# flock forks its command only once it holds the lock.
children_of() { cat "/proc/$1/task/$1/children" 2>/dev/null || true; }
# Asked again at each look: a child that comes a moment late is still seen.
has_child() { [ -n "$(children_of "$1")" ]; }
hold() {
  flock "$1" sleep 600 &
  holder=$!
  own "$holder"
  await has_child "$holder" || fail "the holder did not take the lock"
  sleeper=$(children_of "$holder")
  own $sleeper
}
let_go() { end_processes $sleeper "$holder"; }

# ping_meanwhile WHAT SECONDS: X pings of the main window in the background; ping_check WHAT reads them.
ping_meanwhile() { "$x_ping" "$board_win" "$2" "$limit_ms" >"$work/ping-$1.log" 2>&1 & ping_pid=$!; }
ping_check() { wait "$ping_pid" || fail "$1: the window was held up: $(cat "$work/ping-$1.log")"; echo "$1: $(cat "$work/ping-$1.log")"; }

# dialog_within WHAT TITLE: the dialog shows within dialog_limit_ms of $since, then takes the keyboard.
dialog_within() {
  await shown "$2" || fail "$1: no dialog «$2»"
  local took=$(($(now_ms) - since))
  [ "$took" -le "$dialog_limit_ms" ] || fail "$1: «$2» came after $took ms"
  wait_dialog "$2" || fail "$1: the dialog «$2» did not take the keyboard"
  echo "$1: «$2» after $took ms"
}

# end_with_name WHAT NAME: the game is finished and NAME typed, with pings running all along.
end_with_name() {
  ping_meanwhile "$1-end" 3
  game_menu_open Игра
  since=$(now_ms)
  x key "$(menu_key Закончить)"
  dialog_within "$1" "Введите имя игрока"
  x type --delay 20 "$2"
  since=$(now_ms)
  x key Return
  dialog_within "$1" "Таблица победителей"
  ping_check "$1-end"
  cmp -s "$dir/winzanbo.tbl" "$work/old.tbl" || fail "$1: the table was written while another held the lock"
}
old_table >"$work/old.tbl"

# 1. The holder lets go while the table dialog is open: the entry lands while the game runs.
dir=$work/lets-go
mkdir -p "$dir"
cp "$work/old.tbl" "$dir/winzanbo.tbl"
hold "$dir/winzanbo.tbl.lock"
game_start "$dir"
end_with_name "held" Vera
let_go
since=$(now_ms)
landed() { head -c 22 "$dir/winzanbo.tbl" | cmp -s - <(printf '%-20s\x00\x00' Vera); }
await landed || fail "held: the entry did not land once the lock was free"
echo "held: the entry landed $(($(now_ms) - since)) ms after the holder let go"
x key Return
wait_gone "Таблица победителей" || fail "held: the table dialog did not close"
program_quit "held"
! grep -q "не сохранена" "$dir/output.log" || fail "held: $(cat "$dir/output.log")"
tail -c +23 "$dir/winzanbo.tbl" | cmp -s - <(head -c $((14 * 22)) "$work/old.tbl") ||
  fail "held: the old entries did not move down byte for byte"

# 2. The holder stays past the exit.
dir=$work/stays
mkdir -p "$dir"
cp "$work/old.tbl" "$dir/winzanbo.tbl"
hold "$dir/winzanbo.tbl.lock"
game_start "$dir" 1
end_with_name "stays" Ivan
x key Return
wait_gone "Таблица победителей" || fail "stays: the table dialog did not close"
board_quit || fail "stays: the menu «Игра» did not open"
since=$(now_ms)
program_wait_exit "stays"
took=$(($(now_ms) - since))
[ "$took" -le "$exit_limit_ms" ] || fail "stays: the exit took $took ms"
echo "stays: the game ended $took ms after Выход"
grep -q "не сохранена .*таблицу держит другая игра (имя «Ivan», результат 0)" "$dir/output.log" ||
  fail "stays: stderr does not name the entry: $(cat "$dir/output.log")"
cmp -s "$dir/winzanbo.tbl" "$work/old.tbl" || fail "stays: the table was written while another held the lock"
let_go
echo "lock held: ok"
