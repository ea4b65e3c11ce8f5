#!/usr/bin/env bash
# Usage: help_viewer_ends.sh PROGRAM DESKTOP_ENTRY HELP_DOCUMENT
# The real program under a private Xvfb. F1 opens the help window, whose WM_CLASS names the game's
# class, the one its desktop entry is known by, so that a dock groups the two. Esc closes the help
# window and its viewer ends: the game collects it at once, so it lingers as no zombie, and the game
# at rest then wakes no more often than before the help was opened.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
desktop_entry=$(readlink -f "$2")
use_display
use_layout
cp "$(readlink -f "$3")" "$work/winzanbo.hlp"
program_start "$work"

# class WINDOW: the class part of the window's WM_CLASS (its second string).
class() { xprop -id "$1" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p'; }
# switches PID: the times the process's threads have been switched to so far.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n}'; }
# wakes_at_rest PID SECONDS: how often the process wakes while nothing is done to it, over SECONDS (a
# rate is a count over a span of time: this waits that long on purpose).
wakes_at_rest() {
  local before after
  before=$(switches "$1")
  sleep "$2"
  after=$(switches "$1")
  echo $((after - before))
}
# state PID: the process's state letter (Z for a zombie), nothing once it is gone.
state() { awk '{print $3}' "/proc/$1/stat" 2>/dev/null || true; }

rest_seconds=3
before=$(wakes_at_rest "$pid" "$rest_seconds")
echo "at rest before the help: $before switches in $rest_seconds s"

x windowfocus "$board_win" 2>/dev/null || true
await window_focused "$board_win" || fail "the game did not take the keyboard"
x key F1
help=$(await_window "$pid" '^Справка: ') || fail "F1 opened no help window"
viewer=$(pgrep -P "$pid" -x winzanbo-help) || fail "no help viewer runs beside the game"

# The class a dock groups by: the game's, which names its desktop entry (or the entry's StartupWMClass).
entry_class=$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")
[ -n "$entry_class" ] || entry_class=$(basename "$desktop_entry" .desktop)
game_class=$(class "$board_win")
help_class=$(class "$help")
echo "WM_CLASS: the game's «$(xprop -id "$board_win" WM_CLASS)», the help's «$(xprop -id "$help" WM_CLASS)»"
[ "$game_class" = "$entry_class" ] || fail "the game's class «$game_class» is not its desktop entry's «$entry_class»"
[ "$help_class" = "$game_class" ] || fail "the help window's class «$help_class» is not the game's «$game_class»"

# Esc closes the help window; its viewer ends by itself, and the game collects it.
x windowfocus "$help" 2>/dev/null || true
await window_focused "$help" || fail "the help window did not take the keyboard"
x key Escape
start=$(date +%s%N) zombie_since=""
while [ -n "$(state "$viewer")" ]; do
  now=$(date +%s%N)
  [ "$(state "$viewer")" = Z ] && [ -z "$zombie_since" ] && zombie_since=$now
  [ $(((now - start) / 1000000)) -lt 10000 ] || fail "the viewer still runs (state $(state "$viewer")) 10 s after Esc"
  sleep 0.01
done
gone=$(date +%s%N)
zombie_ms=$(((gone - ${zombie_since:-$gone}) / 1000000))
echo "the viewer ended $(((gone - start) / 1000000)) ms after Esc; a zombie for $zombie_ms ms"
[ "$zombie_ms" -le 1000 ] || fail "the ended viewer lingered as a zombie for $zombie_ms ms"
kill -0 "$pid" 2>/dev/null || fail "the game ended with its help"

# (The first span after may still hold the game's answer to the help window going: the second counts.)
settling=$(wakes_at_rest "$pid" "$rest_seconds")
after=$(wakes_at_rest "$pid" "$rest_seconds")
echo "at rest after the help: $settling, then $after switches in $rest_seconds s"
[ "$after" -le $((before + before / 5 + 2)) ] || fail "the game at rest wakes more after the help ($after) than before ($before)"

program_quit "the quit after the help"
echo "help viewer ends: ok"
