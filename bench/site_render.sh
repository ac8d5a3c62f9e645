#!/usr/bin/env bash
# Whole-site regeneration: `plotvane page render --recursive` on a site of N pages in one process,
# beside one process per page (`plotvane page render PAGE`) on a sample of them. Prints pages per
# second for both and their ratio, and checks that both give the same pages byte for byte.
# usage: bash bench/site_render.sh [N [SAMPLE]]   (default 10000 pages, a sample of 300)
# Environment: PV=path/to/plotvane (default build/bin/plotvane), BENCH_OUT=/tmp/plotvane-site,
#   RUNS=3 (one-process renders; the best and the median are shown), JOBS (default: one per core)
# The machine's load is shown before and after: other work on it slows both alike, but not evenly.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-10000}
sample=${2:-300}
PV=${PV:-$PWD/build/bin/plotvane}
out=${BENCH_OUT:-/tmp/plotvane-site}
runs=${RUNS:-3}
jobs=()
[ -n "${JOBS:-}" ] && jobs=(--jobs "$JOBS")
export PV

[ -x "$PV" ] || bash scripts/setup.sh
now() { date +%s.%N; }
rate() { python3 -c 'import sys; print("%.0f" % (float(sys.argv[1]) / (float(sys.argv[3]) - float(sys.argv[2]))))' "$@"; }

bash bench/make_site.sh "$out/site" "$n" >/dev/null
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

rates=()
for ((r = 0; r < runs; r++)); do
  start=$(now)
  "$PV" --install install page render --recursive "${jobs[@]}" "$out/site" >/dev/null
  rates+=("$(rate "$n" "$start" "$(now)")")
done

# One process per page on the first SAMPLE pages, each a copy so the one-process output stays.
rm -rf "$out/single" && mkdir -p "$out/single"
mapfile -t pages < <(find "$out/site" -name '*.html' | sort | head -n "$sample")
for page in "${pages[@]}"; do cp "$page" "$out/single/$(basename "$page")"; done
start=$(now)
for page in "${pages[@]}"; do "$PV" --install install page render "$out/single/$(basename "$page")"; done
single=$(rate "${#pages[@]}" "$start" "$(now)")
for page in "${pages[@]}"; do
  cmp -s "$page" "$out/single/$(basename "$page")" || { echo "$page differs from a render of its own" >&2; exit 1; }
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$n" "$single" "${rates[@]}" <<'PY'
import statistics, sys
n, single, rates = int(sys.argv[1]), float(sys.argv[2]), [float(r) for r in sys.argv[3:]]
best, median = max(rates), statistics.median(rates)
print(f"one process, {n} pages: {median:.0f} pages/s median, {best:.0f} best of {len(rates)} ({', '.join(f'{r:.0f}' for r in rates)})")
print(f"one process per page: {single:.0f} pages/s")
print(f"ratio: {median / single:.1f} (median), {best / single:.1f} (best)")
PY
