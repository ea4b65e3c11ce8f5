#!/usr/bin/env bash
# Usage: library_test.sh
# The program tests' library on its own, with no display: a failure ends a script with status 1 and
# shows the logs, a soft failure lets it go on but still fails it, every process it owns ends with it,
# and each menu item's letter is pressed on the Latin key that carries it.
set -uo pipefail
library=$(dirname "$(readlink -f "$0")")/program_test.sh
# On a stage of its own, as every script of the library is: their processes are this test's alone.
. "$library"
scratch=$work
bad=0
say_bad() { echo "FAIL: $*"; bad=1; }

# run NAME BODY: a script that sources the library, then runs BODY; sets out and rc.
run() {
  printf '. %q\n%s\n' "$library" "$2" >"$scratch/$1.sh"
  out=$(bash "$scratch/$1.sh" 2>&1)
  rc=$?
}

run fail 'echo "program said this" >"$work/output.log"; fail "the window did not appear"; echo "went on"'
[ "$rc" -eq 1 ] || say_bad "fail ended the script with $rc, not 1"
grep -q '^FAIL: the window did not appear$' <<<"$out" || say_bad "fail did not say what went wrong: $out"
grep -q 'program said this' <<<"$out" || say_bad "fail did not show the logs in \$work: $out"
grep -q 'went on' <<<"$out" && say_bad "the script went on after fail"

run soft 'fail_soft "first"; fail_soft "second"; echo "went on"'
[ "$rc" -eq 1 ] || say_bad "a script with soft failures ended with $rc, not 1"
grep -q 'went on' <<<"$out" && grep -q '^FAIL: second$' <<<"$out" || say_bad "fail_soft stopped the script: $out"

run clean 'echo ok'
[ "$rc" -eq 0 ] || say_bad "a script with no failure ended with $rc: $out"

run end_if_failed 'fail_soft "once"; end_if_failed; echo "went on"'
[ "$rc" -eq 1 ] && ! grep -q 'went on' <<<"$out" || say_bad "end_if_failed went on after a soft failure ($rc): $out"

# started_at PID: when process PID started (clock ticks after boot), which tells it from a later
# process given the same number; fails when there is no such process.
started_at() {
  local line
  { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
  read -r -a line <<<"${line##*) }"
  echo "${line[19]}"
}

# Owned processes, one ignoring SIGTERM, and the folder: all gone when the script ends, also on a
# failure. Judged by the numbers the script wrote down: other runs on this machine start sleeps too.
for how in 'exit 0' 'fail "stop here"'; do
  : >"$scratch/pids"
  # (their output away from the script's, which the test reads to its end)
  run owned "exec >/dev/null 2>&1; $(declare -f started_at)
    note() { echo \"\$1 \$2 \$(started_at \$2)\" >>$scratch/pids; }
    sleep 300 & own \$!; note 300 \$!; (trap '' TERM; exec sleep 301) & own \$!; note 301 \$!
    sleep 302 & pid=\$!; note 302 \$!; echo \"\$work\" >$scratch/work; $how"
  [ "$(wc -l <"$scratch/pids")" -eq 3 ] || say_bad "after «$how» the script did not note its three sleeps"
  while read -r s p t; do
    [ "$(started_at "$p")" = "$t" ] && say_bad "after «$how» the owned 'sleep $s' (pid $p) still runs"
  done <"$scratch/pids"
  [ ! -e "$(cat "$scratch/work")" ] || say_bad "after «$how» the work folder is still there"
done

# Each item of the menus by the key of its first letter.
while read -r item want; do
  got=$(menu_key "$item")
  [ "$got" = "$want" ] || say_bad "«$item» is chosen with '$got', not '$want'"
done <<'EOF'
Новая y
Закончить p
Отменить j
Выход d
Звук p
Показать g
Таблица n
О j
Файл a
Игра b
Справка c
EOF
menu_key Quit >/dev/null 2>&1 && say_bad "a Latin name was given a key"

[ "$bad" -eq 0 ] && echo "program test library: ok"
exit "$bad"
