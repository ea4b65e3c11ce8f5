# Sourced by the scripts that drive the real program under Xvfb with xdotool (no window manager: the
# frame is the client, and each window stays where it opens). The caller sets $prog. Sourcing starts
# the private display and makes $work, a fresh folder; both go, with every game, when the script ends.
# Several games may run at once: game_start DIR N starts game N, game_use N makes it the current one;
# $game_pid, the functions below and the board driver (tests/support/board.sh) speak of the current
# game. A caller that reads the board sets board_checker.

. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../support/board.sh"

x() { timeout 5 xdotool "$@"; }

fail() {
  echo "FAIL: $*"
  local log
  for log in "${G_DIR[@]}"; do [ -f "$log/output.log" ] && grep -v 'audio device' "$log/output.log" | tail -n 20; done
  exit 1
}

declare -a G_PID=() G_WIN=() G_X=() G_Y=() G_DIR=()
game_pid=""
game_n=0

# game_use N: game N becomes the current one, and the board driver speaks of its window.
game_use() {
  game_n=$1
  game_pid=${G_PID[$1]:-}
  board_pid=$game_pid
  board_win=${G_WIN[$1]:-}
  board_x=${G_X[$1]:-0}
  board_y=${G_Y[$1]:-0}
}

# game_start DIR [N]: starts the program in DIR and waits for its main window.
game_start() {
  local dir=$1 n=${2:-0}
  # Where the cells and menu titles are, asked of the program once, before the first game.
  [ -n "${layout_menu_h:-}" ] || layout_measure "$prog" || fail "the layout could not be read from the program"
  (cd "$dir" && QT_QPA_PLATFORM=xcb exec "$prog") >>"$dir/output.log" 2>&1 &
  G_PID[$n]=$!
  G_DIR[$n]=$dir
  game_use "$n"
  board_window "$game_pid" || fail "game $n: the window did not appear"
  G_WIN[$n]=$board_win
  G_X[$n]=$board_x
  G_Y[$n]=$board_y
  # Ready once its board is painted: its event loop runs. (Without a checker the menu presses repeat.)
  if [ -n "${board_checker:-}" ]; then
    board_read || fail "game $n: the board was not painted"
  fi
}

# The visible window of the current game named exactly $1, if any.
game_window() { window_named "$game_pid" "$1" || true; }

# game_menu_open M / game_menu M KEY...: the board driver's menus, failing the script.
game_menu_open() { board_menu_open "$1" || fail "game $game_n: menu $1 did not open"; }
game_menu() { board_menu "$@" || fail "game $game_n: menu $1 did not open or close"; }

# "Закончить": the second item of "Игра".
game_finish() { game_menu 0 Down Down Return; }

shown() { [ -n "$(game_window "$1")" ]; }
hidden() { [ -z "$(game_window "$1")" ]; }

# wait_dialog TITLE: waits for the current game's dialog, then gives it the keyboard.
wait_dialog() {
  await shown "$1" || return 1
  local w
  w=$(game_window "$1")
  x windowfocus "$w" 2>/dev/null || true
  await window_focused "$w"
}

# wait_gone TITLE: waits until the current game shows no window of that name.
wait_gone() { await hidden "$1"; }

# game_wait_exit WHAT: the current game must end by itself within 10 s with status 0.
game_wait_exit() {
  local rc=0
  await_exit "$game_pid" || fail "$1: the program did not end"
  wait "$game_pid" || rc=$?
  G_PID[$game_n]=""
  [ "$rc" -eq 0 ] || fail "$1: exit status $rc"
}

# check_settings DIR WHAT: the settings were written at exit, five rows ending in CR LF.
check_settings() {
  [ -f "$1/winzanbo.ini" ] || fail "$2: winzanbo.ini was not written"
  head -c 8 "$1/winzanbo.ini" | grep -q '^\[Main\]' || fail "$2: winzanbo.ini does not start with [Main]"
  [ "$(grep -c $'\r$' "$1/winzanbo.ini")" -eq 5 ] || fail "$2: winzanbo.ini is not five CR LF rows"
}

game_stop_all() {
  local p
  for p in "${G_PID[@]}"; do
    [ -n "$p" ] || continue
    # || true: under set -e a failing command ends the EXIT trap, and Xvfb after it would be left.
    kill -9 "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  return 0
}

work=$(mktemp -d)
trap 'rc=$?; game_stop_all; xvfb_stop; rm -rf "$work"; exit $rc' EXIT
xvfb_start 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"
