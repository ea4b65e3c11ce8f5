#!/usr/bin/env bash
# Usage: stage.sh COMMAND [ARGS...]
# Runs one test on a stage of its own, which owns every process the test starts:
#  - a PID namespace (with a user namespace when not root), where the test sees only its own
#    processes and all of them end with it; with its own network namespace (the abstract sockets of
#    X and D-Bus), its own /tmp (display numbers, lock files, sockets) and X keymap folder. Where no
#    namespace can be had, a session of its own.
#  - a private environment: its own home and runtime folder, no display, no session bus and no sound
#    server but those the test starts itself, so no test reaches the player's.
# When the test is over, anything it started that still runs (after a moment to finish ending) is
# listed and killed, and the test fails.
set -u

if [ -z "${ZANBO_STAGE:-}" ]; then
  own=(unshare --pid --fork --kill-child --mount-proc --net)
  # Not root: root of a user namespace for the mounts, then back to this user for the test (as root
  # there, the test could read what this user cannot).
  user=()
  if [ "$(id -u)" -ne 0 ]; then
    own=(unshare --user --map-root-user --pid --fork --kill-child --mount-proc --net)
    user=(unshare --user "--map-user=$(id -u)" "--map-group=$(id -g)")
  fi
  # A machine busy making and freeing namespaces may refuse one for a moment: asked again.
  for _ in 1 2 3 4 5; do
    if why=$("${own[@]}" true 2>&1); then
      ZANBO_STAGE=namespace ZANBO_STAGE_USER="${user[*]}" exec "${own[@]}" bash "$0" "$@"
    fi
    sleep 0.2
  done
  echo "stage: no namespace to be had ($why); the test runs in a session of its own" >&2
  ZANBO_STAGE=session exec setsid --wait bash "$0" "$@"
fi

stage_kind=$ZANBO_STAGE
unset ZANBO_STAGE
# Seen by the program tests' library, which puts a script started by hand on a stage first.
export ZANBO_ON_STAGE=$stage_kind
as_user=()
if [ "$stage_kind" = namespace ]; then
  # Seen by tests that need to know nothing else of the machine's runs beside them (Orca).
  export ZANBO_OWN_PIDS=1
  # A checkout or a build under /tmp stays in sight: its top folder there is held open, and bound
  # back into the stage's own /tmp once that is mounted.
  kept=() kept_fds=()
  for p in "$(cd "$(dirname "$0")/../.." && pwd -P)" "$(pwd -P)"; do
    case $p in /tmp/?*) rest=${p#/tmp/} ;; *) continue ;; esac
    top=/tmp/${rest%%/*}
    [[ " ${kept[*]} " == *" $top "* ]] && continue
    exec {fd}<"$top" || exit 1
    kept+=("$top") kept_fds+=("$fd")
  done
  mount -t tmpfs -o mode=1777,nosuid,nodev zanbo-tmp /tmp || exit 1
  for i in "${!kept[@]}"; do
    fd=${kept_fds[$i]}
    # (not canonicalized: mount would read the link as a path, into the new, empty /tmp)
    mkdir -p "${kept[$i]}" && mount --no-canonicalize --bind "/proc/self/fd/$fd" "${kept[$i]}" || exit 1
    exec {fd}<&-
  done
  # X servers write their compiled keymap there named by display number, and with a /tmp of its own
  # every test's display is :0.
  if [ -d /var/lib/xkb ]; then mount -t tmpfs -o mode=755,nosuid,nodev zanbo-xkb /var/lib/xkb || exit 1; fi
  read -r -a as_user <<<"${ZANBO_STAGE_USER:-}"
fi
unset ZANBO_STAGE_USER
stage_dir=$(mktemp -d "${TMPDIR:-/tmp}/zanbo-stage.XXXXXX") || exit 1
mkdir -m 700 "$stage_dir/home" "$stage_dir/runtime"
export HOME="$stage_dir/home" XDG_RUNTIME_DIR="$stage_dir/runtime"
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY AT_SPI_BUS_ADDRESS SPEECHD_ADDRESS \
  XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_SESSION_TYPE \
  PULSE_RUNTIME_PATH PULSE_STATE_PATH PULSE_COOKIE
# Addresses where nothing listens: a client finds no sound server and no bus, and starts none.
export PULSE_SERVER="unix:$stage_dir/runtime/no-sound-server"
printf 'autospawn = no\n' >"$stage_dir/pulse-client.conf"
export PULSE_CLIENTCONFIG="$stage_dir/pulse-client.conf"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$stage_dir/runtime/no-session-bus"

"${as_user[@]}" "$@" &
test_pid=$!
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT HUP
while :; do
  wait "$test_pid"
  status=$?
  kill -0 "$test_pid" 2>/dev/null || break
done

# left: the processes of this stage but this shell, as "pid name" (read from /proc, so that the
# look itself starts nothing; zombies are ended already).
left=()
look() {
  local d p line rest state ppid pgrp sid
  left=()
  for d in /proc/[0-9]*; do
    p=${d#/proc/}
    [ "$p" = "$$" ] && continue
    { read -r line <"$d/stat"; } 2>/dev/null || continue
    rest=${line##*) }
    read -r state ppid pgrp sid _ <<<"$rest"
    [ "$state" = Z ] && continue
    [ "$stage_kind" = namespace ] || [ "$sid" = "$$" ] || continue
    line=${line#*(}
    left+=("$p ${line%)*}")
  done
}
end=$((SECONDS + 10))
look
while [ ${#left[@]} -gt 0 ] && [ "$SECONDS" -lt "$end" ]; do
  sleep 0.1
  look
done
if [ ${#left[@]} -gt 0 ]; then
  echo "stage: the test left ${#left[@]} processes running:"
  for p in "${left[@]}"; do
    echo "  $p: $(tr '\0' ' ' <"/proc/${p%% *}/cmdline" 2>/dev/null)"
    kill -9 "${p%% *}" 2>/dev/null
  done
  [ "$status" -ne 0 ] || status=1
fi
rm -rf "$stage_dir"
exit "$status"
