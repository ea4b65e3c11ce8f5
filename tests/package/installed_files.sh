#!/usr/bin/env bash
# Usage: installed_files.sh SOURCE_DIR BUILD_DIR PREFIX VERSION
# Installs the build into a temporary DESTDIR and checks what it carries besides the program (the
# man page, the metainfo with the release notes of debian/changelog, no RUNPATH), and that the
# Debian package's copyright file is LICENSE's and its changelog this version's.
set -euo pipefail
. "$(dirname "$(readlink -f "$0")")/../support/program_test.sh"
src=$(readlink -f "$1")
build=$(readlink -f "$2")
prefix=$3
version=$4

root="$work/root"
DESTDIR="$root" cmake --install "$build" >"$work/install.log" || fail "install: $(cat "$work/install.log")"
[ -f "$root$prefix/share/man/man6/winzanbo.6.gz" ] || fail "no man page in section 6"
zcat "$root$prefix/share/man/man6/winzanbo.6.gz" | grep -q "\"winzanbo $version\"" || fail "the man page is not of $version"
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

# --- copyright: Debian's machine-readable format, with LICENSE's text to the letter ---------------
python3 - "$src/debian/copyright" "$src/LICENSE" <<'EOF' || fail "debian/copyright does not match LICENSE"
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
echo "copyright: LICENSE's"

# --- changelog and metainfo: one set of release notes ---------------------------------------------
dpkg-parsechangelog -l "$src/debian/changelog" >"$work/parsed" 2>"$work/parse.err" ||
  fail "dpkg-parsechangelog: $(cat "$work/parse.err")"
[ ! -s "$work/parse.err" ] || fail "dpkg-parsechangelog warns: $(cat "$work/parse.err")"
grep -qx "Version: $version" "$work/parsed" || fail "the changelog's version is not $version: $(cat "$work/parsed")"
! awk 'length > 80' "$src/debian/changelog" | grep -q . || fail "changelog lines longer than 80 columns"
# Every entry's notes, each joined into one line, against the metainfo's releases.
python3 - "$src/debian/changelog" "$metainfo" <<'EOF' || fail "the metainfo's releases are not the changelog's"
import email.utils, re, sys
import xml.etree.ElementTree as ET
entries = []
for block in re.split(r"\n(?=\S)", open(sys.argv[1], encoding="utf-8").read().strip()):
    version = re.match(r"winzanbo \(([^)]+)\)", block).group(1)
    date = email.utils.parsedate_to_datetime(re.search(r"^ -- .*?  (.*)$", block, re.M).group(1))
    items = [" ".join(i.split()) for i in re.findall(r"^  \* (.*?)(?=^  \* |^ -- )", block, re.M | re.S)]
    entries.append((version, date.strftime("%Y-%m-%d"), items))
shown = [(r.get("version"), r.get("date"), [li.text for li in r.iter("li")])
         for r in ET.parse(sys.argv[2]).getroot().find("releases")]
assert entries and shown == entries, (shown, entries)
print(f"metainfo: {len(shown)} release(s) with {sum(len(e[2]) for e in entries)} notes, as in the changelog")
EOF
echo "installed files: ok"
