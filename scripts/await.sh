# Sourced by scripts/xvfb.sh, so by every script that drives a program on a private display.
# A loaded machine (a parallel test run, a sanitizer build) may take many seconds to show a window or
# to end a program; every wait here allows ZANBO_WAIT_SECONDS (default 30) and gives up early when
# the program is gone. A real hang is the watchdog's to name, with its backtraces.
wait_seconds=${ZANBO_WAIT_SECONDS:-30}

# await COMMAND [ARGS...]: runs COMMAND every 50 ms until it succeeds; fails when the time runs out.
await() {
  local end=$((SECONDS + wait_seconds))
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# windows_of PID: the visible windows of process PID and of the programs it started (the game's help
# viewer is a process of its own).
windows_of() {
  local p
  for p in "$1" $(pgrep -P "$1" 2>/dev/null); do
    timeout 5 xdotool search --all --onlyvisible --pid "$p" "${@:2}" 2>/dev/null || true
  done
}

# await_window PID NAME: prints the id of a visible window of process PID (or of its children) whose
# name matches the regular expression NAME, once there is one. Fails when PID ends first or the time
# runs out.
await_window() {
  local end=$((SECONDS + wait_seconds)) win
  while :; do
    win=$(windows_of "$1" --name "$2" | head -n 1) || true
    [ -n "$win" ] && { echo "$win"; return 0; }
    kill -0 "$1" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# await_exit PID: waits for process PID to end; fails when it still runs after the time.
await_exit() {
  local end=$((SECONDS + wait_seconds))
  while kill -0 "$1" 2>/dev/null; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# stuck_report PID...: what programs that did not show what they should are doing: each one's
# threads (gdb) and the windows on the display, for the log of the test that gave up on them.
stuck_report() {
  local p
  for p in "$@"; do
    echo "---- backtrace of $p ($(cat "/proc/$p/comm" 2>/dev/null || echo gone))"
    timeout 60 gdb -batch -nx -p "$p" -ex "set pagination off" -ex "thread apply all bt" 2>&1 |
      grep -E '^(Thread|#)' || echo "(gdb could not attach)"
  done
  echo "---- the windows on $DISPLAY"
  timeout 5 xwininfo -root -tree 2>&1 | head -n 40
}

# await_wm: waits until the window manager on this display manages new windows. A window manager
# announces itself before its event loop runs, and a window mapped in between is never managed (its
# map request is lost), so a probe window (xmessage) must show in the manager's client list first;
# a probe that is not taken in 2 s is replaced by a new one.
await_wm() {
  local end=$((SECONDS + wait_seconds)) probe
  while [ "$SECONDS" -lt "$end" ]; do
    xmessage -title zanbo-wm-probe -timeout 60 probe >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 40); do
      if wmctrl -l 2>/dev/null | grep -q ' zanbo-wm-probe$'; then
        kill "$probe" 2>/dev/null
        wait "$probe" 2>/dev/null
        return 0
      fi
      sleep 0.05
    done
    kill "$probe" 2>/dev/null
    wait "$probe" 2>/dev/null
  done
  return 1
}

# window_focused WIN: window WIN has the keyboard focus.
window_focused() { [ "$(timeout 5 xdotool getwindowfocus -f 2>/dev/null)" = "$1" ]; }

# window_named PID NAME: prints the id of a visible window of process PID (or of its children) named
# exactly NAME; fails when there is none. (Names are compared here: a search by name does not see the names of Qt's
# popup windows, and may report a window that has just been unmapped.)
window_named() {
  local w
  for w in $(windows_of "$1"); do
    [ "$(timeout 5 xdotool getwindowname "$w" 2>/dev/null)" = "$2" ] && { echo "$w"; return 0; }
  done
  return 1
}

# popup_shown PID: a popup menu of process PID is showing. Qt's popups carry the application's name.
popup_shown() { window_named "$1" winzanbo >/dev/null; }

# open_menu PID X Y: presses the menu title at X,Y until the popup of PID shows; a program still busy
# starting may miss a press, so one not answered within a second is made again. Fails when the time
# runs out.
open_menu() {
  local end=$((SECONDS + wait_seconds)) _
  while [ "$SECONDS" -lt "$end" ]; do
    timeout 5 xdotool mousemove "$2" "$3" click 1
    for _ in $(seq 20); do
      popup_shown "$1" && return 0
      sleep 0.05
    done
  done
  return 1
}

# popup_gone PID: no popup menu of PID shows any longer.
popup_gone() { ! popup_shown "$1"; }

# end_processes PID...: ends each process that was started (an empty PID is skipped): SIGTERM, up to
# 5 s to go, then SIGKILL; each is reaped. (A bare `wait` would wait for every child.) A stopped
# process is continued after the SIGTERM, so that it ends the processes it started itself.
end_processes() {
  local p end
  for p in "$@"; do [ -z "$p" ] || { kill "$p" 2>/dev/null && kill -CONT "$p" 2>/dev/null; } || true; done
  for p in "$@"; do
    [ -n "$p" ] || continue
    end=$((SECONDS + 5))
    while kill -0 "$p" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.05; done
    kill -9 "$p" 2>/dev/null || true
    wait "$p" 2>/dev/null || true
  done
  return 0
}
