#!/usr/bin/env bash
# Usage: start_limits.sh PROGRAM SCREEN_CHECK
# The real program started under each resource limit a shell can set, swept from far too little to
# plenty: the address space (ulimit -v), the stack (-s), processes for a user of its own (-u, which
# only counts for a user other than root), descriptors (-n) and the file size (-f, under a real sound
# server). Each start either shows a painted board, then ends by SIGTERM with its settings saved, or
# ends by itself with status 1 and a line on the error output; none dies by a signal. Then homes that
# are not there: with --data-folder the game makes no folder outside a real home and says so.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
board_checker=$(readlink -f "$2")
use_display
use_layout

use_own_user

started=() refused=()

# try_start WHAT EXPECT COMMAND...: one start as COMMAND in a folder of its own. EXPECT is "starts",
# "refuses" or "either". Sets outcome to started or refused; fails on a signal, a hang, a refusal
# without a word, or an outcome other than the one expected.
try_start() {
  local what=$1 expect=$2 dir status
  shift 2
  dir=$work/run-${#started[@]}-${#refused[@]}
  mkdir -p "$dir"
  chmod 777 "$dir"
  (cd "$dir" && exec "$@") >"$dir/output.log" 2>&1 &
  pid=$!
  if board_window "$pid"; then
    board_read || { stuck_report "$pid"; fail "$what: a window, but no board painted"; }
    kill -TERM "$pid"
    await_exit "$pid" || { stuck_report "$pid"; fail "$what: still running after SIGTERM"; }
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq 0 ] || fail "$what: ended by SIGTERM with status $status: $(cat "$dir/output.log")"
    check_settings "$dir" "$what"
    outcome=started
    started+=("$what")
  else
    await_exit "$pid" || { stuck_report "$pid"; fail "$what: no window, and it does not end"; }
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -lt 128 ] || fail "$what: killed by signal $((status - 128)): $(cat "$dir/output.log")"
    # The program's own word, or the system loader's when it cannot even load the program.
    { [ "$status" -eq 1 ] && grep -q '^winzanbo: ' "$dir/output.log"; } ||
      { [ "$status" -eq 127 ] && grep -q 'error while loading shared libraries' "$dir/output.log"; } ||
      fail "$what: ended with status $status and no word of why: $(cat "$dir/output.log")"
    outcome=refused
    refused+=("$what: $(head -n 1 "$dir/output.log")")
  fi
  case $expect:$outcome in
    starts:refused | refuses:started) fail "$what: $outcome, where it $expect: $(cat "$dir/output.log")" ;;
  esac
}

# under LIMIT EXPECT: the program under `ulimit LIMIT` of the test's own shell, its other descriptors
# closed first (so -n counts them all), with a login shell's few variables: under a tiny stack a
# long environment leaves the system's loader itself no room to load the program.
under() {
  try_start "ulimit $1" "$2" env -i PATH=/usr/bin:/bin HOME="$HOME" LC_ALL=C.UTF-8 DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
    ${PULSE_SERVER:+PULSE_SERVER="$PULSE_SERVER"} ${PULSE_CLIENTCONFIG:+PULSE_CLIENTCONFIG="$PULSE_CLIENTCONFIG"} \
    /bin/bash -c '
      for fd in /proc/$$/fd/*; do fd=${fd##*/}; [ "$fd" -le 2 ] || eval "exec $fd>&-"; done
      ulimit $0 && exec "$@"' "$1" "$prog"
}

# The sanitizers' runtime needs address space, stack and descriptors of its own (its checks read
# /proc/self/maps): in such a build these limits would test the sanitizers, not the game.
if ldd "$prog" | grep libasan >/dev/null; then
  echo "-v, -s, -n: not swept on a sanitizer build"
else
  for kib in $(seq 100000 50000 1000000); do
    expect=either
    [ "$kib" -ge 500000 ] && expect=starts
    [ "$kib" -le 100000 ] && expect=refuses
    under "-v $kib" "$expect"
  done
  for kib in 16 32 64 128 256 512 1024 2048 4096 8192; do
    expect=starts
    [ "$kib" -lt 256 ] && expect=refuses
    under "-s $kib" "$expect"
  done
  for n in 4 5 8 10 11 12 16 64; do
    expect=starts
    [ "$n" -lt 11 ] && expect=refuses
    under "-n $n" "$expect"
  done
fi
for n in 1 2 3 4 6 8; do
  expect=starts
  [ "$n" -lt 4 ] && expect=refuses
  try_start "ulimit -u $n, a user of its own" "$expect" \
    setpriv --reuid="$own_uid" --regid="$own_uid" --clear-groups bash -c 'ulimit -u "$0" && exec "$@"' "$n" \
    env -u XDG_RUNTIME_DIR HOME=/ QT_QPA_PLATFORM=xcb "$own_uid_prog"
done
echo "started under: ${#started[@]} limits"
[ ${#refused[@]} -eq 0 ] || printf '  refused: %s\n' "${refused[@]}"

# Homes that are not there, with --data-folder: nothing is made outside a real home, the error
# output says why, and the files stay in the working directory. XDG_DATA_HOME, set and absolute, is
# kept with or without a home. (No sound server here: once connected, the sound library makes its
# cookie under the home, which these cases leave out.)
home_case() {
  local what=$1 dir=$2
  shift 2
  mkdir -p "$dir"
  (cd "$dir" && exec env "$@" QT_QPA_PLATFORM=xcb "$prog" --data-folder) >"$dir/output.log" 2>&1 &
  pid=$!
  board_window "$pid" || { stuck_report "$pid"; fail "$what: no window"; }
  kill -TERM "$pid"
  program_wait_exit "$what"
}
made_at_root=$([ -e /.local/share/winzanbo ] && echo yes || echo no)
home_case "an empty HOME" "$work/empty-home" -u XDG_DATA_HOME HOME=
check_settings "$work/empty-home" "an empty HOME"
grep -q 'домашняя папка «» не найдена' "$work/empty-home/output.log" ||
  fail "an empty HOME: not said: $(cat "$work/empty-home/output.log")"
[ "$made_at_root" = yes ] || [ ! -e /.local/share/winzanbo ] || fail "an empty HOME: /.local/share/winzanbo was made"
home_case "a missing HOME" "$work/missing-home" -u XDG_DATA_HOME HOME="$work/gone"
check_settings "$work/missing-home" "a missing HOME"
[ ! -e "$work/gone" ] || fail "a missing HOME: $(find "$work/gone") was made"
grep -q "домашняя папка «$work/gone» не найдена" "$work/missing-home/output.log" ||
  fail "a missing HOME: not said: $(cat "$work/missing-home/output.log")"
home_case "a missing HOME, XDG_DATA_HOME set" "$work/xdg-start" HOME="$work/gone" XDG_DATA_HOME="$work/xdg"
check_settings "$work/xdg/winzanbo" "XDG_DATA_HOME set"
[ ! -e "$work/gone" ] || fail "XDG_DATA_HOME set: $(find "$work/gone") was made"
echo "homes that are not there: nothing made outside them, said, files kept where the game stands"
# The sound client sizes a 64 MiB buffer in a file of its own: below that the game plays on, with
# or without sound, and saves.
use_sound
for kib in 1000 65535; do under "-f $kib" starts; done

echo "start limits: ok"
