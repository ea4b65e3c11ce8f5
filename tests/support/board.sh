# Sourced by scripts that play the real program under Xvfb with no window manager (the frame is the
# client). Needs DISPLAY, board_checker (the screen_check program) and the program's layout
# (layout_measure PROGRAM, tests/support/layout.sh, once the display is up).
#   board_window PID        waits for the main window of PID; sets board_win, board_x, board_y (the
#                           client's top-left) and board_menu_h
#   board_read              sets board_cells to the 81 sprites the board shows
#   board_pick_move         sets board_from to the first ball with an empty cell beside it, board_to to
#                           that cell (always reachable); fails when there is none
#   board_click K           presses cell K
#   board_balls             how many cells show a ball
#   board_quit              "Игра", then its last item "Выход"; fails when the menu does not open
#   board_open_game_menu    a press on "Игра"; board_choose_exit then waits for its popup and picks "Выход"
. "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
board_win=""
board_pid=""
board_x=0
board_y=0
board_menu_h=0
board_cells=()

board_x_of() { layout_cell_x "$1" "$board_x"; }
board_y_of() { layout_cell_y "$1" "$board_y"; }

board_window() {
  local X Y WIDTH HEIGHT SCREEN
  board_pid=$1
  board_win=$(await_window "$board_pid" '^Игра Zanbo') || return 1
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$board_win")"
  board_x=$X
  board_y=$Y
  board_menu_h=$layout_menu_h
}

board_read() {
  local shot cells
  shot=$(mktemp --suffix=.png)
  board_cells=()
  # Until every cell shows a sprite: the first frames may still be on their way.
  for _ in $(seq 20); do
    import -window root "$shot" 2>/dev/null
    if cells=$("$board_checker" "$shot" "$board_x" $(( board_y + board_menu_h )) 1); then
      read -r -a board_cells <<<"$(tr '\n' ' ' <<<"$cells")"
      rm -f "$shot"
      return 0
    fi
    sleep 0.05
  done
  rm -f "$shot"
  return 1
}

board_pick_move() {
  local k c
  for k in $(seq 0 80); do
    [ "${board_cells[$k]:-0}" -ge 1 ] && [ "${board_cells[$k]}" -le 7 ] || continue
    for c in $(( k % 9 > 0 ? k - 1 : -1 )) $(( k % 9 < 8 ? k + 1 : -1 )) $(( k - 9 )) $(( k + 9 )); do
      if [ "$c" -ge 0 ] && [ "$c" -le 80 ] && [ "${board_cells[$c]}" = 0 ]; then
        board_from=$k
        board_to=$c
        return 0
      fi
    done
  done
  return 1
}

# (--delay 0: xdotool otherwise sleeps 100 ms after a click, which would let the move's sound end first)
board_click() { timeout 5 xdotool mousemove "$(board_x_of "$1")" "$(board_y_of "$1")" click --delay 0 1; }

board_balls() { tr ' ' '\n' <<<"${board_cells[*]}" | grep -cxE '[1-7]'; }

board_menu_open() { popup_shown "$board_pid"; }

board_open_game_menu() {
  timeout 5 xdotool mousemove $((board_x + layout_title_dx[0])) $((board_y + layout_title_dy[0])) click --delay 0 1
}

board_choose_exit() {
  await board_menu_open || return 1
  timeout 5 xdotool key Up Return
}

board_quit() { board_open_game_menu && board_choose_exit; }
