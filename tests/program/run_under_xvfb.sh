#!/usr/bin/env bash
# Usage: run_under_xvfb.sh PROGRAM SCREEN_CHECK [SCALE]
# Starts the program in a fresh folder under a private Xvfb, checks what its window shows,
# quits through the menu and checks the two files it leaves behind.
set -euo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
. "$(dirname "$0")/../support/board.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
scale=${3:-1}
board_scale=$scale
work=$(mktemp -d)
trap 'kill ${ppid:-} 2>/dev/null || true; xvfb_stop; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; [ -f "$work/output.log" ] && cat "$work/output.log"; exit 1; }

xvfb_start $((1024 * scale))x$((768 * scale))x24 "$work/xvfb.log" || fail "Xvfb did not start"
layout_measure "$prog" QT_SCALE_FACTOR="$scale" || fail "the layout could not be read from the program"

(cd "$work" && QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$prog") >"$work/output.log" 2>&1 &
ppid=$!
board_window "$ppid" || fail "the window did not appear"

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

# Quit through the menu: open "Игра", step up to its last item "Выход", press Enter.
board_quit || fail "the menu did not open"
await_exit "$ppid" || fail "the program did not quit through its menu"
wait "$ppid" || fail "the program exited with an error"

[ -f "$work/winzanbo.tbl" ] || fail "winzanbo.tbl was not created"
[ -f "$work/winzanbo.ini" ] || fail "winzanbo.ini was not written"
head -c 8 "$work/winzanbo.ini" | grep -q '\[Main\]' || fail "winzanbo.ini does not start with [Main]"
[ "$(grep -c $'\r$' "$work/winzanbo.ini")" -eq 5 ] || fail "winzanbo.ini is not five CR LF rows"
echo "program under Xvfb: ok"
