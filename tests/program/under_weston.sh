#!/usr/bin/env bash
# Usage: under_weston.sh COMMAND [ARGS...]
# Starts weston with its headless back end in a runtime folder of its own and runs COMMAND as a client
# of it on Qt's Wayland platform; the compositor must still be running when COMMAND ends.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
runtime=$work/runtime
mkdir -m 700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
unset DISPLAY WAYLAND_SOCKET
socket=zanbo-weston
weston --backend=headless-backend.so --no-config --socket=$socket --idle-time=0 --width=1024 --height=768 \
  --log="$runtime/weston.log" &
weston_pid=$!
own "$weston_pid"
await test -S "$runtime/$socket" || fail "weston did not start"
status=0
WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@" || status=$?
kill -0 "$weston_pid" 2>/dev/null || fail "weston died"
[ $status -eq 0 ] || { echo "---- weston's log"; cat "$runtime/weston.log"; }
exit $status
