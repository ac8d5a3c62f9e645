#!/usr/bin/env bash
# Makes a site of N pages for the whole-site render benchmark: one page made with the plotvane page
# commands as an author would (a bar chart of 20 rows and 5 columns, a chart button and a snippet),
# then copied N times into folders of 100 pages, each copy with a heading of its own.
# usage: bash bench/make_site.sh OUT_DIR [N]   (N default 10000; OUT_DIR is emptied first)
# Environment: PV=path/to/plotvane (default build/bin/plotvane)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ] || [ $# -gt 2 ] || [ "${1:-}" = --help ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  [ "${1:-}" = --help ] && exit 0 || exit 2
fi
out=$1
n=${2:-10000}
PV=${PV:-$PWD/build/bin/plotvane}
pv() { "$PV" --install install "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rows= cols= values=
for r in $(seq 1 20); do rows+="<row>Week $r</>"; done
for c in North South East West Central; do cols+="<col>$c</>"; done
for v in $(seq 1 100); do values+="<value>$(( (v * 37) % 91 + 10 ))</>"; done
printf '<xml><rows>%s</><cols>%s</><data>%s</></>' "$rows" "$cols" "$values" >"$work/contents.xml"

page=$work/page.html
cat >"$page" <<'PAGE'
<!DOCTYPE html>
<html>
<head>
<meta charset="windows-1252">
<title>Site page</title>
</head>
<body>
<h1>Site page</h1>
<p>Units sold by week and region.</p>
</body>
</html>
PAGE
pv page insert "$page" --class chart --id Sales --class-name 'BAR CHART' --width 640 --height 360 \
  --contents "$work/contents.xml"
pv page insert "$page" --class button --id Next --width 110 --height 30 CHARTID=Sales ACTION=NEXTROW 'LABEL=Next week'
pv page insert "$page" --class snippet --id Copyright --snippet Copyright 'OWNER=The site owner'

rm -rf "$out"
python3 - "$page" "$out" "$n" <<'PY'
import os, sys
page, out, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
text = open(page, "rb").read()
for i in range(n):
    folder = os.path.join(out, "s%03d" % (i // 100))
    if i % 100 == 0:
        os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "page%05d.html" % i), "wb") as f:
        f.write(text.replace(b"<h1>Site page</h1>", b"<h1>Page %d</h1>" % i))
PY
echo "$n pages in $out"
