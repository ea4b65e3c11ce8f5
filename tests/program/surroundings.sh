#!/usr/bin/env bash
# Usage: surroundings.sh PROGRAM SCREEN_CHECK HELP_DOCUMENT
# What goes wrong around the game must not take the player's settings with it: an error output that
# nobody reads (a closed pipe), eleven file descriptors in all, an address space limited and used up, an
# X server that stops answering while a dialog is open and then a SIGTERM, an X server that goes
# away, also while a name for the winners' table is typed. Each time the settings the player made
# (sound off) and the name typed are saved, and the program ends in time.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
use_display
board_checker=$(readlink -f "$2")
help=$(readlink -f "$3")

# check_sound_off DIR WHAT: five rows written at the end, with the sound the player turned off.
check_sound_off() {
  check_settings "$1" "$2"
  grep -q $'^Sound = No\r$' "$1/winzanbo.ini" || fail "$2: the sound setting was not saved: $(cat -A "$1/winzanbo.ini")"
}

# The player turns the sound off, then opens the about box.
sound_off_and_about_box() {
  game_choose Параметры Звук
  game_choose Справка "О программе"
  wait_dialog "О программе" || fail "$1: the about box did not open"
}

# exited_within SECONDS WHAT: the current game ends by itself within SECONDS; sets rc to its status.
exited_within() {
  local end=$((SECONDS + $1))
  rc=0
  while kill -0 "$game_pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
  wait "$game_pid" || rc=$?
  G_PID[$game_n]=""
}

# start_under N DIR WHAT COMMAND...: starts game N in DIR as COMMAND PROGRAM, and waits for its board.
start_under() {
  local n=$1 dir=$2 what=$3
  shift 3
  mkdir -p "$dir"
  [ -n "${layout_menu_h:-}" ] || use_layout
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$@" "$prog") >"$dir/output.log" 2>&1 &
  G_PID[$n]=$!
  own "${G_PID[$n]}"
  game_use "$n"
  board_window "$game_pid" || { wait "$game_pid" || fail "$what: the program ended (status $?) before its window"; }
  G_WIN[$n]=$board_win G_X[$n]=$board_x G_Y[$n]=$board_y
  game_use "$n"
  board_read || fail "$what: the board was not painted"
}

# 1. The error output is a pipe whose reader has gone; the first message (the data folder cannot be
#    made) is written there at start-up. The game goes on, and quits as usual.
# Python ignores SIGPIPE itself: the program gets the default back, as from a shell.
start_under 0 "$work/pipe" "closed pipe" env XDG_DATA_HOME=/dev/null/none python3 -c '
import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, 2)
os.execv(sys.argv[1], sys.argv[1:] + ["--data-folder"])'
game_choose Параметры Звук
board_quit || fail "closed pipe: the menu did not open"
exited_within 10 || fail "closed pipe: the program did not end"
[ "$rc" -eq 0 ] || fail "closed pipe: exit status $rc"
check_sound_off "$work/pipe" "closed pipe"
echo "a closed error output: the game went on and saved, status 0"

# The sanitizers' runtime needs descriptors and address space of its own (its checks read
# /proc/self/maps): in such a build the next two cases would test the sanitizers, not the game.
# (grep reads all of ldd's output: with pipefail, grep -q's early end would fail ldd by SIGPIPE.)
if ldd "$prog" | grep libasan >/dev/null; then
  echo "few descriptors, no memory: not run on a sanitizer build"
