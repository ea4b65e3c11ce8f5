#!/usr/bin/env bash
# Usage: screen_reader.sh PROGRAM SCREEN_CHECK
# A whole game by keys, followed through the accessibility bus as a screen reader follows it.
# Runs inside its own D-Bus session (dbus-run-session) with its own AT-SPI bus and registry,
# a private Xvfb and a fresh working folder whose winners' table any score beats.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ -z "${ZANBO_IN_SESSION:-}" ]; then
  ZANBO_IN_SESSION=1 exec timeout 150 dbus-run-session -- bash "$0" "$@"
fi
. "$here/../../scripts/xvfb.sh"
prog=$(readlink -f "$1")
checker=$(readlink -f "$2")
work=$(mktemp -d)
bus_pid=""
ppid=""
trap 'kill $ppid $bus_pid 2>/dev/null || true; xvfb_stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; [ -f "$work/output.log" ] && cat "$work/output.log"; exit 1; }

export HOME=$work XDG_RUNTIME_DIR=$work
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
for _ in $(seq 50); do
  # Asked without activation, so no second launcher starts.
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done

xvfb_start 1024x768x24 "$work/xvfb.log" || fail "Xvfb did not start"
# One entry below zero: the game's score, whatever it is, takes the first place.
cp "$here/../fixtures/records/minus_five.tbl" "$work/winzanbo.tbl"
(cd "$work" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 \
  exec "$prog") >"$work/output.log" 2>&1 &
ppid=$!

win=""
for _ in $(seq 100); do
  win=$(xdotool search --onlyvisible --name 'Zanbo' 2>/dev/null | head -n 1 || true)
  [ -n "$win" ] && break
  sleep 0.1
done
[ -n "$win" ] || fail "the window did not appear"
sleep 0.5

timeout 130 /usr/bin/python3 "$here/screen_reader_game.py" "$win" "$checker" "$work" || fail "see above"

# The game is over and its table closed: quit by the menu's access keys, the name must be saved.
xdotool key alt+Cyrillic_i 2>/dev/null || true
sleep 0.3
xdotool key Up Return
for _ in $(seq 50); do kill -0 "$ppid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$ppid" 2>/dev/null && fail "the program did not quit through its menu"
wait "$ppid" || fail "the program exited with an error"
ppid=""
head -c 4 "$work/winzanbo.tbl" | grep -q '^Orca' || fail "the typed name is not first in winzanbo.tbl"
echo "screen reader game: ok"
