#!/usr/bin/env bash
# Usage: under_weston.sh COMMAND [ARGS...]
# Starts weston with its headless back end in a runtime folder of its own and runs COMMAND as a client
# of it on Qt's Wayland platform; the compositor must still be running when COMMAND ends.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../../scripts/await.sh"
runtime=$(mktemp -d)
chmod 700 "$runtime"
weston_pid=""
trap '[ -n "$weston_pid" ] && kill "$weston_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_SOCKET
socket=zanbo-weston
weston --backend=headless-backend.so --no-config --socket=$socket --idle-time=0 --width=1024 --height=768 \
  --log="$runtime/weston.log" &
weston_pid=$!
if ! await test -S "$runtime/$socket"; then
  echo "FAIL: weston did not start"
  cat "$runtime/weston.log"
  exit 1
fi
status=0
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@" || status=$?
if ! kill -0 "$weston_pid" 2>/dev/null; then
  echo "FAIL: weston died"
  cat "$runtime/weston.log"
  exit 1
fi
[ $status -eq 0 ] || { echo "---- weston's log"; cat "$runtime/weston.log"; }
exit $status
