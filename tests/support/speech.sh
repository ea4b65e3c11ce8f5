# Sourced by the test that runs Orca, after pulse_start (scripts/pulse.sh):
#   speech_start DIR
# Starts speech-dispatcher in the foreground with its socket, configuration and logs in DIR, speaking
# through espeak-ng into the private PulseAudio's null sink, and points every client of this shell at
# it (SPEECHD_ADDRESS). Left to itself a client spawns a server of its own, which finds no sound server
# and hangs the screen reader; that autospawn is refused here. speech_stop ends the server and its
# output module; call it from the caller's EXIT trap.
speech_pid=""

speech_start() {
  local dir=$1
  mkdir -p "$dir/conf/modules" "$dir/log" "$dir/run"
  cat >"$dir/conf/speechd.conf" <<'EOF'
AudioOutputMethod "pulse"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "ru"
DisableAutoSpawn
EOF
  : >"$dir/conf/modules/espeak-ng.conf"
  # A client that does try to spawn a server reads this folder and is refused.
  export XDG_CONFIG_HOME="$dir/config"
  mkdir -p "$XDG_CONFIG_HOME"
  ln -sfn "$dir/conf" "$XDG_CONFIG_HOME/speech-dispatcher"
  local socket="$dir/run/speechd.sock"
  # -s: in the foreground; -t 0: no exit when the last client leaves.
  speech-dispatcher -s -t 0 -c unix_socket -S "$socket" -C "$dir/conf" -L "$dir/log" -l 3 \
    >"$dir/log/stderr.log" 2>&1 &
  speech_pid=$!
  export SPEECHD_ADDRESS="unix_socket:$socket"
  # Up once its socket is there; given up on at once when it has ended.
  speech_up() { [ -S "$socket" ] || ! kill -0 "$speech_pid" 2>/dev/null; }
  await speech_up && [ -S "$socket" ] && kill -0 "$speech_pid" 2>/dev/null && return 0
  echo "speech-dispatcher did not start:" >&2
  cat "$dir/log/stderr.log" >&2
  speech_stop
  return 1
}

speech_stop() {
  if [ -n "$speech_pid" ]; then
    local modules
    modules=$(pgrep -P "$speech_pid" 2>/dev/null | tr '\n' ' ')
    # It ends its output module as it goes; a server or module stuck in a sound call is killed.
    end_processes "$speech_pid"
    # shellcheck disable=SC2086
    kill -9 $modules 2>/dev/null || true
    speech_pid=""
  fi
}
