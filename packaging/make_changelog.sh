#!/bin/sh
# Usage: make_changelog.sh SOURCE_DIR VERSION OUTPUT.gz
# Writes the package's changelog in Debian's format from the project's git history: one entry for
# this version, one item per commit (newest first), dated by the newest commit so that two builds of
# one commit give the same bytes. A shallow clone gives the commits it has; without a history of
# its own (a source tarball, even one unpacked inside another checkout) the entry names the version.
set -eu
src=$1
version=$2
out=$3
# No person is named: the project's name and a reserved domain that reaches no one.
maintainer="Zanbo developers <zanbo@zanbo.invalid>"
tmp="$out.tmp"

subjects=""
top=$(git -C "$src" rev-parse --show-toplevel 2>/dev/null || true)
if [ -n "$top" ] && [ "$(cd "$top" && pwd -P)" = "$(cd "$src" && pwd -P)" ]; then
  subjects=$(git -C "$src" log --format=%s 2>/dev/null || true)
fi
if [ -n "$subjects" ]; then
  date=$(git -C "$src" log -1 --format=%aD)
else
  subjects="Version $version, built without the project's git history."
  # Reproducible when the builder says when (SOURCE_DATE_EPOCH), else the date of the sources.
  stamp=${SOURCE_DATE_EPOCH:-$(stat -c %Y "$src/CMakeLists.txt")}
  date=$(LC_ALL=C date -u -R -d "@$stamp")
fi

{
  printf 'winzanbo (%s) unstable; urgency=medium\n\n' "$version"
  # Each subject becomes an item wrapped at 78 columns, its continuation lines indented under it.
  printf '%s\n' "$subjects" | awk '
    {
      line = "  *"
      for (i = 1; i <= NF; i++) {
        if (length(line) + 1 + length($i) > 78 && line != "  *" && line != "   ") {
          print line
          line = "   "
        }
        line = line " " $i
      }
      print line
    }'
  printf '\n -- %s  %s\n' "$maintainer" "$date"
} | gzip -9n >"$tmp"
if [ -f "$out" ] && cmp -s "$tmp" "$out"; then rm -f "$tmp"; else mv "$tmp" "$out"; fi
