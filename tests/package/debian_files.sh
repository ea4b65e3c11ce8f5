#!/usr/bin/env bash
# Usage: debian_files.sh SOURCE_DIR VERSION
# The Debian packaging beside the upstream tree: its copyright file is LICENSE's, and its changelog's
# newest entry is this version with a Debian revision. A release tarball has no debian/: skipped there.
set -euo pipefail
src=$(readlink -f "$1")
version=$2
fail() { echo "FAIL: $*"; exit 1; }
[ -d "$src/debian" ] || { echo "SKIP: no debian/ in $src (a release tarball)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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

# --- changelog: the packaging's entries, the newest for this upstream version --------------------
dpkg-parsechangelog -l "$src/debian/changelog" >"$work/parsed" 2>"$work/parse.err" ||
  fail "dpkg-parsechangelog: $(cat "$work/parse.err")"
[ ! -s "$work/parse.err" ] || fail "dpkg-parsechangelog warns: $(cat "$work/parse.err")"
packaged=$(sed -n 's/^Version: //p' "$work/parsed")
# An epoch before it, a Debian revision after it: what is left is the upstream version.
upstream=${packaged#*:}
[[ $upstream == *-* ]] || fail "the changelog's version $packaged has no Debian revision (the source is 3.0 (quilt))"
upstream=${upstream%-*}
[ "$upstream" = "$version" ] || fail "debian/changelog packages $upstream, the project is $version"
awk 'length > 80 { long = 1 } END { exit long }' "$src/debian/changelog" || fail "changelog lines longer than 80 columns"
echo "changelog: $packaged packages $version"

# --- Build-Depends: scripts/deps.sh's lists, so that `make deb` installs what the package needs --
# Without a profile: the build list, less g++ and make (build-essential's, which no Build-Depends
# names), and debhelper-compat; <!nocheck>: the check list.
python3 - "$src/debian/control" <(bash "$src/scripts/deps.sh" --print build) \
  <(bash "$src/scripts/deps.sh" --print check) <<'PY' || fail "debian/control's Build-Depends and scripts/deps.sh differ"
import re, sys
text = "".join(l for l in open(sys.argv[1], encoding="utf-8") if not l.startswith("#"))
source = text.split("\n\n", 1)[0]
field = re.search(r"^Build-Depends:(.*(?:\n[ \t].*)*)", source, re.M).group(1)
plain, nocheck = set(), set()
for entry in filter(None, (e.strip() for e in field.split(","))):
    assert "|" not in entry, "an alternative in Build-Depends: %s" % entry
    name = re.match(r"[a-z0-9][a-z0-9+.-]*", entry).group(0)
    profiles = re.findall(r"<([^>]*)>", entry)
    if not profiles:
        plain.add(name)
    elif profiles == ["!nocheck"]:
        nocheck.add(name)
    else:
        sys.exit("Build-Depends: %s has a profile other than <!nocheck>" % entry)
read = lambda path: {l.strip() for l in open(path) if l.strip()}
want_plain = (read(sys.argv[2]) - {"g++", "make"}) | {"debhelper-compat"}
want_nocheck = read(sys.argv[3])
bad = False
for what, got, want in (("without a profile", plain, want_plain), ("<!nocheck>", nocheck, want_nocheck)):
    for p in sorted(want - got):
        print("Build-Depends %s lacks %s (in deps.sh)" % (what, p)); bad = True
    for p in sorted(got - want):
        print("Build-Depends %s has %s, which deps.sh's list has not" % (what, p)); bad = True
sys.exit(1 if bad else 0)
PY
echo "Build-Depends: deps.sh's build and check lists"
