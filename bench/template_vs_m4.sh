#!/usr/bin/env bash
# Template processing speed and memory beside GNU m4 on the same workload (the peer benchmark's
# generator): for each size and variant, the medians of `plotvane template run` and `m4 -P`,
# their ratio, and plotvane's peak memory as a multiple of the output size.
# usage: bench/template_vs_m4.sh [GENERATOR_DIR]   (default ../shared/bench)
# Then the start-up cost: `plotvane --version` beside `m4 --version` and beside m4 reading an empty
# file, and a small template run (SMALL rows, default 10) beside m4 on the same document.
# Environment: SIZES="1000 10000 100000", SMALL=10, BENCH_OUT=/tmp/plotvane-bench,
#   PV=path/to/plotvane (default build/bin/plotvane)
set -euo pipefail
cd "$(dirname "$0")/.."
GEN=${1:-../shared/bench}
W=${BENCH_OUT:-/tmp/plotvane-bench}
D=$W/data
SIZES=${SIZES:-"1000 10000 100000"}
SMALL=${SMALL:-10}
PV=${PV:-$PWD/build/bin/plotvane}

bash scripts/require-packages.sh m4 hyperfine time python3
[ -x "$PV" ] || bash scripts/setup.sh
mkdir -p "$D"

median() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$1"; }
time_ms() {  # time_ms NAME COMMAND...
  hyperfine -N --style none --warmup 2 --min-runs "${MIN_RUNS:-5}" --export-json "$W/$1.json" "${*:2}" >/dev/null 2>&1
  python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) * 1000))' "$(median "$W/$1.json")"
}
peak_kb() { /usr/bin/time -f %M -o "$W/rss" "$@" >/dev/null 2>&1; cat "$W/rss"; }

printf '| variant | N | output bytes | plotvane ms | m4 ms | m4 / plotvane | plotvane peak KB | peak / output |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for stem in tpl tplm; do
  for n in $SIZES; do
    flag=(); [ "$stem" = tplm ] && flag=(--macro-lines)
    [ -f "$D/${stem}_$n.DAT" ] || python3 "$GEN/gen_template.py" "$n" "$D" "${flag[@]}" >/dev/null
    expected=$D/${stem}_$n.expected.html
    if ! "$PV" template run "$D/${stem}_$n.DAT" TEMPLATE | cmp -s - "$expected"; then
      echo "plotvane output differs from $expected" >&2
      exit 1
    fi
    size=$(stat -c %s "$expected")
    pv_ms=$(time_ms "pv_${stem}_$n" "$PV" template run "$D/${stem}_$n.DAT" TEMPLATE)
    m4_ms=$(time_ms "m4_${stem}_$n" m4 -P "$D/${stem}_$n.m4")
    kb=$(peak_kb "$PV" template run "$D/${stem}_$n.DAT" TEMPLATE)
    python3 - "$stem" "$n" "$size" "$pv_ms" "$m4_ms" "$kb" <<'PY'
import sys
stem, n, size, pv, m4, kb = sys.argv[1:]
size, pv, m4, kb = int(size), float(pv), float(m4), int(kb)
print(f"| {stem} | {n} | {size} | {pv:.1f} | {m4:.1f} | {m4 / pv:.2f} | {kb} | {kb * 1024 / size:.2f} |")
PY
  done
done

# Commands this short are timed over many runs; the ratio is what matters, both run here alike.
[ -f "$D/tpl_$SMALL.DAT" ] || python3 "$GEN/gen_template.py" "$SMALL" "$D" >/dev/null
"$PV" template run "$D/tpl_$SMALL.DAT" TEMPLATE | cmp -s - "$D/tpl_$SMALL.expected.html" ||
  { echo "plotvane output differs from $D/tpl_$SMALL.expected.html" >&2; exit 1; }
printf '\n| start-up | plotvane ms | m4 ms | m4 / plotvane |\n|---|---|---|---|\n'
startup_row() {  # startup_row LABEL NAME PLOTVANE_COMMAND -- M4_COMMAND
  local label=$1 name=$2; shift 2
  local pv=() m4=()
  while [ "$1" != -- ]; do pv+=("$1"); shift; done
  shift; m4=("$@")
  local pv_ms m4_ms
  pv_ms=$(MIN_RUNS=200 time_ms "pv_$name" "${pv[@]}")
  m4_ms=$(MIN_RUNS=200 time_ms "m4_$name" "${m4[@]}")
  python3 -c 'import sys; l, p, m = sys.argv[1:]; print(f"| {l} | {float(p):.2f} | {float(m):.2f} | {float(m) / float(p):.2f} |")' \
    "$label" "$pv_ms" "$m4_ms"
}
: > "$D/empty.m4"
startup_row "--version" version "$PV" --version -- m4 --version
startup_row "--version, m4 on an empty file" version_empty "$PV" --version -- m4 -P "$D/empty.m4"
startup_row "template run, $SMALL rows" small "$PV" template run "$D/tpl_$SMALL.DAT" TEMPLATE -- m4 -P "$D/tpl_$SMALL.m4"
