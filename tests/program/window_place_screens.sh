#!/usr/bin/env bash
# Usage: window_place_screens.sh PROGRAM SCREEN_CHECK
# The stored place under a private Xvfb with no window manager (the frame is the window itself), on
# two monitors side by side as RandR tells them to the program: 1280x1024 at 0,0 and 1280x768 at
# 1280,0, the root 2560x1024 with no monitor below the right one. Each row is one start from its
# own winzanbo.ini and a quit through the menu: a place whose menu bar is within reach opens where
# the settings say and is written back byte for byte, partly off a monitor or not; a coordinate that
# leaves none is moved against the monitor the window lands on, and the place it opened at is
# written.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")

use_display 2560x1024x24
xrandr --setmonitor left 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor right 1280/338x768/203+1280+0 none >/dev/null
xrandr --listmonitors | sed 's/^/   /'
use_layout
mkdir "$work/game"
ini="$work/game/winzanbo.ini"

# start [X Y]: one start from the settings "[Main]", sound off, previews on, and the place X, Y
# when given; the quit by the menu's keys (its title may be off the screen). Sets
# at_x, at_y to where the window opened and written to the file written at exit.
start() {
  printf '[Main]\r\nSound = No\r\nNext = Yes\r\n' >"$ini"
  [ $# -eq 0 ] || printf 'StartX = %s\r\nStartY = %s\r\n' "$1" "$2" >>"$ini"
  program_start "$work/game"
  at_x=$board_x at_y=$board_y
  x windowfocus "$board_win"
  await window_focused "$board_win" || fail "the window at $at_x,$at_y did not take the keyboard"
  x key "alt+$(menu_key Игра)"
  board_choose_exit || fail "the menu «Игра» did not open over the window at $at_x,$at_y"
  program_wait_exit "the quit after opening at $at_x,$at_y"
  written=$(cat "$ini")
}
# The whole file the program writes at exit with the place X, Y (as $(...) gives it, less its end).
file_with() { printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = %s\r\nStartY = %s\r\n' "$1" "$2"; }

start
created_x=$at_x created_y=$at_y
echo "   with no place stored the window opens at $created_x,$created_y"
[ "$written" = "$(file_with $((created_x * 15)) $((created_y * 15)))" ] ||
  fail "with no place stored, written: $written"

bad=0
# A row: StartX StartY, where the window must open (px), what must be written (twips).
while read -r what sx sy ox oy wx wy; do
  what=${what//_/ }
  start "$sx" "$sy"
  verdict=ok
  [ "$at_x $at_y" = "$ox $oy" ] || verdict="MISPLACED (not at $ox,$oy)"
  [ "$written" = "$(file_with "$wx" "$wy")" ] ||
    verdict="$verdict WRONG-WRITE (not $wx,$wy)"
  [ "$verdict" = ok ] || bad=$((bad + 1))
  echo "   $what: StartX = $sx, StartY = $sy: opened at $at_x,$at_y, written" \
    "$(sed -n 's/^StartX = \(.*\)\r$/\1/p' <<<"$written"),$(sed -n 's/^StartY = \(.*\)\r$/\1/p' <<<"$written"): $verdict"
done <<EOF_ROWS
10_px_off_the_left_edge            -150   1500   -10 100   -150 1500
6_px_above_the_top                 1500   -90    100 -6    1500 -90
between_pixels,_partly_off         -157   -97    -10 -6    -157 -97
a_third_of_it_off_the_left         -3000  3000   -200 200  -3000 3000
too_far_above:_in_to_the_top       1500   -450   100 0     1500 0
far_to_the_right                   100000 3000   $created_x 200   $((created_x * 15)) 3000
exactly_one_width_off_the_left     -5625  1500   $created_x 100   $((created_x * 15)) 1500
above_the_right_monitor            22500  -90    1500 -6   22500 -90
below_the_right_monitor            22500  13500  1500 $created_y   22500 $((created_y * 15))
low_on_the_left_monitor            15000  13500  1000 900  15000 13500
EOF_ROWS
[ "$bad" -eq 0 ] || fail "$bad places went wrong"
echo "window place on two monitors: ok"
