# Sourced by scripts that need a private sound server:
#   . scripts/pulse.sh; pulse_start [LOGFILE]
# Starts PulseAudio as a private, foreground daemon: its own runtime folder, no configuration files,
# one null sink ("zanbo_null", its monitor "zanbo_null.monitor"), no idle exit. Exports PULSE_SERVER
# and PULSE_RUNTIME_PATH so every client of this shell uses it and nothing else (no autospawn, no
# system daemon), and sets pulse_pid. pulse_stop ends it; call it from the caller's EXIT trap.
# pulse_log_level (notice unless set) is the server's: at debug it names each stream that ran dry.
. "$(dirname "${BASH_SOURCE[0]}")/await.sh"
pulse_pid=""
pulse_dir=""

pulse_start() {
  local log=${1:-/dev/null}
  pulse_dir=$(mktemp -d)
  mkdir -p "$pulse_dir/runtime" "$pulse_dir/state"
  chmod 700 "$pulse_dir/runtime"
  export XDG_RUNTIME_DIR="$pulse_dir/runtime"
  export PULSE_RUNTIME_PATH="$pulse_dir/runtime"
  export PULSE_STATE_PATH="$pulse_dir/state"
  # A client config of our own: never start a server behind our back.
  printf 'autospawn = no\n' >"$pulse_dir/client.conf"
  export PULSE_CLIENTCONFIG="$pulse_dir/client.conf"
  local socket="$pulse_dir/runtime/native"
  # -n: no default.pa, only the modules named here. Running as root needs --system=no explicitly.
  pulseaudio -n --daemonize=no --system=no --exit-idle-time=-1 --disallow-exit=yes \
    --use-pid-file=no --log-target=stderr --log-level="${pulse_log_level:-notice}" \
    --load="module-native-protocol-unix auth-anonymous=1 socket=$socket" \
    --load="module-null-sink sink_name=zanbo_null rate=48000 channels=2 norewinds=1" \
    --load="module-always-sink" \
    >"$log" 2>&1 &
  pulse_pid=$!
  export PULSE_SERVER="unix:$socket"
  local _
  for _ in $(seq $((wait_seconds * 10))); do
    if pactl info >/dev/null 2>&1; then
      pactl set-default-sink zanbo_null >/dev/null 2>&1 || true
      return 0
    fi
    kill -0 "$pulse_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "PulseAudio did not start" >&2
  pulse_stop
  return 1
}

# pulse_heard_since RAW OFFSET: the recording RAW (16-bit signed samples, as parec writes them) holds an
# audible sample past byte OFFSET.
pulse_heard_since() {
  tail -c +$(($2 / 2 * 2 + 1)) "$1" | od -An -v -td2 -w2 |
    awk '$1 > 64 || $1 < -64 { found = 1 } END { exit !found }'  # reads on: an early exit breaks the pipe
}

pulse_stop() {
  end_processes "$pulse_pid"
  pulse_pid=""
  if [ -n "$pulse_dir" ]; then
    rm -rf "$pulse_dir"
    pulse_dir=""
  fi
}
