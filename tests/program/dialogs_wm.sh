#!/usr/bin/env bash
# Usage: dialogs_wm.sh PROGRAM WM
# Under a real window manager (openbox or icewm, started here on a private Xvfb): the game end's two
# dialogs ask for their decorations and their functions (a border and a title bar, no button; moving
# alone), as their _MOTIF_WM_HINTS and the actions the window manager then allows
# (_NET_WM_ALLOWED_ACTIONS) show. openbox lets no such hint take away minimising or closing (its own
# rule), so there a close by the window manager must end the name dialog without OK: the entry's name
# stays blank, and the table follows. The help window carries the game's icon.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
wm=$2
mkdir -p "$work/game"
# No accessibility bus here: the window manager and the game look for none.
export NO_AT_BRIDGE=1
use_display
case $wm in openbox | icewm) ;; *) fail "unknown window manager $wm" ;; esac
use_wm "$wm"
use_layout

# Fifteen entries of -32768: the game finished at once (score 0) takes place 1.
for _ in $(seq 15); do printf '%20s\x00\x80' ''; done >"$work/game/winzanbo.tbl"
printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 1500\r\nStartY = 1500\r\n' >"$work/game/winzanbo.ini"
program_start "$work/game"
main=$board_win
# shown_named NAME: the program shows a window named exactly NAME.
shown_named() { window_named "$pid" "$1" >/dev/null; }

# check_hints WINDOW WHAT: the window asks for a border and a title bar and no button, and for no
# function but moving; the window manager then allows neither maximising nor resizing, and under any
# but openbox no minimising and no close either.
check_hints() {
  local hints flags functions decorations actions
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.* = //p')
  IFS=', ' read -r flags functions decorations _ <<<"$hints"
  echo "$2: _MOTIF_WM_HINTS $hints"
  (( flags & 1 )) || fail "$2 asks for no functions"
  (( flags & 2 )) || fail "$2 asks for no decorations, leaving them to the window manager"
  (( decorations & 0xa )) || fail "$2 asks for no border or no title bar"
  (( decorations & 0x71 )) && fail "$2 asks for a menu, a minimise or a maximise button"
  (( functions == 4 )) || fail "$2 asks for functions $functions, not moving alone"
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.* = //p')
  echo "$2: $wm allows $actions"
  grep -qE '_NET_WM_ACTION_(MAXIMIZE|RESIZE)' <<<"$actions" && fail "$2 can be maximised or resized"
  if [ "$wm" != openbox ]; then
    grep -qE '_NET_WM_ACTION_(MINIMIZE|CLOSE)' <<<"$actions" && fail "$2 can be minimised or closed"
  fi
  return 0
}

# "Игра", then "Закончить", by the mouse on the menu bar where the program says its title is.
board_menu_open Игра || fail "the menu «Игра» did not open"
xdotool key "$(menu_key Закончить)"
names=$(await_window "$pid" '^Введите имя игрока') || fail "no name dialog"
await xprop -id "$names" _NET_WM_ALLOWED_ACTIONS >/dev/null
check_hints "$names" "the name dialog"
xdotool windowfocus "$names" 2>/dev/null || true
await window_focused "$names" || fail "the name dialog did not take the keyboard"
xdotool type --delay 30 'Пётр'
if [ "$wm" != openbox ]; then
  xdotool key Return
  table=$(await_window "$pid" '^Таблица победителей') || fail "no table after the name"
  await xprop -id "$table" _NET_WM_ALLOWED_ACTIONS >/dev/null
  check_hints "$table" "the table dialog"
  xdotool windowfocus "$table" 2>/dev/null || true
  xdotool key Return
  table_gone() { ! shown_named 'Таблица победителей'; }
  await table_gone || fail "Return did not close the table"
  wmctrl -i -c "$main"
  await_exit "$pid" || fail "the program did not end on its close box"
  wait "$pid" || fail "the program ended with an error"
  pid=""
  echo "dialogs under $wm: ok"
  exit 0
fi
# openbox's close: the dialog ends without OK, and the table follows.
wmctrl -i -c "$names"
table=$(await_window "$pid" '^Таблица победителей') || fail "the name dialog's close did not lead to the table"
names_closed() { ! shown_named 'Введите имя игрока'; }
await names_closed || fail "the name dialog is still open beside the table"
await xprop -id "$table" _NET_WM_ALLOWED_ACTIONS >/dev/null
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
has_icon() { xprop -id "$help" _NET_WM_ICON | grep -q '_NET_WM_ICON(CARDINAL) = '; }
await has_icon || fail "the help window has no icon of its own"
echo "the help window carries an icon: ok"

wmctrl -i -c "$main"
await_exit "$pid" || fail "the program did not end on its close box"
wait "$pid" || fail "the program ended with an error"
pid=""
echo "dialogs under $wm: ok"
