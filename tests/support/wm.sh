# Sourced by the tests that run the program under a real window manager on a private Xvfb.
#   wm_display WORK   a home of its own in WORK/home, so that no one's configuration changes what the
#                     window manager does, no session manager and no accessibility bus; then the
#                     display (its log WORK/xvfb.log)
#   wm_start WM LOG   starts WM (openbox, xfwm4, icewm or fluxbox) with its output to LOG, without
#                     the session, panels or compositing it would start for a desktop; sets wm_pid and
#                     waits until it manages windows. Fails for another name or one that never comes up.
#   wm_end PID...     ends the program's processes PID..., then the window manager, then the display:
#                     a window manager left without its display may hang there
#   wm_fail WORK TEXT says TEXT as the test's failure, with the end of every log in WORK, and ends it
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
wm_pid=""

wm_display() {
  mkdir -p "$1/home"
  export HOME=$1/home XDG_CONFIG_HOME=$1/home/.config XDG_CACHE_HOME=$1/home/.cache
  unset SESSION_MANAGER
  export NO_AT_BRIDGE=1
  xvfb_start 1024x768x24 "$1/xvfb.log"
}

wm_start() {
  case $1 in
    openbox) openbox --sm-disable >"$2" 2>&1 & ;;
    xfwm4) xfwm4 --compositor=off --sm-client-disable >"$2" 2>&1 & ;;
    icewm) icewm >"$2" 2>&1 & ;;
    fluxbox) fluxbox -no-slit -no-toolbar >"$2" 2>&1 & ;;
    *) echo "unknown window manager $1" >&2; return 1 ;;
  esac
  wm_pid=$!
  await_wm
}

wm_end() {
  end_processes "$@" "$wm_pid"
  xvfb_stop
}

wm_fail() {
  local f
  echo "FAIL: $2"
  for f in "$1"/*.log; do [ -s "$f" ] && { echo "---- $f"; tail -n 20 "$f"; }; done
  exit 1
}
