#!/usr/bin/env bash
# Usage: keys_any_layout.sh PROGRAM SCREEN_CHECK HELP_DOCUMENT
# The real program under a private Xvfb with the keyboard layouts us,ru, driven by real key events
# (xdotool): the menus' Russian letters with the Latin group active and with the Russian one, F10,
# the hidden shortcuts Ctrl+N, Ctrl+Z and Ctrl+Q, F1 in the about box, Escape and Ctrl+W in the help
# window; and a double click on a move's target cell, which must move the ball and no more.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
dir=$work/game
mkdir -p "$dir"
cp "$3" "$dir/winzanbo.hlp"
printf '[Main]\r\nSound = No\r\nNext = Yes\r\nStartX = 0\r\nStartY = 0\r\n' >"$dir/winzanbo.ini"

use_display
setxkbmap -layout us,ru || fail "setxkbmap failed"
# xkb_group [N]: locks the keyboard group N when given (0 the first layout, us; 1 the second, ru), as
# a layout switch does; prints the group the X server's keyboard is in.
xkb_group() { python3 - "$@" <<'PY'
import ctypes, ctypes.util, os, sys
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
d = ctypes.c_void_p(x.XOpenDisplay(os.environ["DISPLAY"].encode()))
core_keyboard = ctypes.c_uint(0x100)
if len(sys.argv) > 1:
    x.XkbLockGroup(d, core_keyboard, ctypes.c_uint(int(sys.argv[1])))
    x.XSync(d, 0)
state = (ctypes.c_ubyte * 32)()
x.XkbGetState(d, core_keyboard, state)
print(state[0])
PY
}

game_start "$dir"
# focus WINDOW: gives WINDOW the keyboard and waits until the X server says it has it.
focus() {
  x windowfocus "$1"
  await window_focused "$1" || fail "window $1 did not take the keyboard"
}
focus_main() { focus "${G_WIN[0]}"; }
# key_then_window KEYS TITLE WHAT: the keys bring up the window called TITLE.
key_then_window() {
  x key --delay 80 $1
  await shown "$2" || fail "$3: no window '$2' after $1 (keyboard group $(xkb_group))"
  echo "$3: ok"
}

for g in 0 1; do
  focus_main
  [ "$(xkb_group)" = "$g" ] || fail "the keyboard group is $(xkb_group), not $g"
  echo "---- keyboard group $g ($( [ "$g" = 0 ] && echo us || echo ru ))"
  # Alt+C is Alt+С, "Справка"; then J is О, "О программе".
  key_then_window "alt+c" winzanbo "Alt+С opens «Справка»"
  key_then_window "j" "О программе" "О opens «О программе»"
  # F1 in the about box opens the help; Escape closes it, and the about box stays.
  key_then_window "F1" "Справка: Игра Zanbo" "F1 in the about box"
  focus "$(game_window "Справка: Игра Zanbo")"
  x key Escape
  await hidden "Справка: Игра Zanbo" || fail "Escape did not close the help window"
  shown "О программе" || fail "the about box closed with the help window"
  wait_dialog "О программе"
  x key Return
  wait_gone "О программе" || fail "Return did not close the about box"
  # Alt+G is Alt+П, "Параметры"; N is Т, "Таблица победителей".
  focus_main
  key_then_window "alt+g" winzanbo "Alt+П opens «Параметры»"
  key_then_window "n" "Таблица победителей" "Т opens «Таблица победителей»"
  wait_dialog "Таблица победителей"
  x key Return
  wait_gone "Таблица победителей" || fail "Return did not close the table"
  # F10 opens the menu bar; Escape twice leaves it.
  focus_main
  key_then_window "F10" winzanbo "F10 opens the menu bar"
  x key --delay 80 Escape Escape
  wait_gone winzanbo || fail "Escape did not leave the menu bar"
  # F1 in the main window; Ctrl+W closes the help.
  focus_main
  key_then_window "F1" "Справка: Игра Zanbo" "F1 in the main window"
  focus "$(game_window "Справка: Игра Zanbo")"
  x key ctrl+w
  await hidden "Справка: Игра Zanbo" || fail "Ctrl+W did not close the help window"
  echo "Escape and Ctrl+W close the help: ok"

  # Ctrl+Z takes a move back, Ctrl+N lays a new board of five balls.
  focus_main
  board_read || fail "the board cannot be read"
  before="${board_cells[*]}"
  board_pick_move || fail "no move on the board"
  board_click "$board_from"
  board_click "$board_to"
  # The target shows a ball: nothing else puts one there (a new ball may land on the cell left).
  moved() { board_look && [ "${board_cells[$board_to]}" -ge 1 ] && [ "${board_cells[$board_to]}" -le 7 ]; }
  await moved || fail "the move did not happen"
  x key ctrl+z
  undone() { board_look && [ "${board_cells[*]}" = "$before" ]; }
  await undone || fail "Ctrl+Z did not take the move back"
  echo "Ctrl+Z: ok"
  board_click "$board_from"
  board_click "$board_to"
  await moved || fail "the move did not happen"
  x key ctrl+n
  fresh() { board_look && [ "$(board_balls)" = 5 ]; }
  await fresh || fail "Ctrl+N did not lay a new board (balls: $(board_balls))"
  echo "Ctrl+N: ok"

  # A double click on the target: the ball moves there and is not picked up again, so it never
  # shows the blink's medium picture over the next second. The cell pressed last is left out: a new
  # ball there, pressed soon after, would make a double click of the two presses.
  board_read
  board_cells[$board_to]=9
  board_pick_move || fail "no move on the board"
  board_click "$board_from"
  x mousemove "$(board_x_of "$board_to")" "$(board_y_of "$board_to")" click --repeat 2 --delay 60 1
  await moved || fail "the double click did not move the ball"
  for _ in $(seq 12); do
    board_read || fail "the board cannot be read"
    s=${board_cells[$board_to]}
    [ "$s" -ge 1 ] && [ "$s" -le 7 ] || fail "after a double click the moved ball blinks (sprite $s): it was picked up again"
    sleep 0.1
  done
  echo "double click: ok"

  # The other group for the second round.
  if [ "$g" = 0 ]; then
    [ "$(xkb_group 1)" = 1 ] || fail "the keyboard group did not switch to ru"
  fi
done

focus_main
x key ctrl+q
game_wait_exit "Ctrl+Q"
echo "Ctrl+Q: ok"
