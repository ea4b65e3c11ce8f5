#!/usr/bin/env bash
# Usage: sound_rest.sh PROGRAM SCREEN_CHECK
# The program's sound stream as a desktop sees it, against a private PulseAudio that suspends an
# idle sink after one second: until the first press on the board the program holds nothing of the
# server (no connection, libpulse not even loaded); then the stream names who plays (application
# name, id and icon, a game's role); it rests corked, so the sink is SUSPENDED soon after that press
# and again soon after a sound; and the next move is heard all the same. With no server to reach,
# the program says so on its error output, once, in Russian as its other messages.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
rec="$work/monitor.raw"
suspend_limit=10  # seconds; the server itself waits one

use_display
use_layout
use_sound
pactl load-module module-suspend-on-idle timeout=1 >/dev/null || fail "no module-suspend-on-idle"

sink_state() { pactl list short sinks | awk '$2 == "zanbo_null" { print $NF }'; }
# The program's sink input (or client), as pactl lists it (its block, properties included).
ours() { pactl list "$1" | awk '/^(Sink Input|Client) #/ { if (mine) print block; block = ""; mine = 0 }
  { block = block $0 "\n" } /application.id = "winzanbo"/ { mine = 1 } END { if (mine) printf "%s", block }'; }
our_input() { ours sink-inputs; }
has_input() { [ -n "$(our_input)" ]; }
# await_suspended WHAT: the sink is SUSPENDED within the limit; says how long it took.
await_suspended() {
  local start=$SECONDS
  while [ "$(sink_state)" != SUSPENDED ]; do
    if [ $((SECONDS - start)) -ge "$suspend_limit" ]; then
      fail_soft "the sink is still $(sink_state) ${suspend_limit} s $1"
      our_input
      return 1
    fi
    sleep 0.1
  done
  echo "   the sink is SUSPENDED $((SECONDS - start)) s or less $1"
}
record_start() {
  : >"$rec"
  parec --device=zanbo_null.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$rec" &
  rec_pid=$!
  own "$rec_pid"
  await test -s "$rec" || fail_soft "the monitor records nothing"
}
record_stop() { kill "$rec_pid" 2>/dev/null; wait "$rec_pid" 2>/dev/null; rec_pid=""; }
# move: selects a ball, lets it blink (its sound is over 690 ms after the press at the latest), and
# moves it next door; sets moved_at to the recording's length at the move, before its sound.
move() {
  board_read && board_pick_move || { fail_soft "no move on the board"; return 1; }
  board_click "$board_from"
  sleep 0.75  # the player's pause: the selected ball blinks, with its sound
  moved_at=$(stat -c %s "$rec")
  board_click "$board_to"
}
heard_since() { await pulse_heard_since "$rec" "$1" || fail_soft "$2: nothing heard"; }

mkdir "$work/game" "$work/none" "$work/none/run"
program_start "$work/game"

echo "-- nothing of the server before the first press"
# The window is up and painted, and a menu has opened and closed: long past the start-up.
board_read || fail_soft "the board does not show"
board_menu Игра Escape Escape || fail_soft "the menu «Игра» did not open and close"
if grep -q 'libpulse' "/proc/$pid/maps"; then
  fail_soft "libpulse is loaded before the first press: $(grep -o '/[^ ]*libpulse[^ ]*' "/proc/$pid/maps" | sort -u)"
else
  echo "   libpulse is not loaded"
fi
[ -z "$(ours clients)" ] && echo "   no connection to the server" ||
  { fail_soft "a connection to the server before the first press:"; ours clients; }

echo "-- who plays, once the board is pressed"
# A press on an empty cell with no ball selected: it plays nothing, but a sound may follow.
empty=""
for k in $(seq 0 80); do [ "${board_cells[$k]:-}" = 0 ] && { empty=$k; break; }; done
[ -n "$empty" ] && board_click "$empty" || fail_soft "no empty cell to press"
await has_input || { fail_soft "no stream of the program"; pactl list sink-inputs; }
input=$(our_input)
for prop in 'application.name = "Zanbo"' 'application.id = "winzanbo"' 'application.icon_name = "winzanbo"' \
            'media.role = "game"'; do
  grep -qF "$prop" <<<"$input" && echo "   $prop" || fail_soft "the stream has no $prop"
done

echo "-- at rest after that press"
await_suspended "after the press"
grep -q 'Corked: yes' <<<"$(our_input)" || fail_soft "the stream is not corked at rest"

echo "-- a move, then rest"
record_start
move
heard_since "$moved_at" "the first move"
record_stop
await_suspended "after the move's sound"
input=$(our_input)
[ -n "$input" ] || fail_soft "the stream is gone"
grep -q 'Corked: yes' <<<"$input" || fail_soft "the stream is not corked after the sound"

echo "-- the next move, after the rest"
record_start
move
heard_since "$moved_at" "the move after a rest"
record_stop

board_quit || fail_soft "the menu \"Игра\" did not open"
await_exit "$pid" || fail_soft "the program did not quit"
wait "$pid"
pid=""
! grep -q 'нет звукового сервера' "$work/game/output.log" || fail_soft "a word of no sound server, with one: $(cat "$work/game/output.log")"

# No server: the first attempt fails and so does the next, 5 s later while the ball blinks; one line.
echo "-- no sound server"
program_start "$work/none" PULSE_SERVER="unix:$work/none/run/nothing-here" PULSE_RUNTIME_PATH="$work/none/run" \
  XDG_RUNTIME_DIR="$work/none/run"
board_read && board_pick_move && board_click "$board_from" || fail_soft "no ball to select"
sleep 6.5  # the ball blinks on past the 5 s after which the program tries the server again
board_quit || fail_soft "the menu \"Игра\" did not open"
await_exit "$pid" || fail_soft "the program did not quit"
wait "$pid"
pid=""
note='^winzanbo: нет звукового сервера (.*); игра идёт без звука$'
said=$(grep -c "$note" "$work/none/output.log")
[ "$said" -eq 1 ] && echo "   said once: $(grep "$note" "$work/none/output.log")" ||
  fail_soft "said $said times: $(cat "$work/none/output.log")"

end_if_failed
echo "sound at rest: ok"
