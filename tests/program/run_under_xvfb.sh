#!/usr/bin/env bash
# Usage: run_under_xvfb.sh PROGRAM SCREEN_CHECK [SCALE]
# Starts the program in a fresh folder under a private Xvfb, checks what its window shows,
# quits through the menu and checks the two files it leaves behind.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
scale=${3:-1}
board_scale=$scale

use_display $((1024 * scale))x$((768 * scale))x24
use_layout QT_SCALE_FACTOR="$scale"
program_start "$work" QT_SCALE_FACTOR="$scale"

# The client area: the menu bar where the program says it ends, the board below it.
eval "$(timeout 5 xdotool getwindowgeometry --shell "$board_win")"
[ "$WIDTH" -eq $((375 * scale)) ] || fail "window width $WIDTH, expected $((375 * scale))"
[ "$board_menu_h" -gt 0 ] && [ "$HEIGHT" -eq $((board_menu_h + 446 * scale)) ] ||
  fail "window height $HEIGHT, expected the menu bar ($board_menu_h) and $((446 * scale))"

# Every cell must show exactly a sprite as our painter draws it at this scale; five balls at the start.
# The first frames may still be on their way: the screen is read until every cell shows a sprite.
board_read || fail "a cell shows no sprite"
if [ -n "${ZANBO_SHOT:-}" ]; then timeout 10 import -window root "$ZANBO_SHOT"; fi
balls=$(board_balls || true)
tiles=$(tr ' ' '\n' <<<"${board_cells[*]}" | grep -cx '0' || true)
echo "cells: $tiles tiles, $balls balls"
[ "$balls" -eq 5 ] && [ "$tiles" -eq 76 ] || fail "expected 5 balls and 76 tiles: ${board_cells[*]}"

# Quit through the menu: "Игра", then "Выход".
program_quit "the quit through the menu"

[ -f "$work/winzanbo.tbl" ] || fail "winzanbo.tbl was not created"
[ -f "$work/winzanbo.ini" ] || fail "winzanbo.ini was not written"
head -c 8 "$work/winzanbo.ini" | grep -q '\[Main\]' || fail "winzanbo.ini does not start with [Main]"
[ "$(grep -c $'\r$' "$work/winzanbo.ini")" -eq 5 ] || fail "winzanbo.ini is not five CR LF rows"
echo "program under Xvfb: ok"
