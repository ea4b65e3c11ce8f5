#!/usr/bin/env bash
# Usage: release_tarball.sh SOURCE_DIR VERSION
# make dist twice gives the same bytes, a tarball of winzanbo-VERSION/ without debian/, and the
# upstream build configures from it alone. Skipped (77) where the sources are no git checkout.
set -euo pipefail
src=$(readlink -f "$1")
version=$2
fail() { echo "FAIL: $*"; exit 1; }
git -C "$src" rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: $src is no git checkout"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for d in one two; do
  make -s -C "$src" dist DIST="$work/$d" >"$work/$d.log" 2>&1 || fail "make dist: $(cat "$work/$d.log")"
done
tarball=winzanbo-$version.tar.xz
[ -f "$work/one/$tarball" ] || fail "no $tarball: $(ls "$work/one")"
cmp "$work/one/$tarball" "$work/two/$tarball" || fail "two runs of make dist differ"
echo "make dist: $(sha256sum <"$work/one/$tarball" | cut -c1-16)… twice, $(stat -c %s "$work/one/$tarball") bytes"

mkdir "$work/x"
tar -xf "$work/one/$tarball" -C "$work/x"
[ "$(ls "$work/x")" = "winzanbo-$version" ] || fail "the tarball's top folder is $(ls "$work/x")"
[ ! -e "$work/x/winzanbo-$version/debian" ] || fail "the release tarball carries debian/"
cmake -S "$work/x/winzanbo-$version" -B "$work/build" -DZANBO_TESTS=OFF >"$work/configure.log" 2>&1 ||
  fail "the tarball does not configure: $(tail -n 20 "$work/configure.log")"
echo "release tarball: no debian/, configures alone"
