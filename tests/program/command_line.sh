#!/usr/bin/env bash
# Usage: command_line.sh PROGRAM
# --help, --version and wrong arguments with no display at all: answered in Russian, exit 0 (2 for a
# wrong argument), and never a crash for want of a display.
set -uo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
prog=$(readlink -f "$1")
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
# check ARGS EXPECTED_STATUS STREAM PATTERN: the program run with ARGS ends with that status and
# prints a line matching PATTERN on that stream (out or err).
check() {
  local args=$1 want=$2 stream=$3 pattern=$4 out err rc
  out=$work/out err=$work/err
  # shellcheck disable=SC2086
  timeout 10 "$prog" $args >"$out" 2>"$err"
  rc=$?
  local text
  text=$(cat "$([ "$stream" = out ] && echo "$out" || echo "$err")")
  if [ "$rc" != "$want" ] || ! grep -qE -- "$pattern" <<<"$text"; then
    fail_soft "'$args' ended with $rc (want $want); stdout: $(cat "$out"); stderr: $(cat "$err")"
  else
    echo "'$args': status $rc, $(head -n 1 <<<"$text")"
  fi
}
check "--help" 0 out '^Использование: winzanbo'
check "-h" 0 out '--data-folder +хранить таблицу победителей'
check "-h" 0 out '--marks +метить шары каждого цвета своим знаком'
# --marks is an option of its own, not a stray argument, also beside the others.
check "--marks --data-folder --help" 0 out '^Использование'
check "--version" 0 out '^winzanbo [0-9]+\.[0-9]+$'
check "--no-such-option" 2 err 'неизвестный параметр «--no-such-option»'
check "stray" 2 err 'лишний аргумент «stray»'
# Qt's own options are Qt's: with one, --help is still answered.
check "-platform offscreen --help" 0 out '^Использование'
end_if_failed
