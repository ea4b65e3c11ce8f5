#!/usr/bin/env bash
# Usage: press_across_border.sh PROGRAM SCREEN_CHECK
# A ball is selected; the player presses it again near its right edge and at once presses the empty
# cell to its right, 3 px away across the border. X reports the pair as a double click, yet the second
# press lands on another cell and must move the ball there, with either mouse button.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
use_display
board_checker=$(readlink -f "$2")

# Sets from/to to a ball with an empty cell on its right.
pick_right_move() {
  local k
  for k in $(seq 0 80); do
    [ $((k % 9)) -lt 8 ] || continue
    [ "${board_cells[k]}" -ge 1 ] && [ "${board_cells[k]}" -le 7 ] && [ "${board_cells[k + 1]}" = 0 ] || continue
    from=$k to=$((k + 1))
    return 0
  done
  return 1
}

game_start "$work"
for button in 1 3; do
  board_read || fail "the board was not painted"
  pick_right_move || fail "no ball with an empty cell on its right"
  colour=${board_cells[from]}
  board_press "$from" "$button"
  sleep 0.6  # the selection's press stands alone; the pair below is what X takes for a double click
  # 18 px right of one centre, 19 px left of the next: the two presses are 3 px apart.
  x mousemove "$(($(board_x_of "$from") + 18))" "$(board_y_of "$from")" click --delay 0 "$button" \
    mousemove "$(($(board_x_of "$to") - 19))" "$(board_y_of "$to")" click --delay 0 "$button"
  # Only the selected ball can come to the empty cell; one of the new balls may land where it stood,
  # in any colour, its own too.
  moved() { board_look && [ "${board_cells[to]}" = "$colour" ]; }
  await moved || fail "button $button: the press on cell $to, 3 px from the last one, was lost (board: ${board_cells[*]})"
  echo "button $button: ball $from moved to $to by the press across the border"
done
board_quit || fail "the menu did not open"
game_wait_exit "exit"
echo "press across a border: ok"
