#!/usr/bin/env bash
# Usage: users_orca.sh PID_FILE
# A player's own Orca, kept running while a test suite runs beside it, as a blind developer's would:
# an X display, a session bus with its accessibility bus, and Orca on them, speech and braille off
# (nothing is to be heard here). Once Orca runs, writes "SCRIPT ORCA START" to PID_FILE: this
# script's pid, Orca's, and when Orca started (process_start). Ends all it started on SIGTERM, or
# when Orca or its bus ends.
set -u
here=$(dirname "$(readlink -f "$0")")
. "$here/xvfb.sh"
. "$here/fresh_root.sh"
pid_file=$1
work=$(mktemp -d)
bus="" atspi="" orca=""
stop() {
  trap - EXIT TERM INT HUP
  end_processes "$orca" "$atspi" "$bus"
  xvfb_stop
  rm -rf "$work"
  exit 0
}
trap stop EXIT TERM INT HUP

export HOME=$work XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb_start 1024x768x24 "$work/xvfb.log" || exit 1
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
atspi=$!
# Orca refuses to start beside another Orca of this user, which it finds by name with pgrep; in a
# root that shares the machine's processes, other runs' test Orcas would stop this one, which stands
# for the user's own: its pgrep looks only in its own session.
mkdir "$work/bin"
printf '#!/bin/sh\nexec /usr/bin/pgrep --session 0 "$@"\n' >"$work/bin/pgrep"
chmod +x "$work/bin/pgrep"
PATH="$work/bin:$PATH" orca -d speech -d braille --debug-file "$work/orca.log" >"$work/orca.out" 2>&1 &
orca=$!
# Running once it has got past its look for other Orcas and started its main loop.
launched() { grep -q 'About to launch Orca' "$work/orca.log" 2>/dev/null && kill -0 "$orca" 2>/dev/null; }
if ! await launched; then
  echo "users_orca: Orca did not start" >&2
  cat "$work/orca.out" >&2
  exit 1
fi
echo "$$ $orca $(process_start "$orca")" >"$pid_file"
# shellcheck disable=SC2086
wait -n $orca $atspi
echo "users_orca: Orca or its accessibility bus ended" >&2
