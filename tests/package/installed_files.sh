#!/usr/bin/env bash
# Usage: installed_files.sh SOURCE_DIR BUILD_DIR PREFIX VERSION
# Installs the build into a temporary DESTDIR and checks what a Debian package of it carries
# besides the program: the metainfo, the copyright file made from LICENSE, and the changelog made
# from the history, also from a shallow clone and from sources without a history of their own.
set -euo pipefail
src=$(readlink -f "$1")
build=$(readlink -f "$2")
prefix=$3
version=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

root="$work/root"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
doc="$root$prefix/share/doc/winzanbo"
[ -f "$root$prefix/share/man/man6/winzanbo.6.gz" ] || fail "no man page in section 6"
bash "$src/scripts/check_metainfo.sh" "$root$prefix/share/metainfo/winzanbo.metainfo.xml"

# --- copyright: Debian's machine-readable format, with LICENSE's text to the letter ---------------
copyright="$doc/copyright"
[ -f "$copyright" ] || fail "no copyright file"
python3 - "$copyright" "$src/LICENSE" <<'EOF' || fail "the copyright file does not match LICENSE"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
licence = open(sys.argv[2], encoding="utf-8").read()
paragraphs = [p for p in text.split("\n\n") if p.strip()]
fields = lambda p: dict(re.findall(r"^([A-Za-z-]+): ?(.*)$", p, re.M))
header, files, body = (fields(p) for p in paragraphs[:3])
assert header["Format"] == "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", header
assert header["Upstream-Contact"].endswith(".invalid>"), header
holder = re.search(r"^Copyright \(c\) (.*)$", licence, re.M).group(1)
assert files == {"Files": "*", "Copyright": holder, "License": "Expat"}, files
# The licence paragraph: its continuation lines, " ." standing for a blank line.
lines = paragraphs[2].rstrip("\n").split("\n")
assert lines[0] == "License: Expat", lines[0]
shipped = "\n".join("" if l == " ." else l[1:] for l in lines[1:])
expected = licence.split(holder + "\n\n", 1)[1].strip()
assert shipped == expected, "licence text differs"
EOF

# --- changelog ------------------------------------------------------------------------------------
# check_changelog FILE.gz ITEMS: a changelog dpkg reads, for this version, with ITEMS items.
check_changelog() {
  zcat "$1" >"$work/changelog"
  dpkg-parsechangelog -l "$work/changelog" >"$work/parsed" 2>"$work/parse.err" ||
    fail "dpkg-parsechangelog: $(cat "$work/parse.err")"
  [ ! -s "$work/parse.err" ] || fail "dpkg-parsechangelog warns: $(cat "$work/parse.err")"
  grep -qx "Version: $version" "$work/parsed" || fail "changelog version: $(cat "$work/parsed")"
  grep -qx "Maintainer: Zanbo developers <zanbo@zanbo.invalid>" "$work/parsed" ||
    fail "changelog maintainer: $(cat "$work/parsed")"
  local items
  items=$(grep -c '^  \* ' "$work/changelog")
  [ "$items" -eq "$2" ] || fail "$1 has $items items, not $2"
  ! awk 'length > 80' "$work/changelog" | grep -q . || fail "changelog lines longer than 80 columns"
}

if git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  check_changelog "$doc/changelog.gz" "$(git -C "$src" rev-list --count HEAD)"
  echo "changelog: one item per commit"
  git clone -q --depth 1 "file://$src" "$work/shallow" 2>/dev/null
  sh "$src/packaging/make_changelog.sh" "$work/shallow" "$version" "$work/shallow.gz"
  check_changelog "$work/shallow.gz" 1
  echo "changelog from a shallow clone: its one commit"
  # Sources without their own history, unpacked inside some other checkout.
  git init -q "$work/other"
  mkdir "$work/other/winzanbo"
  git -C "$src" archive HEAD | tar -x -C "$work/other/winzanbo"
  plain="$work/other/winzanbo"
else
  plain=$src
fi
SOURCE_DATE_EPOCH=1700000000 sh "$src/packaging/make_changelog.sh" "$plain" "$version" "$work/plain.gz"
check_changelog "$work/plain.gz" 1
grep -q 'Tue, 14 Nov 2023 22:13:20 +0000' "$work/changelog" || fail "the date is not SOURCE_DATE_EPOCH's"
echo "changelog without a history: one entry for $version"
echo "installed files: ok"
