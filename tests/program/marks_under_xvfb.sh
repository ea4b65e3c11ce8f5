#!/usr/bin/env bash
# Usage: marks_under_xvfb.sh PROGRAM SCREEN_CHECK [SCALE]
# Starts the program with --marks under a private Xvfb (at QT_SCALE_FACTOR=SCALE): every ball on the
# board and in the previews is the marked sprite as the painter draws it at that scale, none of them
# the plain one, and the selected ball blinks in its marked medium size too.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
real_prog=$(readlink -f "$1")
checker=$(readlink -f "$2")
scale=${3:-1}
board_scale=$scale
# The program as the option starts it (exec: the pid is the game's own).
prog="$work/winzanbo_marks"
printf '#!/bin/sh\nexec %q --marks "$@"\n' "$real_prog" >"$prog"
chmod +x "$prog"

# The board driver reads the screen through this: the marked sprites, and the previews after the cells
# (board_cells 81..83).
printf '#!/bin/sh\nexec %q "$@" marks previews\n' "$checker" >"$work/check_marked"
chmod +x "$work/check_marked"
board_checker="$work/check_marked"

use_display $((1024 * scale))x$((768 * scale))x24
use_layout QT_SCALE_FACTOR="$scale"
program_start "$work" QT_SCALE_FACTOR="$scale"

board_read || fail "a cell or a preview shows no marked sprite: ${board_cells[*]}"
if [ -n "${ZANBO_SHOT:-}" ]; then timeout 10 import -window root "$ZANBO_SHOT"; fi
cells=("${board_cells[@]:0:81}")
previews=("${board_cells[@]:81:3}")
balls=$(tr ' ' '\n' <<<"${cells[*]}" | grep -cxE '[1-7]' || true)
echo "board: $balls marked balls; previews: ${previews[*]}"
[ "$balls" -eq 5 ] || fail "expected 5 marked balls: ${cells[*]}"
for p in "${previews[@]}"; do [ "$p" -ge 1 ] && [ "$p" -le 21 ] || fail "a preview shows sprite $p"; done

# The same screen read as plain sprites: the balls match none of them.
shot="$work/shot.png"
timeout 10 import -window root "$shot"
plain=$("$checker" "$shot" "$board_x" $((board_y + board_menu_h)) "$scale" previews || true)
[ "$(tr -s ' \n' '\n\n' <<<"$plain" | grep -cx -- '-1')" -eq 8 ] ||
  fail "read as plain sprites, the screen is not 8 unmatched balls: $plain"

# A selected ball blinks between its marked large and marked medium pictures.
board_from=""
for k in $(seq 0 80); do [ "${cells[$k]}" != 0 ] && { board_from=$k; break; }; done
colour=${cells[$board_from]}
board_click "$board_from"
medium_shown() { board_look && [ "${board_cells[$board_from]}" = $((colour + 7)) ]; }
await medium_shown || fail "cell $board_from did not blink to its marked medium ball: ${board_cells[*]}"
echo "cell $board_from blinks: sprite $colour, then $((colour + 7))"

program_quit "the quit through the menu"
echo "marks under Xvfb: ok"
