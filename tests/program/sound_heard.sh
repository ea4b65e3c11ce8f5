#!/usr/bin/env bash
# Usage: sound_heard.sh PROGRAM SOUND_PROBE SCREEN_CHECK SOUNDS_DIR
# The sounds as a player hears them: a private PulseAudio with a null sink, its monitor recorded
# throughout, and a private Xvfb. First the program's sound path plays exact cases (each sound
# alone; s2 interrupting s3; s1 in no-stop mode while s3 plays, and after s4 has ended); then the
# real program is played with sound on (its first sound on time, though the server is reached only
# at the first press), with sound off, and with no sound server at all. Every part of the recording
# is compared with the stored assets (tests/support/sound_check.py).
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
exit_limit_ms=${ZANBO_EXIT_LIMIT_MS:-2000}  # set by the build: longer where sanitizers scan at exit
prog=$(readlink -f "$1")
probe=$(readlink -f "$2")
board_checker=$(readlink -f "$3")
sounds=$(readlink -f "$4")
rec="$work/monitor.raw"
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
mark() { stat -c %s "$rec"; }
# Waits until what has been heard so far is in the recording: 0.4 s more of it (s16le, mono, 48 kHz).
recorded_past() { [ "$(mark)" -ge "$1" ]; }
settle() { await recorded_past $(( $(mark) + 48000 * 2 * 4 / 10 )) || fail_soft "the monitor stopped recording"; }

use_display
use_layout
use_sound
parec --device=zanbo_null.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$rec" &
own $!
# The null sink's monitor delivers its first data a while after a recorder connects.
await test -s "$rec" || fail "the monitor records nothing"

check() {  # check TITLE FROM TO EXPECTATION...
  local title=$1
  shift
  echo "-- $title"
  python3 "$here/../support/sound_check.py" expect "$rec" "$1" "$2" "$sounds" "${@:3}" || fail_soft "$title"
}

# --- the sound path on its own: exact moments, in milliseconds --------------------------------
from=$(mark)
QT_QPA_PLATFORM=offscreen "$probe" play s1/i/0 s2/i/500 s3/i/1300 s4/i/1900 \
  s3/i/2600 s2/i/2680 \
  s3/i/3500 s1/n/3560 \
  s4/i/4300 s1/n/4600 | sed 's/^/   /' || fail_soft "the sound probe failed"
settle
check "each sound whole; s2 cuts s3; s1 in no-stop mode skipped while s3 plays, played after s4" \
  "$from" "$(mark)" s1 s2 s3 s4 "s3>s2" s3 s4 s1

# Sound turned off stops no sound that plays: s3 3 ms in, s2 230 ms in; on again while s2 plays
# out, a no-stop s1 still finds it playing.
from=$(mark)
QT_QPA_PLATFORM=offscreen "$probe" play s3/i/0 off/3 on/600 s2/i/700 off/930 on/1000 s1/n/1050 |
  sed 's/^/   /' || fail_soft "the sound probe failed"
settle
check "sound off under s3 and under s2: each heard whole, s1 skipped" "$from" "$(mark)" s3 s2

# --- the real program --------------------------------------------------------------------------
# play_game DIR: starts the program in DIR, selects a ball, lets it blink for 750 ms (its second
# step, 300 to 600 ms after the press, shows it large and plays s1 when sound is on; the next comes
# 600 ms later), moves it next door (s3: nothing is completed, three balls follow),
# checks the board and quits through the menu; the exit must come within 2 s.
play_game() {
  local dir=$1 before after took quit_at moved
  program_start "$dir"
  board_read || { fail_soft "the board does not show"; return; }
  board_pick_move || { fail_soft "no move on the board"; return; }
  before=$(board_balls)
  moved=${board_cells[$board_from]}
  pressed_at=$(mark)
  board_click "$board_from"
  sleep 0.75
  board_click "$board_to"
  sleep 0.6
  board_read || { fail_soft "the board does not show after the move"; return; }
  after=$(board_balls)
  [ "$before" -eq 5 ] && [ "$after" -eq 8 ] && [ "${board_cells[$board_to]}" = "$moved" ] ||
    fail_soft "the move went otherwise: $before balls, then $after; cell $board_to shows ${board_cells[$board_to]}, not $moved"
  board_quit || { fail_soft "the menu \"Игра\" did not open"; return; }
  quit_at=$(now_ms)
  while kill -0 "$pid" 2>/dev/null && [ $(( $(now_ms) - quit_at )) -le "$exit_limit_ms" ]; do sleep 0.01; done
  took=$(( $(now_ms) - quit_at ))
  if kill -0 "$pid" 2>/dev/null; then
    fail_soft "still running $exit_limit_ms ms after the quit"
    return
  fi
  wait "$pid" || fail_soft "exit status $?"
  pid=""
  echo "   the move went as it should; exit $took ms after the quit"
  grep -q '^Sound = ' "$dir/winzanbo.ini" 2>/dev/null || fail_soft "winzanbo.ini was not written"
}

mkdir "$work/on" "$work/off" "$work/none" "$work/none/run"
from=$(mark)
echo "-- the program, sound on"
play_game "$work/on"
settle
check "the program with sound on: the blink's s1, the move's s3" "$from" "$(mark)" s1 "ends:s3"
# The game's first press is also when it first reaches the sound server: its first sound, the
# blink's s1, is due 600 ms after the press at the latest, and must not wait for the connection.
# (100 ms more for the X server, the recorder and a loaded machine.)
onset=$(python3 "$here/../support/sound_check.py" onset "$rec" "$pressed_at")
if [ -n "$onset" ] && [ "$onset" -le 700 ]; then
  echo "   the first sound began ${onset} ms after the game's first press"
else
  fail_soft "the first sound began ${onset:-never} ms after the game's first press, not within 700"
fi

printf '[Main]\r\nSound = No\r\nNext = Yes\r\n' >"$work/off/winzanbo.ini"
from=$(mark)
echo "-- the program, sound off"
play_game "$work/off"
settle
check "the program with sound off" "$from" "$(mark)" none
grep -q '^Sound = No' "$work/off/winzanbo.ini" || fail_soft "sound off was not kept"

# No server at all: the program is told of one that does not exist, and may start none.
from=$(mark)
echo "-- the program, no sound server"
PULSE_SERVER="unix:$work/none/run/nothing-here" PULSE_RUNTIME_PATH="$work/none/run" \
  XDG_RUNTIME_DIR="$work/none/run" play_game "$work/none"
settle
check "the program with no sound server" "$from" "$(mark)" none
[ -e "$work/none/run/nothing-here" ] && fail_soft "a sound server was started"

end_if_failed
echo "sounds heard: ok"
