#!/usr/bin/env bash
# Rendering one page of many controls: `plotvane page render` of a page holding N charts (each
# of 20 rows and 5 columns), for each N given. A render that grows with the square of the controls
# shows as a time per chart that grows with N.
# usage: bash bench/page_controls.sh [N...]   (default 500 1000 2000)
# Environment: PV=path/to/plotvane (default build/bin/plotvane), BENCH_OUT=/tmp/plotvane-controls
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --help ]; then
  sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'
  exit 0
fi
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(500 1000 2000)
PV=${PV:-$PWD/build/bin/plotvane}
out=${BENCH_OUT:-/tmp/plotvane-controls}
pv() { "$PV" --install install "$@"; }
[ -x "$PV" ] || bash scripts/setup.sh
mkdir -p "$out"

rows= cols= values=
for r in $(seq 1 20); do rows+="<row>Week $r</>"; done
for c in North South East West Central; do cols+="<col>$c</>"; done
for v in $(seq 1 100); do values+="<value>$(( (v * 37) % 91 + 10 ))</>"; done
printf '<xml><rows>%s</><cols>%s</><data>%s</></>' "$rows" "$cols" "$values" >"$out/contents.xml"

# One chart made by the page commands; its span copied under other names.
printf '<html>\n<body>\n</body>\n</html>\n' >"$out/one.html"
pv page insert "$out/one.html" --class chart --id Chart --contents "$out/contents.xml" --class-name "BAR CHART"
span=$(sed -n '/<!--plotvane:control/,/<!--plotvane:end/p' "$out/one.html")

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for n in "${counts[@]}"; do
  page=$out/page-$n.html
  {
    printf '<html>\n<body>\n'
    for i in $(seq 1 "$n"); do printf '%s\n' "${span//id=\"Chart\"/id=\"Chart$i\"}"; done
    printf '</body>\n</html>\n'
  } >"$page"
  start=$(date +%s.%N)
  pv page render "$page"
  end=$(date +%s.%N)
  python3 -c 'import sys; n, s = int(sys.argv[1]), float(sys.argv[3]) - float(sys.argv[2]); print(f"{n} charts: {s:.2f} s, {1000 * s / n:.2f} ms per chart")' "$n" "$start" "$end"
done
