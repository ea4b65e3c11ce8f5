#!/usr/bin/env bash
# Usage: monkey.sh PROGRAM SECONDS [SEED]
# Drives the real program under a private Xvfb with random presses on the board (any button), arrow
# keys, Space and Enter, and menu commands (a click on a title, arrows, Enter), answering every dialog
# that opens, for SECONDS; then quits through the menu and checks the exit and the two files.
# The same seed gives the same sequence of choices; the game's own draws still follow the clock.
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
seconds=${2:-60}
seed=${3:-$(( $(date +%s) % 100000 ))}
RANDOM=$seed

declare -A done_count=()
count() { done_count[$1]=$(( ${done_count[$1]:-0} + 1 )); }
summary() {
  local k out=""
  for k in "${!done_count[@]}"; do out+=" $k=${done_count[$k]}"; done
  echo "actions:$out"
}
fail_hook() {
  echo "(monkey seed $seed, replay with: monkey.sh PROGRAM $seconds $seed)"
  summary
  # What was showing, so that a window that would not go names itself.
  echo "windows: $(x search --onlyvisible --name '' getwindowname %@ 2>/dev/null | paste -sd'|')"
  echo "keyboard focus: $(x getwindowfocus getwindowname 2>/dev/null)"
}

use_display
use_layout
program_start "$work"
main_name=$(x getwindowname "$board_win") || fail "the window does not answer"
# The cells' pitch, where the program says they are.
pitch=$((layout_cell_dx[1] - layout_cell_dx[0]))
echo "monkey seed $seed on $DISPLAY for $seconds s"

alive() { kill -0 "$pid" 2>/dev/null || fail "the program ended during the run"; }

# Looks at every visible top-level window other than the root and the main window once: popup menus
# carry the application's name, the help viewer is a window of its own and never modal, anything else
# is a dialog. Sets popup and help when they are open, dialog to the name of the last one.
scan() {
  local n
  popup=""
  dialog=""
  help=""
  while IFS= read -r n; do
    case $n in
      "" | "$main_name") ;;
      winzanbo) popup=1 ;;
      "Справка: "*) help=1 ;;
      *) dialog=$n ;;
    esac
  done < <(x search --onlyvisible --name '' getwindowname %@ 2>/dev/null)
}
popup_open() { scan; [ -n "$popup" ]; }
dialog_open() { scan; [ -n "$dialog" ]; }

# Answers the dialog on top (as the last scan saw it): Enter or Esc, now and then a short name first.
answer_dialog() {
  if [ "$dialog" = "Введите имя игрока" ] && [ $((RANDOM % 2)) -eq 0 ]; then
    x type --delay 20 "mk$((RANDOM % 1000))"
    count typed_name
  fi
  if [ $((RANDOM % 3)) -eq 0 ]; then x key Escape; count dialog_escape; else x key Return; count dialog_return; fi
  sleep 0.1
}

# The help viewer opens over the board; put it aside so the presses reach the game. Each F1 starts a
# fresh viewer, over the board again.
move_help_aside() {
  local h
  [ -n "$help" ] || return 0
  h=$(x search --onlyvisible --name '^Справка: ' | head -n 1)
  [ -n "$h" ] || return 0
  eval "$(x getwindowgeometry --shell "$h" | sed 's/^/help_/')"
  [ "${help_X:-0}" -ge 600 ] && return 0
  x windowmove "$h" 620 0 && count help_moved
}

# Opens menu $1 by its title and waits for its popup; false when a dialog came first. The click is
# repeated each second in case a window that was just opening (the help viewer) took it.
open_menu_or_dialog() {
  local i
  for i in $(seq $((wait_seconds * 50))); do
    if [ $((i % 50)) -eq 1 ]; then
      scan
      move_help_aside
      board_title_press "$1"
    fi
    scan
    [ -n "$popup" ] && return 0
    [ -n "$dialog" ] && return 1
    sleep 0.02
  done
  alive
  fail "menu $1 did not open within $wait_seconds s (the program does not answer); windows: $(x search --onlyvisible --name '' getwindowname %@ | paste -sd'|')"
}

