#!/usr/bin/env bash
# Usage: sound_stream.sh PROGRAM SCREEN_CHECK SOUNDS_DIR
# The program's stream as the private PulseAudio lists it: a game's role (media.role "game", so a
# volume set for the game stays the game's); none at all while sound is off, from the start
# (winzanbo.ini says Sound = No) and after «Звук» is unchecked; one again, and heard at once, when
# it is checked (the first time and again). «Звук» unchecked while a move's s3 plays stops nothing:
# s3 is heard whole at the monitor, and then the stream and the connection go.
set -uo pipefail
here=$(dirname "$(readlink -f "$0")")
. "$here/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
sounds=$(readlink -f "$3")
rec="$work/monitor.raw"
bytes_per_ms=96  # s16le, mono, 48 kHz

use_display
use_layout
# The server's log names a stream that ran dry: "Implicit underrun of 'Zanbo sounds'".
pulse_log_level=debug
use_sound
ran_dry() { grep -c "underrun of 'Zanbo sounds'" "$work/pulse.log" || true; }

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
# to the recording's length just before it. The cell pressed last is left out: a press there soon
# after would make a double click of the two.
last_to=""
move() {
  board_read || { fail_soft "the board does not show"; return 1; }
  [ -z "$last_to" ] || board_cells[$last_to]=9
  board_pick_move || { fail_soft "no move on the board"; return 1; }
  board_click "$board_from"
  moved_at=$(stat -c %s "$rec")
  moved_ms=$(date +%s%3N)
  board_click "$board_to"
  last_to=$board_to
}

parec --device=zanbo_null.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=10 >"$rec" &
rec_pid=$!
own "$rec_pid"
await test -s "$rec" || fail "the monitor records nothing"

mkdir "$work/game"
printf '[Main]\r\nSound = No\r\nNext = Yes\r\n' >"$work/game/winzanbo.ini"
program_start "$work/game"

echo "-- sound off from the start"
# With sound on, the stream is there from the first press on the board: after a move it would be.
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

echo "-- «Звук» unchecked while the move's s3 plays"
# By its keys at once after the move's press: Alt+П opens «Параметры», З is «Звук». A loaded machine
# may send them only once s3 is nearly over, which proves nothing: then sound goes on again and the
# move is tried anew. A game held up past the 40 ms the server has of s3 leaves a gap in it, which
# the server's log names: s3 is then judged with that gap taken out.
quiet_now() { ! pulse_heard_since "$rec" $(( $(stat -c %s "$rec") - 100 * bytes_per_ms )); }
recorded_past() { [ "$(stat -c %s "$rec")" -ge "$1" ]; }
s3_ms=182 proven="" off=""
for try in 1 2 3 4 5; do
  if [ -n "$off" ]; then
    sound_item
    await has_input || fail_soft "no stream once sound is on again"
  fi
  await quiet_now || fail_soft "the monitor never falls silent"
  dry_before=$(ran_dry)
  move || break
  timeout 5 xdotool key --delay 0 alt+g "$(menu_key Звук)" || fail_soft "the keys of «Звук» could not be sent"
  into=$(( $(date +%s%3N) - moved_ms ))
  off=1
  await popup_gone "$board_pid" || fail_soft "the menu «Параметры» stays open"
  echo "   try $try: «Звук» chosen $into ms after the press"
  [ "$into" -lt $((s3_ms - 40)) ] || continue
  await no_input || fail_soft "the stream stays once sound is off and s3 has played out"
  await no_client || fail_soft "the connection stays once sound is off and s3 has played out"
  gone_at=$(stat -c %s "$rec")
  echo "   no stream and no connection $(( (gone_at - moved_at) / bytes_per_ms )) ms after the press"
  # What was played before the stream went is in the recording once it has run on a while.
  await recorded_past $((gone_at + 300 * bytes_per_ms)) || fail_soft "the monitor stopped recording"
  heard=s3
  if [ "$(ran_dry)" != "$dry_before" ]; then
    echo "   the server ran out of s3 for a moment while the game was held up"
    heard=gaps:s3
  fi
  python3 "$here/../support/sound_check.py" expect "$rec" "$moved_at" end "$sounds" "$heard" | sed 's/^/   /'
  [ "${PIPESTATUS[0]}" -eq 0 ] || fail_soft "s3 was not heard whole once sound was turned off under it"
  proven=1
  break
done
[ -n "$proven" ] || fail_soft "«Звук» never came while s3 played: nothing proven"
move
board_read
nothing_held "after unchecking and a move"

echo "-- «Звук» checked again"
sound_item
await has_input || fail_soft "no stream once sound is on again"
move
await pulse_heard_since "$rec" "$moved_at" && echo "   the first move after it is heard" ||
  fail_soft "the first move after sound was turned on again: nothing heard"
sound_item
await no_input || fail_soft "the stream stays once sound is off again"

program_quit "the quit through the menu"
grep -q '^Sound = No' "$work/game/winzanbo.ini" || fail_soft "sound off was not kept"
[ -s "$work/game/output.log" ] && { echo "   the program said:"; sed 's/^/   /' "$work/game/output.log"; }

end_if_failed
echo "sound stream: ok"
