#!/usr/bin/env bash
# Usage: about_box_help.sh PROGRAM HELP_DOCUMENT
# Under a private Xvfb: opens the about box, presses "Справка" with Tab and Enter, and sends keys to
# the help window while the box stays open; the help window must take them (its view moves), then
# the box closes with OK and the program quits through its menu.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
document=$(readlink -f "$2")
# wait_for TITLE: the id of the program's visible window whose name starts with TITLE.
wait_for() {
  await_window "$pid" "^$1" && return 0
  fail "no window '$1'; windows: $(x search --onlyvisible --name '' getwindowname %@ | paste -sd'|')"
}
shot() { import -window "$1" "$2" || fail "no screenshot of window $1"; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

use_display 1280x900x24
use_layout
# The document in the working directory, where the help is looked for first.
cp "$document" "$work/winzanbo.hlp"
program_start "$work"
menu_choose Справка "О программе" || fail "the menu Справка did not open"
box=$(wait_for 'О программе')

# Tab moves the focus from OK to "Справка"; Enter presses it: the help opens, the box stays. The box
# takes keys once it has the keyboard focus.
await window_focused "$box" || fail "the about box did not take the keyboard focus"
x key Tab Return
help=$(wait_for 'Справка: ')
x windowmove --sync "$help" 640 40
x search --onlyvisible --name '^О программе' >/dev/null || fail "the about box closed when the help opened"

# Keys into the help window while the box is open: End scrolls to the end of the document. A press
# into the help gives it the focus; End then moves its view, seen as the window's picture changing.
eval "$(x getwindowgeometry --shell "$help" | sed 's/^/help_/')"
help_shows_text() { shot "$help" "$work/before.png" && [ "$(differing_pixels "$work/before.png" "$work/blank.png")" != 0 ]; }
convert -size "${help_WIDTH}x${help_HEIGHT}" xc:white "$work/blank.png"
await help_shows_text || fail "the help window shows nothing"
x mousemove $((help_X + 200)) $((help_Y + 200)) click 1
await window_focused "$help" || fail "a press into the help window did not give it the focus"
shot "$help" "$work/before.png"
x key End
view_moved() {
  shot "$help" "$work/after.png"
  moved=$(differing_pixels "$work/before.png" "$work/after.png")
  [ "${moved%% *}" -gt 1000 ] 2>/dev/null
}
await view_moved || fail "the help window took no keys while the box was open ($moved pixels changed)"
x search --onlyvisible --name '^О программе' >/dev/null || fail "the about box closed meanwhile"
echo "help window took keys beside the open about box ($moved pixels changed)"

# OK closes the box; then the game quits through its menu ("Игра", "Выход").
eval "$(x getwindowgeometry --shell "$box" | sed 's/^/box_/')"
x mousemove $((box_X + 256)) $((box_Y + 20)) click 1
box_closed() { ! x search --onlyvisible --name '^О программе' >/dev/null 2>&1; }
await box_closed || fail "OK did not close the about box"
program_quit "the quit through the menu"
echo "about box and help: ok"
