# Sourced by the scripts that play the real program against a private sound server: the private X
# display, the private PulseAudio and the board helpers, and a fresh folder in $work. The caller
# keeps the program's pid in $pid and its recorder's in $rec_pid; stage_cleanup, set as the EXIT
# trap, ends them, both servers and the folder.
stage_here=$(dirname "${BASH_SOURCE[0]}")
. "$stage_here/../../scripts/xvfb.sh"
. "$stage_here/../../scripts/pulse.sh"
. "$stage_here/board.sh"
work=$(mktemp -d)
pid=""
rec_pid=""
stage_cleanup() {
  [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
  [ -n "$rec_pid" ] && kill "$rec_pid" 2>/dev/null
  pulse_stop
  xvfb_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap stage_cleanup EXIT
