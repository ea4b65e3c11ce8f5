#!/usr/bin/env bash
# Usage: sound_stream.sh PROGRAM SCREEN_CHECK
# The program's stream as the private PulseAudio lists it: a game's role (media.role "game", so a
# volume set for the game stays the game's); none at all while sound is off, from the start
# (winzanbo.ini says Sound = No) and after «Звук» is unchecked; one again, and heard at once, when
# it is checked.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
rec="$work/monitor.raw"

use_display
use_layout
use_sound

# The program's sink input (or client), as pactl lists it, properties included.
ours() { pactl list "$1" | awk '/^(Sink Input|Client) #/ { if (mine) print block; block = ""; mine = 0 }
  { block = block $0 "\n" } /application.id = "winzanbo"/ { mine = 1 } END { if (mine) printf "%s", block }'; }
has_input() { [ -n "$(ours sink-inputs)" ]; }
no_input() { ! has_input; }
no_client() { [ -z "$(ours clients)" ]; }
# nothing_held WHEN: neither a stream nor a connection of ours.
nothing_held() {
  has_input && { fail_soft "a stream while sound is off, $1:"; ours sink-inputs; return; }
  no_client || { fail_soft "a connection while sound is off, $1:"; ours clients; return; }
  echo "   no stream and no connection $1"
}
sound_item() { menu_choose Параметры Звук || fail_soft "«Звук» of the menu «Параметры» could not be chosen"; }
# A move next door that completes nothing: its s3 plays at once when sound is on. Sets moved_at
# to the recording's length just before it.
move() {
  board_read && board_pick_move || { fail_soft "no move on the board"; return 1; }
  board_click "$board_from"
  moved_at=$(stat -c %s "$rec")
  board_click "$board_to"
}

parec --device=zanbo_null.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$rec" &
rec_pid=$!
own "$rec_pid"
await test -s "$rec" || fail "the monitor records nothing"

mkdir "$work/game"
printf '[Main]\r\nSound = No\r\nNext = Yes\r\n' >"$work/game/winzanbo.ini"
program_start "$work/game"

echo "-- sound off from the start"
# With sound on, the stream is there 50 ms after the first frame; a move later, it would be long there.
move
board_read
nothing_held "after the start and a move"

echo "-- «Звук» checked"
sound_item
await has_input || fail_soft "no stream once sound is on"
input=$(ours sink-inputs)
grep -qF 'media.role = "game"' <<<"$input" && echo '   media.role = "game"' ||
  fail_soft "the stream's role is not the game's: $(grep media.role <<<"$input")"
move
await pulse_heard_since "$rec" "$moved_at" && echo "   the first move after it is heard" ||
  fail_soft "the first move after sound was turned on: nothing heard"

echo "-- «Звук» unchecked"
sound_item
await no_input || fail_soft "the stream stays once sound is off"
await no_client || fail_soft "the connection stays once sound is off"
move
board_read
nothing_held "after unchecking and a move"

program_quit "the quit through the menu"
grep -q '^Sound = No' "$work/game/winzanbo.ini" || fail_soft "sound off was not kept"
[ -s "$work/game/output.log" ] && { echo "   the program said:"; sed 's/^/   /' "$work/game/output.log"; }

end_if_failed
echo "sound stream: ok"
