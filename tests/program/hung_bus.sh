#!/usr/bin/env bash
# Usage: hung_bus.sh PROGRAM SCREEN_CHECK
# Session buses that take the game's connection and never answer hold back neither its window nor
# its end: a socket that accepts and says nothing, a dbus-daemon of Debian's stopped with SIGSTOP,
# the same under `ulimit -u 4` for a user of its own (so the limit counts), and a working session
# bus whose accessibility launcher is stopped. Each time the window comes within 2 s (5 s built with
# sanitizers), a ball moves by the mouse, Ctrl+Q ends the game at once with both files written, and
# the error output says once that accessibility is off. A bus that answers says nothing of the kind.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
own_session_bus
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
use_display
use_layout
# The game gives a bus a second to answer; the rest is its start, which a sanitizer build takes
# several times longer over (ZANBO_WINDOW_LIMIT_MS).
window_within_ms=${ZANBO_WINDOW_LIMIT_MS:-2000}
exit_within_ms=${ZANBO_EXIT_LIMIT_MS:-2000}
said_off="шина сеанса D-Bus не отвечает"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

use_own_user

# play_through WHAT DIR COMMAND...: starts the program as COMMAND PROGRAM in DIR and plays it through.
play_through() {
  local what=$1 dir=$2 start ms end said
  shift 2
  mkdir -p "$dir"
  chmod 777 "$dir"
  start=$(now_ms)
  (cd "$dir" && exec "$@") >"$dir/output.log" 2>&1 &
  pid=$!
  board_window "$pid" || { stuck_report "$pid"; fail "$what: no window"; }
  ms=$(($(now_ms) - start))
  [ "$ms" -le "$window_within_ms" ] || fail "$what: the window came after $ms ms"
  board_read || fail "$what: the board was not painted"
  board_pick_move || fail "$what: no move on a new board"
  board_click "$board_from"
  board_click "$board_to"
  moved() { board_look && [ "${board_cells[$board_to]}" -ge 1 ] && [ "${board_cells[$board_to]}" -le 7 ]; }
  await moved || fail "$what: the ball did not move from $board_from to $board_to"
  x windowfocus "$board_win" 2>/dev/null || true
  start=$(now_ms)
  x key ctrl+q
  end=$((start + exit_within_ms))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$(now_ms)" -lt "$end" ] || { stuck_report "$pid"; fail "$what: still running $exit_within_ms ms after Ctrl+Q"; }
    sleep 0.02
  done
  wait "$pid" || fail "$what: exit status $?"
  pid=""
  check_settings "$dir" "$what"
  [ -f "$dir/winzanbo.tbl" ] || fail "$what: winzanbo.tbl was not written"
  said=$(grep -c "$said_off" "$dir/output.log" || true)
  echo "$what: window after $ms ms, a move, Ctrl+Q, files written; accessibility off said $said times"
}

# expect_said_once WHAT DIR
expect_said_once() {
  [ "$(grep -c "$said_off" "$2/output.log" || true)" -eq 1 ] ||
    fail "$1: the error output did not say once that accessibility is off: $(cat "$2/output.log")"
}

# 1. A socket that accepts and never says a word.
silent=$work/silent.sock
python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
s.listen(64)
held = []
while True:
    held.append(s.accept()[0])' "$silent" &
own $!
await test -S "$silent" || fail "the silent socket was not made"
play_through "a silent socket" "$work/silent" env DBUS_SESSION_BUS_ADDRESS="unix:path=$silent" QT_QPA_PLATFORM=xcb "$prog"
expect_said_once "a silent socket" "$work/silent"

# 2. A dbus-daemon of the test's own, stopped.
mkdir -p "$work/daemon"
cat >"$work/daemon/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/daemon/bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default"><allow send_destination="*" eavesdrop="true"/><allow eavesdrop="true"/><allow own="*"/></policy>
</busconfig>
EOF
dbus-daemon --nofork --nopidfile --config-file="$work/daemon/bus.conf" >"$work/daemon/daemon.log" 2>&1 &
daemon=$!
own "$daemon"
await test -S "$work/daemon/bus" || fail "dbus-daemon did not make its socket"
chmod 777 "$work/daemon/bus"
kill -STOP "$daemon"
stopped="unix:path=$work/daemon/bus"
play_through "a stopped dbus-daemon" "$work/stopped" env DBUS_SESSION_BUS_ADDRESS="$stopped" QT_QPA_PLATFORM=xcb "$prog"
expect_said_once "a stopped dbus-daemon" "$work/stopped"

# 3. The same under `ulimit -u 4`: the main thread, the X connection's, Qt's D-Bus thread and one
#    painting thread, and not one more, for a user of its own.
play_through "ulimit -u 4, a stopped dbus-daemon" "$work/few-threads" \
  setpriv --reuid="$own_uid" --regid="$own_uid" --clear-groups bash -c 'ulimit -u 4 && exec "$@"' limited \
  env -u XDG_RUNTIME_DIR HOME="$work/few-threads" DBUS_SESSION_BUS_ADDRESS="$stopped" QT_QPA_PLATFORM=xcb \
  "$own_uid_prog"
expect_said_once "ulimit -u 4" "$work/few-threads"
kill -CONT "$daemon"

# 4. The session bus answers, the accessibility launcher on it does not (stopped); then, started
#    again, it answers and nothing is said.
use_a11y_bus
play_through "a bus that answers" "$work/answers" env QT_QPA_PLATFORM=xcb "$prog"
! grep -q "$said_off" "$work/answers/output.log" || fail "a bus that answers: accessibility was turned off"
kill -STOP "$harness_bus_pid"
play_through "a stopped accessibility launcher" "$work/a11y-stopped" env QT_QPA_PLATFORM=xcb "$prog"
expect_said_once "a stopped accessibility launcher" "$work/a11y-stopped"
kill -CONT "$harness_bus_pid"
echo "hung buses: ok"
