# The one driver of the real program's board and menus, sourced by every script that plays it under
# Xvfb with no window manager (the frame is the client). Needs DISPLAY, board_checker (the
# screen_check program, for board_look and board_read) and the program's layout (layout_measure
# PROGRAM, tests/support/layout.sh, once the display is up). Every wait allows ZANBO_WAIT_SECONDS.
#   board_scale               QT_SCALE_FACTOR of the program (1 unless set)
#   board_window PID          waits for the main window of PID; sets board_pid, board_win, board_x,
#                             board_y (the client's top-left) and board_menu_h
#   board_look                one look: sets board_cells to the 81 sprites the board shows; false
#                             when a cell shows no sprite (a picture caught while it changes)
#   board_read                board_look until every cell shows a sprite
#   board_still               board_read until two looks in a row agree: a move's frames are over
#   board_pick_move           sets board_from to the first ball with an empty cell beside it, board_to
#                             to that cell (always reachable); fails when there is none
#   board_press K BUTTON [DX DY]  presses BUTTON on cell K, DX,DY from its centre
#   board_click K             a left press on the centre of cell K
#   board_balls               how many cells show a ball
#   board_title_press M       one press on menu title M ("Игра", "Параметры", "Справка" or 0, 1, 2)
#   board_menu_open M         presses title M until its popup shows
#   board_menu M KEY...       opens menu M, presses the keys, waits for the popup to go
#   menu_choose M ITEM        opens menu M and chooses ITEM (its name) by its access letter, the
#                             first of the name, as the Latin key that carries it in the Russian
#                             layout (the program takes it so); waits for the popup to go
#   menu_key ITEM             prints that key, for an open menu
#   board_quit                "Игра" → "Выход"; fails when the menu does not open
#   board_choose_exit         after board_title_press 0: waits for the popup and picks "Выход"
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/await.sh"
. "$(dirname "${BASH_SOURCE[0]}")/layout.sh"
board_win=""
board_pid=""
board_x=0
board_y=0
board_menu_h=0
board_scale=1
board_cells=()

# The accessibility tree gives Qt's unscaled places: under QT_SCALE_FACTOR (board_scale) they grow.
board_x_of() { echo $((board_x + layout_cell_dx[$1] * board_scale)); }
board_y_of() { echo $((board_y + layout_cell_dy[$1] * board_scale)); }
board_title_x() { echo $((board_x + layout_title_dx[$(board_title_index "$1")] * board_scale)); }
board_title_y() { echo $((board_y + layout_title_dy[$(board_title_index "$1")] * board_scale)); }
board_title_index() {
  case $1 in Игра) echo 0 ;; Параметры) echo 1 ;; Справка) echo 2 ;; *) echo "$1" ;; esac
}

board_window() {
  local info
  board_pid=$1
  board_win=$(await_window "$board_pid" '^Игра Zanbo') || return 1
  # The client's place on the root, so that a window manager's frame around it counts too.
  info=$(timeout 5 xwininfo -id "$board_win") || return 1
  board_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  board_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  board_menu_h=$((layout_menu_h * board_scale))
}

board_look() {
  local shot cells status=1
  shot=$(mktemp --suffix=.png)
  board_cells=()
  if timeout 10 import -window root "$shot" 2>/dev/null &&
    cells=$("$board_checker" "$shot" "$board_x" $((board_y + board_menu_h)) "$board_scale"); then
    read -r -a board_cells <<<"$(tr '\n' ' ' <<<"$cells")"
    status=0
  fi
  rm -f "$shot"
  return "$status"
}

# The first frames may still be on their way.
board_read() { await board_look; }

board_last_look=""
board_same_again() {
  local before=$board_last_look
  board_look || return 1
  board_last_look="${board_cells[*]}"
  [ "$board_last_look" = "$before" ]
}
board_still() { board_last_look=""; await board_same_again; }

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
board_press() {
  timeout 5 xdotool mousemove $(($(board_x_of "$1") + ${3:-0})) $(($(board_y_of "$1") + ${4:-0})) \
    click --delay 0 "$2"
}
board_click() { board_press "$1" 1; }

board_balls() { tr ' ' '\n' <<<"${board_cells[*]}" | grep -cxE '[1-7]'; }

board_title_press() {
  timeout 5 xdotool mousemove "$(board_title_x "$1")" "$(board_title_y "$1")" click --delay 0 1
}

board_menu_open() {
  open_menu "$board_pid" "$(board_title_x "$1")" "$(board_title_y "$1")"
}

# While a popup is open it holds the pointer and the keyboard of the whole screen: it must be gone
# before anything else is pressed.
board_menu() {
  local m=$1
  shift
  board_menu_open "$m" || return 1
  timeout 5 xdotool key --delay 50 "$@"
  await popup_gone "$board_pid"
}

# The Russian layout's letters on the Latin keys that carry them.
board_russian_keys=йцукенгшщзхъфывапролджэячсмитьбю
board_latin_keys=(q w e r t y u i o p bracketleft bracketright a s d f g h j k l semicolon apostrophe
  z x c v b n m comma period)
menu_key() {
  local letter=${1:0:1} rest
  letter=${letter,,}
  rest=${board_russian_keys%%"$letter"*}
  [ "$rest" != "$board_russian_keys" ] || { echo "no key for «$letter»" >&2; return 1; }
  echo "${board_latin_keys[${#rest}]}"
}

menu_choose() {
  local key
  key=$(menu_key "$2") || return 1
  board_menu "$1" "$key"
}

board_choose_exit() {
  await popup_shown "$board_pid" || return 1
  timeout 5 xdotool key "$(menu_key Выход)"
}

board_quit() { board_menu_open Игра && timeout 5 xdotool key "$(menu_key Выход)"; }