# One menu command. On "Игра" only Down (New) or Up Up (the item above Exit that is enabled, or New):
# disabled items are skipped, so any other walk could end on Exit.
menu_command() {
  local m=$((RANDOM % 3)) keys=()
  case $m in
    0) if [ $((RANDOM % 2)) -eq 0 ]; then keys=(Down); else keys=(Up Up); fi ;;
    1) for _ in $(seq $((RANDOM % 4 + 1))); do keys+=(Down); done ;;
    2) for _ in $(seq $((RANDOM % 2 + 1))); do keys+=(Down); done ;;
  esac
  open_menu_or_dialog "$m" || return
  x key --delay 30 "${keys[@]}"
  if [ $((RANDOM % 8)) -eq 0 ]; then x key Escape; count menu_dismissed; return; fi
  x key Return
  local IFS=_
  count "menu_${m}_${keys[*]}"
  sleep 0.05
}

press_cell() {
  local k=$((RANDOM % 81)) b=$((RANDOM % 3 + 1))
  # Anywhere on the cell but its outermost pixels.
  board_press "$k" "$b" $((RANDOM % (pitch - 4) - pitch / 2 + 2)) $((RANDOM % (pitch - 4) - pitch / 2 + 2))
  count "press_button_$b"
}

arrow_keys() {
  local keys=() a=(Left Right Up Down)
  for _ in $(seq $((RANDOM % 3 + 1))); do keys+=("${a[RANDOM % 4]}"); done
  x key --delay 20 "${keys[@]}"
  count arrows
}

no_popup() { ! popup_open; }

# A liveness probe: the program must open and close a menu, and the X server must give a picture.
probe() {
  dialog_open && return
  open_menu_or_dialog 1 || return
  x key Escape
  await no_popup || fail "the menu did not close within $wait_seconds s (the program does not answer)"
  timeout 10 import -window root "$work/shot.png" || fail "no screenshot within 10 s"
  x getwindowname "$board_win" >/dev/null || fail "the main window is gone"
  count probe
}

end=$((SECONDS + seconds))
next_probe=$((SECONDS + 5))
while [ $SECONDS -lt $end ]; do
  alive
  scan
  if [ -n "$dialog" ]; then
    answer_dialog
    continue
  fi
  [ -n "$popup" ] && { x key Escape; count stray_popup_closed; }
  move_help_aside
  r=$((RANDOM % 100))
  if [ $r -lt 45 ]; then press_cell
  elif [ $r -lt 65 ]; then arrow_keys
  elif [ $r -lt 75 ]; then
    if [ $((RANDOM % 2)) -eq 0 ]; then x key space; else x key Return; fi
    count space_or_enter
  else menu_command
  fi
  # Presses land faster than a person's, but not so fast that the server's queue hides a stall.
  sleep 0.0$((RANDOM % 5))
  if [ $SECONDS -ge $next_probe ]; then probe; next_probe=$((SECONDS + 5)); fi
done

# The end: answer what is open, then Exit from the menu, and the program must be gone by itself.
# (A dialog answered may be followed by the next one of the game end.)
dialog_changed() { scan; [ "$dialog" != "$closing" ]; }
for _ in $(seq 20); do
  dialog_open || break
  closing=$dialog
  # A help viewer that opened late may have taken the keyboard: Return is for the dialog.
  w=$(window_named "$pid" "$closing") && x windowfocus --sync "$w" 2>/dev/null
  x key Return
  await dialog_changed || fail "Return did not close «$closing»"
  echo "at the end, Return closed «$closing»"
done
dialog_open && fail "a dialog would not close: «$dialog»"
if popup_open; then
  x key Escape
  await no_popup || fail "Escape did not close the popup menu"
fi
open_menu_or_dialog 0 || fail "a dialog opened instead of the menu at the end"
x key "$(menu_key Выход)"
await_exit "$pid" || fail "the program did not end within $wait_seconds s of Exit"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program exited with status $status"

tbl="$work/winzanbo.tbl"
ini="$work/winzanbo.ini"
[ -f "$tbl" ] || fail "winzanbo.tbl is missing"
size=$(stat -c %s "$tbl")
[ "$size" -eq 0 ] || [ "$size" -eq 330 ] || fail "winzanbo.tbl is $size bytes"
[ -f "$ini" ] || fail "winzanbo.ini is missing"
rows=$(grep -c $'\r$' "$ini")
[ "$rows" -eq 5 ] && [ "$(wc -l <"$ini")" -eq 5 ] || fail "winzanbo.ini is not five CR LF rows: $(cat -A "$ini")"
sed 's/\r$//' "$ini" | paste -sd'|' | grep -qxE '\[Main\]\|Sound = (Yes|No)\|Next = (Yes|No)\|StartX = -?[0-9]+\|StartY = -?[0-9]+' ||
  fail "winzanbo.ini rows are not the five expected: $(cat -A "$ini")"
summary
echo "monkey: $seconds s, seed $seed, exit status 0, table $size bytes, settings valid"
