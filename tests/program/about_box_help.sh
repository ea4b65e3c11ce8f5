#!/usr/bin/env bash
# Usage: about_box_help.sh PROGRAM HELP_DOCUMENT
# Under a private Xvfb: opens the about box, presses "Справка" with Tab and Enter, and sends keys to
# the help window while the box stays open; the help window must take them (its view moves), then
# the box closes with OK and the program quits through its menu.
set -euo pipefail
. "$(dirname "$0")/../../scripts/xvfb.sh"
prog=$(readlink -f "$1")
document=$(readlink -f "$2")
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; xvfb_stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/output.log" ] && cat "$work/output.log"; exit 1; }
x() { timeout 5 xdotool "$@"; }
# wait_for TITLE: the id of the program's visible window whose name starts with TITLE.
wait_for() {
  await_window "$pid" "^$1" && return 0
  fail "no window '$1'; windows: $(x search --onlyvisible --name '' getwindowname %@ | paste -sd'|')"
}
shot() { import -window "$1" "$2" || fail "no screenshot of window $1"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

xvfb_start 1280x900x24 "$work/xvfb.log" || fail "Xvfb did not start"
# The document in the working directory, where the help is looked for first.
cp "$document" "$work/winzanbo.hlp"
(cd "$work" && QT_QPA_PLATFORM=xcb exec "$prog") >"$work/output.log" 2>&1 &
pid=$!
main=$(wait_for 'Игра Zanbo')
sleep 0.5
# No window manager: the frame is the client. "Справка" is the third menu title.
eval "$(x getwindowgeometry --shell "$main")"
menu_y=$((Y + (HEIGHT - 446) / 2))
x mousemove $((X + 170)) "$menu_y" click 1
sleep 0.4
x key Down Return
box=$(wait_for 'О программе')
sleep 0.3

# Tab moves the focus from OK to "Справка"; Enter presses it: the help opens, the box stays.
x key Tab
sleep 0.2
x key Return
help=$(wait_for 'Справка: ')
x windowmove "$help" 640 40
sleep 0.5
x search --onlyvisible --name '^О программе' >/dev/null || fail "the about box closed when the help opened"

# Keys into the help window while the box is open: End scrolls to the end of the document.
shot "$help" "$work/before.png"
eval "$(x getwindowgeometry --shell "$help" | sed 's/^/help_/')"
x mousemove $((help_X + 200)) $((help_Y + 200)) click 1
sleep 0.2
x key End
sleep 0.5
shot "$help" "$work/after.png"
moved=$(differing_pixels "$work/before.png" "$work/after.png")
[ "${moved%% *}" -gt 1000 ] 2>/dev/null || fail "the help window took no keys while the box was open ($moved pixels changed)"
x search --onlyvisible --name '^О программе' >/dev/null || fail "the about box closed meanwhile"
echo "help window took keys beside the open about box ($moved pixels changed)"

# OK closes the box; then the game quits through its menu ("Игра", its last item).
eval "$(x getwindowgeometry --shell "$box" | sed 's/^/box_/')"
x mousemove $((box_X + 256)) $((box_Y + 20)) click 1
box_closed() { ! x search --onlyvisible --name '^О программе' >/dev/null 2>&1; }
await box_closed || fail "OK did not close the about box"
x mousemove $((X + 20)) "$menu_y" click 1
sleep 0.4
x key Up Return
await_exit "$pid" || fail "the program did not quit through its menu"
wait "$pid" || fail "the program exited with an error"
pid=""
echo "about box and help: ok"
