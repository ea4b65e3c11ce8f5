# Sourced by the scripts that press on the real program's board and menus (after scripts/xvfb.sh):
#   layout_measure PROGRAM [ENV...]
# Where the cells and menu titles stand is asked of the program itself: one run of PROGRAM on this
# display, in a D-Bus session of its own with an accessibility bus (at-spi2-core), read through its
# accessibility tree (layout.py). The places are kept relative to the main window's top-left and
# hold for every run of the program on this display (ENV: the same settings as those runs, e.g.
# QT_SCALE_FACTOR=2; the tree gives Qt's unscaled pixels even then, which board.sh scales). Sets the
# layout_* variables of layout.py.
layout_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

layout_measure() {
  local prog=$1 dir out
  shift
  dir=$(mktemp -d)
  # shellcheck disable=SC2016
  if ! out=$(cd "$dir" && dbus-run-session -- bash -c '
      set -u
      here=$1 prog=$2
      shift 2
      /usr/libexec/at-spi-bus-launcher --launch-immediately >bus.log 2>&1 &
      bus=$!
      env "$@" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$prog" >program.log 2>&1 &
      pid=$!
      /usr/bin/python3 "$here/layout.py" "$pid"
      status=$?
      kill "$pid" "$bus" 2>/dev/null
      wait "$pid" "$bus" 2>/dev/null
      exit "$status"' layout "$layout_here" "$prog" "$@" 2>"$dir/layout.err"); then
    echo "the layout could not be read from the program: $(cat "$dir/layout.err" "$dir/program.log" 2>/dev/null)" >&2
    rm -rf "$dir"
    return 1
  fi
  rm -rf "$dir"
  eval "$out"
}
