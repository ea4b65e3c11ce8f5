# Sourced by every script that needs a private X display:
#   . scripts/xvfb.sh; xvfb_start [WIDTHxHEIGHTxDEPTH] [LOGFILE]
# Starts Xvfb on a display it picks itself (-displayfd: no scan of lock files, no race between two
# scripts starting at once), exports DISPLAY and sets xvfb_pid. xvfb_stop ends it; call it from the
# caller's EXIT trap. -noreset: Xvfb otherwise resets whenever its last client leaves, and refuses a
# program that connects in that moment. Window titles are Russian: read them as UTF-8 whatever the
# caller's locale.
export LC_ALL=C.UTF-8
. "$(dirname "${BASH_SOURCE[0]}")/await.sh"
xvfb_pid=""

xvfb_start() {
  local geometry=${1:-1024x768x24} log=${2:-/dev/null} fifo_dir number=""
  fifo_dir=$(mktemp -d)
  mkfifo "$fifo_dir/fd"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp -noreset 3>"$fifo_dir/fd" >"$log" 2>&1 &
  xvfb_pid=$!
  # Xvfb writes the display number once it accepts clients; give it ten seconds.
  read -r -t 10 number <"$fifo_dir/fd" || true
  rm -rf "$fifo_dir"
  if [ -z "$number" ]; then
    echo "Xvfb did not start" >&2
    xvfb_stop
    return 1
  fi
  export DISPLAY=":$number"
}

xvfb_stop() {
  end_processes "$xvfb_pid"
  xvfb_pid=""
}
