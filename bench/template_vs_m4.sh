#!/usr/bin/env bash
# Template processing speed and memory beside GNU m4 on the same workload (the peer benchmark's
# generator): for each size and variant, the medians of `plotvane template run` and `m4 -P`,
# their ratio, and plotvane's peak memory as a multiple of the output size.
# usage: bench/template_vs_m4.sh [GENERATOR_DIR]   (default ../shared/bench)
# Then the start-up cost: `plotvane --version` beside `m4 --version` and beside m4 reading an empty
# file, and a small template run (SMALL rows, default 10) beside m4 on the same document.
# Environment: SIZES="1000 10000 100000", SMALL=10, RUNS=10 (each size), STARTUP_RUNS=400,
#   BENCH_OUT=/tmp/plotvane-bench, PV=path/to/plotvane (default build/bin/plotvane)
set -euo pipefail
cd "$(dirname "$0")/.."
GEN=${1:-../shared/bench}
W=${BENCH_OUT:-/tmp/plotvane-bench}
D=$W/data
SIZES=${SIZES:-"1000 10000 100000"}
SMALL=${SMALL:-10}
PV=${PV:-$PWD/build/bin/plotvane}

bash scripts/require-packages.sh m4 time python3 gcc
[ -x "$PV" ] || bash scripts/setup.sh
mkdir -p "$D"
# plotvane and m4 take turns (run_in_turn): on a machine whose speed drifts from minute to minute,
# a series of one's runs and then a series of the other's would compare two moments.
cc -O2 -o "$W/run_in_turn" bench/run_in_turn.c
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
    read -r pv_ms m4_ms <<< "$("$W/run_in_turn" "${RUNS:-10}" "$PV" template run "$D/${stem}_$n.DAT" TEMPLATE \
      -- m4 -P "$D/${stem}_$n.m4" | tr '\n' ' ')"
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
startup_row() {  # startup_row LABEL PLOTVANE_COMMAND -- M4_COMMAND
  local label=$1; shift
  local medians
  medians=$("$W/run_in_turn" "${STARTUP_RUNS:-400}" "$@")
  python3 -c 'import sys; l, p, m = sys.argv[1:]; print(f"| {l} | {float(p):.2f} | {float(m):.2f} | {float(m) / float(p):.2f} |")' \
    "$label" $medians
}
: > "$D/empty.m4"
startup_row "--version" "$PV" --version -- m4 --version
startup_row "--version, m4 on an empty file" "$PV" --version -- m4 -P "$D/empty.m4"
startup_row "template run, $SMALL rows" "$PV" template run "$D/tpl_$SMALL.DAT" TEMPLATE -- m4 -P "$D/tpl_$SMALL.m4"