else
  # 1b. Eleven file descriptors in all, as from a shell with `ulimit -n` (the test's own are
  #     closed first): the menus and the dialog work, SIGTERM saves and ends the game.
  for fds in 11; do
    start_under 3 "$work/fds-$fds" "ulimit -n $fds" bash -c '
  for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -le 2 ] || eval "exec $fd>&-"; done
  ulimit -n "$0" && exec "$@"' "$fds"
    sound_off_and_about_box "ulimit -n $fds"
    x key Return
    wait_gone "О программе" || fail "ulimit -n $fds: the about box did not close"
    kill -TERM "$game_pid"
    exited_within 6 || fail "ulimit -n $fds: the program still runs 6 s after SIGTERM"
    [ "$rc" -eq 0 ] || fail "ulimit -n $fds: exit status $rc"
    check_sound_off "$work/fds-$fds" "ulimit -n $fds"
    echo "$fds file descriptors: menus and dialog worked, saved, status 0"
  done

  # 1c. Started under an address-space limit (`ulimit -v`, 4 GB), which is then used up once the game
  #     runs (lowered to just above what it uses): the help opened from the about box may fail, but
  #     the game paints on, and SIGTERM saves and ends it.
  dir="$work/no-memory"
  mkdir -p "$dir"
  cp "$help" "$dir/winzanbo.hlp"
  start_under 4 "$dir" "no memory" bash -c 'ulimit -v 4000000 && exec "$@"' limited
  vm_kb=$(awk '/^VmSize/ {print $2}' "/proc/$game_pid/status")
  prlimit --pid "$game_pid" --as=$(((vm_kb + 2048) * 1024)) || fail "no memory: prlimit failed"
  sound_off_and_about_box "no memory"
  x key Tab space  # "Справка"
  await shown "Справка: Игра Zanbo" || true
  # Every fill so far went to the one painting thread made at the start: none needed another.
  pooled=$(cat /proc/"$game_pid"/task/*/comm | grep -c '^Thread (pooled)$' || true)
  [ "$pooled" -eq 1 ] || fail "no memory: $pooled painting threads, where the one made at the start does"
  kill -TERM "$game_pid"
  exited_within 6 || fail "no memory: the program still runs 6 s after SIGTERM (a paint waits for a thread?)"
  [ "$rc" -eq 0 ] || fail "no memory: exit status $rc"
  check_sound_off "$dir" "no memory"
  echo "the address space used up: the help asked for, saved, status 0"
fi

# 2. The X server stops (SIGSTOP) with the about box open; then the session ends with SIGTERM. The
#    place is saved from what the window knew, as it was read.
dir="$work/stopped"
mkdir -p "$dir"
printf '[Main]\r\nSound = Yes\r\nNext = Yes\r\nStartX = 3007\r\nStartY = 1500\r\n' >"$dir/winzanbo.ini"
game_start "$dir" 1
sound_off_and_about_box "stopped X"
kill -STOP "$xvfb_pid"
kill -TERM "$game_pid"
ended=yes
exited_within 6 || ended=""
kill -CONT "$xvfb_pid"
[ -n "$ended" ] || fail "stopped X, SIGTERM: the program still runs after 6 s"
[ "$rc" -eq 0 ] || fail "stopped X, SIGTERM: exit status $rc"
check_sound_off "$dir" "stopped X, SIGTERM"
grep -q $'^StartX = 3007\r$' "$dir/winzanbo.ini" && grep -q $'^StartY = 1500\r$' "$dir/winzanbo.ini" ||
  fail "stopped X, SIGTERM: the place was not saved as read: $(cat -A "$dir/winzanbo.ini")"
echo "SIGTERM with the X server stopped: saved, status 0"

# 3. The X server goes away with the about box open: Qt ends the program, which saves first.
dir="$work/gone"
mkdir -p "$dir"
game_start "$dir" 2
sound_off_and_about_box "X gone"
kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
exited_within 10 || fail "X gone: the program still runs after 10 s"
check_sound_off "$dir" "X gone (status $rc)"
echo "the X server gone: saved, status $rc"
# 4. The X server goes away while the player types a name for the winners' table: the name typed so
#    far is kept, as OK would keep it. Fifteen entries of -1 point: a game finished at once enters.
use_display
dir="$work/gone-typing"
mkdir -p "$dir"
for k in $(seq 0 14); do printf 'old %-16s\xff\xff' "$k"; done >"$dir/winzanbo.tbl"
game_start "$dir" 5
game_finish
wait_dialog "Введите имя игрока" || fail "X gone while typing: no name dialog"
x type --delay 20 "Vera"
kill -9 "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
exited_within 10 || fail "X gone while typing: the program still runs after 10 s"
head -c 22 "$dir/winzanbo.tbl" | cmp -s - <(printf '%-20s\x00\x00' Vera) ||
  fail "X gone while typing: place 1 is not the name typed: $(head -c 22 "$dir/winzanbo.tbl" | od -c | head -2)"
echo "the X server gone while a name was typed: the name kept (status $rc)"
echo "surroundings: ok"
