#!/usr/bin/env bash
# Usage: run_under_xvfb.sh PROGRAM SCREEN_CHECK [SCALE]
# Starts the program in a fresh folder under a private Xvfb, checks what its window shows,
# quits through the menu and checks the two files it leaves behind.
set -euo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
prog=$(readlink -f "$1")
checker=$(readlink -f "$2")
scale=${3:-1}
work=$(mktemp -d)
trap 'kill ${ppid:-} 2>/dev/null || true; xvfb_stop; rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; [ -f "$work/output.log" ] && cat "$work/output.log"; exit 1; }

xvfb_start $((1024 * scale))x$((768 * scale))x24 "$work/xvfb.log" || fail "Xvfb did not start"
disp=$DISPLAY

(cd "$work" && DISPLAY=$disp QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale exec "$prog") >"$work/output.log" 2>&1 &
ppid=$!

win=$(await_window "$ppid" '^Игра Zanbo') || fail "the window did not appear"

# Where the window's client area is (no window manager: the frame is the client).
eval "$(DISPLAY=$disp xdotool getwindowgeometry --shell "$win")"
client_x=$X
client_y=$Y
menu_h=$(( HEIGHT - 446 * scale ))
[ "$WIDTH" -eq $((375 * scale)) ] || fail "window width $WIDTH, expected $((375 * scale))"
[ "$menu_h" -gt 0 ] || fail "no room for the menu bar (height $HEIGHT)"

# Every cell must show exactly a sprite as our painter draws it at this scale; five balls at the start.
# The first frames may still be on their way: the screen is read until every cell shows a sprite.
shot="$work/shot.png"
board_shown() {
  DISPLAY=$disp import -window root "$shot" 2>/dev/null &&
    cells=$("$checker" "$shot" "$client_x" "$((client_y + menu_h))" "$scale")
}
await board_shown || fail "a cell shows no sprite: $cells"
[ -n "${ZANBO_SHOT:-}" ] && cp "$shot" "$ZANBO_SHOT"
balls=$(tr ' ' '\n' <<<"$cells" | grep -cxE '[1-7]' || true)
tiles=$(tr ' ' '\n' <<<"$cells" | grep -cx '0' || true)
echo "cells: $tiles tiles, $balls balls"
[ "$balls" -eq 5 ] && [ "$tiles" -eq 76 ] || fail "expected 5 balls and 76 tiles: $cells"

# Quit through the menu: open "Игра", step up to its last item "Выход", press Enter.
open_menu "$ppid" $((client_x + 20 * scale)) $((client_y + menu_h / 2)) || fail "the menu did not open"
DISPLAY=$disp xdotool key Up Return
await_exit "$ppid" || fail "the program did not quit through its menu"
wait "$ppid" || fail "the program exited with an error"

[ -f "$work/winzanbo.tbl" ] || fail "winzanbo.tbl was not created"
[ -f "$work/winzanbo.ini" ] || fail "winzanbo.ini was not written"
head -c 8 "$work/winzanbo.ini" | grep -q '\[Main\]' || fail "winzanbo.ini does not start with [Main]"
[ "$(grep -c $'\r$' "$work/winzanbo.ini")" -eq 5 ] || fail "winzanbo.ini is not five CR LF rows"
echo "program under Xvfb: ok"
