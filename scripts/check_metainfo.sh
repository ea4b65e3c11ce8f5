#!/usr/bin/env bash
# Usage: check_metainfo.sh FILE.metainfo.xml
# appstreamcli's pedantic validation, with one finding let through: the component ID is the
# desktop entry's name, "winzanbo", not a reverse domain name. A reverse domain name needs a domain
# the project holds, and it holds none; one made up would claim an identity nobody can check.
set -euo pipefail
tolerated=cid-desktopapp-is-not-rdns
report=$(appstreamcli validate --no-net --pedantic --override=$tolerated=info "$1" 2>&1) || {
  echo "appstreamcli: $report"
  exit 1
}
others=$(grep -E '^[EWIP]: ' <<<"$report" | grep -v " $tolerated " || true)
[ -z "$others" ] || { echo "appstreamcli: $others"; exit 1; }
echo "appstreamcli: valid (the ID is not a reverse domain name, as intended)"
