#!/usr/bin/env bash
# Usage: watchdog.sh COMMAND [ARGS...]
# Runs a test command; when it is still running after ZANBO_WATCHDOG_SECONDS (default 60), prints the
# process tree and every hung process's backtraces (gdb in batch mode) into the test's log, then ends
# the tree and fails with 124. A hang thus names itself and where it stands, in seconds.
set -u
seconds=${ZANBO_WATCHDOG_SECONDS:-60}

"$@" &
child=$!

descendants() {
  local p
  for p in $(pgrep -P "$1" 2>/dev/null); do
    echo "$p"
    descendants "$p"
  done
}

on_hang() {
  echo "watchdog: '$*' still running after ${seconds} s; its processes and their backtraces:"
  local tree
  tree="$child $(descendants "$child")"
  # shellcheck disable=SC2086
  ps -o pid,ppid,stat,etime,args -p "$(tr ' ' ',' <<<$tree | sed 's/,*$//')" 2>/dev/null
  local p name
  for p in $tree; do
    name=$(cat "/proc/$p/comm" 2>/dev/null) || continue
    case $name in bash | sh | sleep | timeout | Xvfb | xdotool) continue ;; esac
    echo "---- backtrace of $p ($name)"
    timeout 60 gdb -batch -nx -p "$p" -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
      grep -E '^(Thread|#)' || echo "(gdb could not attach)"
  done
  # shellcheck disable=SC2086
  kill -9 $tree 2>/dev/null
}

# The sleeper is the watchdog's own child, ended with the test: a subshell around it would leave the
# sleep behind when killed. It keeps none of the test's output open, so an ended test never waits for it.
sleep "$seconds" </dev/null >/dev/null 2>&1 &
sleeper=$!

# A signal to the watchdog (ctest's own timeout, ^C) ends the test too.
trap 'kill -TERM "$child" 2>/dev/null' TERM INT HUP

# Whichever ends first; a trapped signal interrupts the wait, which then goes on.
while :; do
  done_pid=""
  wait -n -p done_pid "$child" "$sleeper"
  status=$?
  [ -n "${done_pid:-}" ] && break
done
if [ "$done_pid" = "$sleeper" ]; then
  on_hang "$@"
  wait "$child" 2>/dev/null
  exit 124
fi
kill "$sleeper" 2>/dev/null
wait "$sleeper" 2>/dev/null
exit "$status"
