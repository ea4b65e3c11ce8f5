#!/usr/bin/env bash
# Usage: screen_reader.sh PROGRAM SCREEN_CHECK [orca]
# The program played by keys alone and followed over the accessibility bus as a screen reader
# follows it: a whole game to a full board with the name dialog and the winners' table, then in
# a second run the about box, undo, a new game and a game finished without a place, then a whole game
# learned from the board's overview keys alone.
# With "orca": a few keys and a move with Orca itself running, its speech checked in its log;
# ZANBO_ORCA_PART=game (or overview) plays that whole game under Orca instead (minutes: not in the suite).
# ZANBO_KEEP_ORCA_LOG=FILE keeps Orca's log there, passed or failed (outside the stage's own /tmp).
# Runs inside its own D-Bus session with its own AT-SPI bus (at-spi2-core) and a private Xvfb.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../support/program_test.sh"
own_session_bus
prog=$(readlink -f "$1")
checker=$(readlink -f "$2")
with_orca=${3:-}
orca_pid=""
fail_hook() {
  for f in "$work"/*/output.log; do [ -f "$f" ] && cat "$f"; done
  [ -n "${ZANBO_KEEP_ORCA_LOG:-}" ] && cp "$work"/*/orca.log "$ZANBO_KEEP_ORCA_LOG" 2>/dev/null
  return 0
}

# The accessibility bus and its registry, as a desktop session starts them.
use_a11y_bus
use_display
# The menus' Cyrillic access letters, and the letters of the board's overview keys as the Russian group
# types them, get keys of their own. Otherwise xdotool remaps a spare key
# for each press and maps it back at once, and a program that reads the press late (under load,
# or behind Orca) finds another letter on that key.
free_keys=($(xmodmap -pke | awk '$1 == "keycode" && NF == 3 && $2 > 150 {print $2}'))
i=0
for letter in Cyrillic_i Cyrillic_es Cyrillic_o Cyrillic_en Cyrillic_ze Cyrillic_ve Cyrillic_pe \
  Cyrillic_er Cyrillic_ka Cyrillic_sha Cyrillic_che; do
  xmodmap -e "keycode ${free_keys[$i]} = $letter" || fail "no spare key for $letter"
  i=$((i + 1))
done
# A window manager gives the focus back to the game when a dialog closes, as on a desktop.
use_wm openbox

# start_program FOLDER: the program in FOLDER, its window id in $win.
start_program() {
  (cd "$1" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb exec "$prog") >"$1/output.log" 2>&1 &
  pid=$!
  win=$(await_window "$pid" '^Игра Zanbo') || { stuck_report "$pid" "$wm_pid"; fail "the window did not appear"; }
  [ -n "$with_orca" ] || return 0
  # Orca, as a blind player runs it (no braille display); what it says is read from its log. It
  # refuses to start beside another Orca of this user, which it looks for with pgrep by name; where
  # the stage is a session rather than a namespace of its own, the player's own Orca would be seen,
  # so this Orca's pgrep looks only in this test's session.
  mkdir -p "$work/orca-bin"
  printf '#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n' >"$work/orca-bin/pgrep"
  chmod +x "$work/orca-bin/pgrep"
  PATH="$work/orca-bin:$PATH" orca -d braille --debug-file "$1/orca.log" >"$1/orca.out" 2>&1 &
  orca_pid=$!
  own "$orca_pid"
}

# Orca's speech: a speech-dispatcher of this test's own, into a private sound server's null sink, so
# that what Orca says never waits on the machine's sound.
start_speech() {
  # One runtime folder for the whole session, the sound server's own aside.
  local runtime=$XDG_RUNTIME_DIR
  use_sound
  export XDG_RUNTIME_DIR=$runtime
  use_speech
}

# orca_settle: Orca speaks from a queue of its own; on a loaded machine it can be seconds behind the
# program, and what it has not yet spoken when the program ends is never spoken. Wait until its CPU time
# stands still for a second (at most 30 s).
orca_settle() {
  local last="" now _
  for _ in $(seq 30); do
    now=$(awk '{print $14 + $15}' "/proc/$orca_pid/stat" 2>/dev/null) || return 0
    [ "$now" = "$last" ] && return 0
    last=$now
    sleep 1
  done
  return 0
}

# quit_program: the play has chosen "Выход" (with Orca: the close box, by the window manager); the
# program saves and ends.
quit_program() {
  [ -n "$with_orca" ] && orca_settle && wmctrl -i -c "$win"
  await_exit "$pid" || fail "the program did not quit through its menu"
  wait "$pid" || fail "the program exited with an error"
  pid=""
  # Orca writes its log out as it ends.
  kill "$orca_pid" 2>/dev/null || true
  wait "$orca_pid" 2>/dev/null || true
  orca_pid=""
}

# play FOLDER PART: the program in FOLDER played by the PART of the game script, then quit.
play() {
  start_program "$1"
  /usr/bin/python3 "$here/screen_reader_game.py" "$2" "$win" "$checker" "$1" "$with_orca" || fail "see above"
  quit_program
}

if [ -n "$with_orca" ]; then
  start_speech
  mkdir "$work/orca"
  orca_part=${ZANBO_ORCA_PART:-short}
  case $orca_part in game | overview) cp "$here/../fixtures/records/minus_five.tbl" "$work/orca/winzanbo.tbl" ;; esac
  play "$work/orca" "$orca_part"
  /usr/bin/python3 "$here/screen_reader_game.py" orca "$work/orca/expected_speech.txt" "$work/orca/orca.log" ||
    fail "Orca did not say what the events promised"
  [ -n "${ZANBO_KEEP_ORCA_LOG:-}" ] && cp "$work/orca/orca.log" "$ZANBO_KEEP_ORCA_LOG"
  echo "Orca: ok"
  exit 0
fi

# A whole game. One entry below zero: the game's score, whatever it is, takes the first place.
mkdir "$work/game"
cp "$here/../fixtures/records/minus_five.tbl" "$work/game/winzanbo.tbl"
play "$work/game" game
head -c 4 "$work/game/winzanbo.tbl" | grep -q '^Orca' || fail "the typed name is not first in winzanbo.tbl"

# The dialogs, in a folder with no table: a score of 0 gets no place.
mkdir "$work/dialogs"
play "$work/dialogs" dialogs

# A whole game learned from the overview keys alone.
mkdir "$work/overview"
cp "$here/../fixtures/records/minus_five.tbl" "$work/overview/winzanbo.tbl"
play "$work/overview" overview
echo "screen reader: ok"
