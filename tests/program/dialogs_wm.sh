#!/usr/bin/env bash
# Usage: dialogs_wm.sh PROGRAM WM
# Under a real window manager (openbox, xfwm4, icewm or fluxbox, started here on a private Xvfb): the
# about box, the name dialog, the table and the game-over message box ask for their decorations and
# their functions (a border and a title bar, no button; moving alone, and closing for the message
# box), as their _MOTIF_WM_HINTS and the actions the window manager then allows
# (_NET_WM_ALLOWED_ACTIONS) show: no minimising, maximising or resizing anywhere. openbox draws a
# minimise button on any dialog and fluxbox a close box whatever those hints say; there the dialogs
# are toolbars' windows, which they draw without (and openbox keeps its close: a close by the window
# manager must end the name dialog without OK, the entry's name stays blank, and the table follows).
# The help window carries the game's icon.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
# A session bus of its own: xfwm4 reads its settings through xfconfd, which the bus starts.
own_session_bus
prog=$(readlink -f "$1")
wm=$2
mkdir -p "$work/game" "$work/no_place"
# No accessibility bus here: the window manager and the game look for none.
export NO_AT_BRIDGE=1
use_display
case $wm in openbox | xfwm4 | icewm | fluxbox) ;; *) fail "unknown window manager $wm" ;; esac
use_wm "$wm"
use_layout

# Fifteen entries of -32768: the game finished at once (score 0) takes place 1.
for _ in $(seq 15); do printf '%20s\x00\x80' ''; done >"$work/game/winzanbo.tbl"
printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 1500\r\nStartY = 1500\r\n' >"$work/game/winzanbo.ini"
cp "$work/game/winzanbo.ini" "$work/no_place/"
program_start "$work/game"
main=$board_win
# shown_named NAME: the program shows a window named exactly NAME.
shown_named() { window_named "$pid" "$1" >/dev/null; }

# check_hints WINDOW WHAT [close]: the window asks for a border and a title bar and no button, and
# for no function but moving (and closing, with "close"); the window manager then allows neither
# minimising nor maximising nor resizing, and under icewm and fluxbox no closing either but where
# asked (openbox and xfwm4 keep a close of their own). Under openbox, and under fluxbox unless a
# close box is asked for, the window is a toolbar's.
check_hints() {
  local hints flags functions decorations actions type want=4
  [ "${3:-}" != close ] || want=$((4 | 32))
  await xprop -id "$1" _NET_WM_ALLOWED_ACTIONS >/dev/null
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
  IFS=', ' read -r flags functions decorations _ <<<"$hints"
  echo "$2: _MOTIF_WM_HINTS $hints"
  (( flags & 1 )) || fail "$2 asks for no functions"
  (( flags & 2 )) || fail "$2 asks for no decorations, leaving them to the window manager"
  (( decorations & 0xa )) || fail "$2 asks for no border or no title bar"
  (( decorations & 0x71 )) && fail "$2 asks for a menu, a minimise or a maximise button"
  (( functions == want )) || fail "$2 asks for functions $functions, not $want"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p')
  echo "$2: $wm allows $actions"
  grep -qE '_NET_WM_ACTION_(MAXIMIZE|RESIZE|MINIMIZE)' <<<"$actions" && fail "$2 can be minimised, maximised or resized"
  if [ "$wm" = icewm ] || [ "$wm" = fluxbox ]; then
    [ "${3:-}" = close ] || ! grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "$2 can be closed"
  fi
  type=$(xprop -id "$1" _NET_WM_WINDOW_TYPE | sed -n 's/.* = //p')
  echo "$2: window type $type"
  if [ "$wm" = openbox ] || { [ "$wm" = fluxbox ] && [ "${3:-}" != close ]; }; then
    [[ $type == _NET_WM_WINDOW_TYPE_TOOLBAR* ]] || fail "$2 is no toolbar's window under $wm: it draws its buttons"
  else
    [[ $type == _NET_WM_WINDOW_TYPE_DIALOG* ]] || fail "$2 is not a dialog's window under $wm"
  fi
  return 0
}

