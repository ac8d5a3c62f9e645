#!/usr/bin/env bash
# Chart drawing beside gnuplot (pngcairo) on the same data: a clustered bar chart at 400 x 300 as
# PNG, for tables of 2 x 2, 20 x 5 and 200 x 10 values. Prints, per size, one chart per process,
# 100 charts in one process (per chart), and plotvane's in-process drawing time.
# usage: bench/chart_vs_gnuplot.sh [GENERATOR_DIR]   (default ../shared/bench)
# Environment: CHARTS="2x2 20x5 200x10", BENCH_OUT=/tmp/plotvane-bench, PV_BUILD=build (the build
# folder whose bin/ is measured; only build/ is made when missing), RUNS=5 (hyperfine's least
# number of runs), STAT=median (or min, steadier on a machine others are loading)
set -euo pipefail
cd "$(dirname "$0")/.."
GEN=${1:-../shared/bench}
W=${BENCH_OUT:-/tmp/plotvane-bench}/charts
CHARTS=${CHARTS:-"2x2 20x5 200x10"}
BUILD=${PV_BUILD:-build}
PV=$(realpath -m "$BUILD/bin/plotvane")

bash scripts/require-packages.sh gnuplot-nox hyperfine python3
if ! [ -x "$PV" ] || ! [ -x "$BUILD/bin/chart_bench" ]; then
  [ "$BUILD" = build ] || { echo "$BUILD/bin has no plotvane or chart_bench" >&2; exit 1; }
  bash scripts/setup.sh
fi
mkdir -p "$W/out"

median_ms() {  # median_ms NAME COMMAND  (hyperfine's $STAT, median by default, in milliseconds)
  hyperfine -N --style none --warmup 1 --min-runs "${RUNS:-5}" --export-json "$W/$1.json" "$2" >/dev/null 2>&1
  python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0][sys.argv[2]] * 1000)' "$W/$1.json" "${STAT:-median}"
}

"$BUILD/bin/chart_bench" --benchmark_filter=DrawBarChartPng --benchmark_format=json >"$W/inprocess.json" 2>/dev/null

printf '| size | gnuplot 1/process ms | plotvane 1/process ms | plotvane / gnuplot 1/process | gnuplot batch ms/chart | plotvane batch ms/chart | plotvane in-process ms | gnuplot 1/process / in-process | gnuplot batch per chart / in-process | gnuplot batch / plotvane batch |\n'
printf '|---|---|---|---|---|---|---|---|---|---|\n'
for rc in $CHARTS; do
  r=${rc%x*}; c=${rc#*x}
  python3 "$GEN/gen_chart_data.py" "$r" "$c" "$W" >/dev/null
  csv=$W/chart_$rc.csv; xml=$W/chart_$rc.xml
  # 100 copies of the document for one plotvane invocation.
  mkdir -p "$W/batch_$rc"
  for i in $(seq -w 1 100); do cp "$xml" "$W/batch_$rc/c$i.xml"; done
  g1=$(median_ms "gp1_$rc" "gnuplot -e \"datafile='$csv'; outfile='$W/out/g.png'; ncols=$c\" $GEN/chart.gp")
  gb=$(median_ms "gpb_$rc" "gnuplot -e \"datafile='$csv'; outfile='$W/out/g.png'; ncols=$c; nrep=100\" $GEN/chart.gp")
  p1=$(median_ms "pv1_$rc" "$PV chart draw $xml -o $W/out/p.png")
  pb=$(median_ms "pvb_$rc" "$PV chart draw $(echo "$W/batch_$rc"/*.xml) -o $W/out/batch_$rc")
  ip=$(python3 -c 'import json,sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b["name"] == "DrawBarChartPng/%s/%s" % (sys.argv[2], sys.argv[3]): print(b["real_time"])' "$W/inprocess.json" "$r" "$c")
  python3 - "$rc" "$g1" "$p1" "$gb" "$pb" "$ip" <<'PY'
import sys
rc, g1, p1, gb, pb, ip = sys.argv[1], *map(float, sys.argv[2:])
print(f"| {rc} | {g1:.1f} | {p1:.1f} | {p1/g1:.2f} | {gb/100:.2f} | {pb/100:.2f} | {ip:.2f} | {g1/ip:.1f} | {gb/100/ip:.1f} | {gb/pb:.1f} |")
PY
done
