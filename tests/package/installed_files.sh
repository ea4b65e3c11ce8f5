#!/usr/bin/env bash
# Usage: installed_files.sh SOURCE_DIR BUILD_DIR PREFIX VERSION
# Installs the build into a temporary DESTDIR and checks what it carries besides the program (the
# man page, the metainfo with the release notes of NEWS, no RUNPATH).
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
src=$(readlink -f "$1")
build=$(readlink -f "$2")
prefix=$3
version=$4

root="$work/root"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
[ -f "$root$prefix/share/man/man6/winzanbo.6.gz" ] || fail "no man page in section 6"
zcat "$root$prefix/share/man/man6/winzanbo.6.gz" | grep "\"winzanbo $version\"" >/dev/null || fail "the man page is not of $version"
metainfo="$root$prefix/share/metainfo/winzanbo.metainfo.xml"
bash "$src/scripts/check_metainfo.sh" "$metainfo"
program=$(find "$root$prefix" -name winzanbo -type f -perm -u+x)
[ -n "$program" ] || fail "no program installed"
! readelf -d "$program" | grep -qE 'RUNPATH|RPATH' || fail "the installed program has $(readelf -d "$program" | grep -E 'RUNPATH|RPATH')"
echo "program: no RUNPATH"
# The help viewer, a private program of the game's, where the game looks for it once installed.
viewer="$root$prefix/libexec/winzanbo/winzanbo-help"
[ -x "$viewer" ] || fail "no help viewer at $prefix/libexec/winzanbo: $(find "$root" -name winzanbo-help)"
! readelf -d "$viewer" | grep -qE 'RUNPATH|RPATH' || fail "the help viewer has a RUNPATH"
python3 -c 'import sys; sys.exit(sys.argv[2].encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
  "$program" "$prefix/libexec/winzanbo" || fail "the program does not look for its viewer in $prefix/libexec/winzanbo"
echo "help viewer: in the private folder the program looks in"

# --- NEWS and metainfo: one set of release notes --------------------------------------------------
# Every release's notes, each joined into one line, against the metainfo's releases; the newest is
# this version.
python3 - "$src/NEWS" "$metainfo" "$version" <<'EOF' || fail "the metainfo's releases are not NEWS's"
import re, sys
import xml.etree.ElementTree as ET
entries = []
for block in re.split(r"\n(?=Zanbo )", open(sys.argv[1], encoding="utf-8").read().strip()):
    version, date = re.match(r"Zanbo (\S+), (\d{4}-\d\d-\d\d)\n", block).groups()
    items = [" ".join(i.split()) for i in re.findall(r"^  \* (.*?)(?=^  \* |\Z)", block, re.M | re.S)]
    entries.append((version, date, items))
assert entries[0][0] == sys.argv[3], f"NEWS's newest release is {entries[0][0]}"
shown = [(r.get("version"), r.get("date"), [li.text for li in r.iter("li")])
         for r in ET.parse(sys.argv[2]).getroot().find("releases")]
assert all(e[2] for e in entries) and shown == entries, (shown, entries)
print(f"metainfo: {len(shown)} release(s) with {sum(len(e[2]) for e in entries)} notes, as in NEWS")
EOF
awk 'length > 80 { long = 1 } END { exit long }' "$src/NEWS" || fail "NEWS lines longer than 80 columns"

echo "installed files: ok"
