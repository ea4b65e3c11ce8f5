#!/usr/bin/env bash
# Usage: sound_latency.sh PROGRAM SCREEN_CHECK [PRESSES] [SOUND_PROBE]
# How long a player waits for a sound: the real program under a private Xvfb, against a private
# PulseAudio with a null sink whose monitor is recorded. Each of PRESSES (20) presses moves a
# selected ball next door, which plays a sound at once; prints the delay from each press to the
# first sample at the monitor, and their median. With SOUND_PROBE, then the same from the player's
# own request to the first sample, with neither X nor the window in between. Last, the first press
# after «Звук» is checked in a game that started with sound off (one game each, up to 5): the stream
# is opened at the press that selects, and the move's press must be heard as soon as any other.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../tests/support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
presses=${3:-20}
probe=${4:+$(readlink -f "$4")}

use_display
use_layout
use_sound
python3 "$here/press_to_sound.py" record "$work/monitor.raw" "$work/times" zanbo_null.monitor &
rec_pid=$!
own "$rec_pid"
await test -s "$work/times" || { echo "the monitor records nothing" >&2; exit 1; }

# start_game [INI]: a fresh game, its settings file INI's text when given.
start_game() {
  [ -n "$pid" ] && { board_quit; wait "$pid"; }
  mkdir -p "$work/game"
  [ -n "${1:-}" ] && printf '%s' "$1" >"$work/game/winzanbo.ini"
  program_start "$work/game"
}

# press_move TIMES: selects a ball and moves it next door, the move's press time appended to TIMES.
press_move() {
  board_read && board_pick_move || { echo "no move on the board" >&2; exit 1; }
  board_click "$board_from"
  sleep 0.1  # the blink's own sound comes 300 ms after a selection at the soonest
  timeout 5 xdotool mousemove "$(board_x_of "$board_to")" "$(board_y_of "$board_to")"
  date +%s%N >>"$1"
  timeout 5 xdotool click 1
  sleep 0.7
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
start_game
for i in $(seq "$presses"); do
  # A fresh game every ten moves, before the board fills.
  [ $(( i % 10 )) -eq 1 ] && [ "$i" -gt 1 ] && start_game
  press_move "$work/presses"
done
for i in $(seq $(( presses < 5 ? presses : 5 ))); do
  start_game $'[Main]\r\nSound = No\r\nNext = Yes\r\n'
  board_menu 1 Cyrillic_ze || { echo "the menu \"Параметры\" did not open" >&2; exit 1; }
  press_move "$work/presses_on"
done
board_quit
wait "$pid"
pid=""
sleep 0.2
kill "$rec_pid"
wait "$rec_pid" 2>/dev/null
rec_pid=""
python3 "$here/press_to_sound.py" delays "$work/monitor.raw" "$work/times" "$work/presses" || exit 1
echo "the first press after «Звук» is checked:"
python3 "$here/press_to_sound.py" delays "$work/monitor.raw" "$work/times" "$work/presses_on" || exit 1
if [ -n "$probe" ]; then
  echo "the sound path alone:"
  QT_QPA_PLATFORM=offscreen "$probe" latency "$presses" zanbo_null.monitor | tail -n 1
fi