# "Справка", then "О программе": the about box; Esc closes it.
board_menu_open Справка || fail "the menu «Справка» did not open"
xdotool key "$(menu_key О)"
about=$(await_window "$pid" '^О программе') || fail "no about box"
check_hints "$about" "the about box"
xdotool windowfocus "$about" 2>/dev/null || true
await window_focused "$about" || fail "the about box did not take the keyboard"
xdotool key Escape
about_gone() { ! shown_named 'О программе'; }
await about_gone || fail "Esc did not close the about box"

# close_table WINDOW: Return closes the table dialog.
close_table() {
  xdotool windowfocus "$1" 2>/dev/null || true
  xdotool key Return
  table_gone() { ! shown_named 'Таблица победителей'; }
  await table_gone || fail "Return did not close the table"
}
# close_program WINDOW: the main window's close box ends the program.
close_program() {
  wmctrl -i -c "$1"
  await_exit "$pid" || fail "the program did not end on its close box"
  wait "$pid" || fail "the program ended with an error"
  pid=""
}

# A second game in a folder of its own, with no table: its 0 points take no place, and the message
# box says so before the table.
no_place_box() {
  program_start "$work/no_place"
  board_menu_open Игра || fail "the menu «Игра» did not open"
  xdotool key "$(menu_key Закончить)"
  local box table
  box=$(await_window "$pid" '^Игра окончена') || fail "no message box"
  check_hints "$box" "the message box" close
  xdotool windowfocus "$box" 2>/dev/null || true
  await window_focused "$box" || fail "the message box did not take the keyboard"
  xdotool key Return
  table=$(await_window "$pid" '^Таблица победителей') || fail "no table after the message box"
  close_table "$table"
  close_program "$board_win"
}

# "Игра", then "Закончить", by the mouse on the menu bar where the program says its title is.
board_menu_open Игра || fail "the menu «Игра» did not open"
xdotool key "$(menu_key Закончить)"
names=$(await_window "$pid" '^Введите имя игрока') || fail "no name dialog"
check_hints "$names" "the name dialog"
xdotool windowfocus "$names" 2>/dev/null || true
await window_focused "$names" || fail "the name dialog did not take the keyboard"
xdotool type --delay 30 'Пётр'
if [ "$wm" != openbox ]; then
  xdotool key Return
  table=$(await_window "$pid" '^Таблица победителей') || fail "no table after the name"
  check_hints "$table" "the table dialog"
  close_table "$table"
  close_program "$main"
  no_place_box
  echo "dialogs under $wm: ok"
  exit 0
fi
# openbox's close: the dialog ends without OK, and the table follows.
wmctrl -i -c "$names"
table=$(await_window "$pid" '^Таблица победителей') || fail "the name dialog's close did not lead to the table"
names_closed() { ! shown_named 'Введите имя игрока'; }
await names_closed || fail "the name dialog is still open beside the table"
check_hints "$table" "the table dialog"
wmctrl -i -c "$table"
table_closed() { ! shown_named 'Таблица победителей'; }
await table_closed || fail "the table dialog's close did nothing"
# Place 1 holds the game's 0 points under a blank name, the typed name dropped with the dialog.
entry=$(head -c 22 "$work/game/winzanbo.tbl" | od -An -tx1 | tr -d ' \n')
[ "$entry" = "$(printf '20%.0s' $(seq 20))0000" ] || fail "place 1 in the file is $entry, not a blank name with 0 points"
echo "a close of the name dialog left place 1 blank: ok"

# F1: the help window, with the game's icon.
xdotool windowfocus "$main" 2>/dev/null || true
xdotool key F1
help=$(await_window "$pid" '^Справка: ') || fail "F1 opened no help window"
# (grep reads all of the icon's long listing: grep -q would end early, and xprop's SIGPIPE fail the look)
has_icon() { xprop -id "$help" _NET_WM_ICON | grep '_NET_WM_ICON(CARDINAL) = ' >/dev/null; }
await has_icon || fail "the help window has no icon of its own"
echo "the help window carries an icon: ok"

close_program "$main"
no_place_box
echo "dialogs under $wm: ok"
