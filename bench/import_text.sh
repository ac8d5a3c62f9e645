#!/usr/bin/env bash
# Text import of large CSV files beside Python's csv module parsing the same file: for each size,
# the median seconds of `plotvane import text --header --row-labels` (the document written to a
# file) and of Python's csv.reader going through every field, their ratio, the CPU seconds (user
# and system) of each, which tell more than the elapsed ones on a busy machine, and the peak
# memory of each. plotvane streams the document, so its peak must stay the same from the smallest
# file to the largest.
# usage: bench/import_text.sh [LINES...]   (default 260000 2600000: about 10 MB and 100 MB)
# Environment: PV=path/to/plotvane (default build/bin/plotvane), RUNS=5, BENCH_OUT=/tmp/plotvane-bench
set -euo pipefail
cd "$(dirname "$0")/.."
SIZES=${*:-"260000 2600000"}
RUNS=${RUNS:-5}
PV=${PV:-$PWD/build/bin/plotvane}
W=${BENCH_OUT:-/tmp/plotvane-bench}/import
mkdir -p "$W"
bash scripts/require-packages.sh time python3
[ -x "$PV" ] || bash scripts/setup.sh

# measure NAME OUTPUT COMMAND...: runs the command with its standard output to OUTPUT, RUNS times
# after one warm-up (which brings the file into the page cache), and prints the median elapsed
# seconds, the median CPU seconds and the largest peak resident KB.
measure() {
  local name=$1 output=$2 i
  shift 2
  "$@" > "$output"
  : > "$W/$name.runs"
  for ((i = 0; i < RUNS; i++)); do
    /usr/bin/time -f "%e %U %S %M" -a -o "$W/$name.runs" "$@" > "$output"
  done
  python3 - "$W/$name.runs" <<'PY'
import statistics, sys
runs = [line.split() for line in open(sys.argv[1]) if line.strip()]
print(statistics.median(float(r[0]) for r in runs), statistics.median(float(r[1]) + float(r[2]) for r in runs),
      max(int(r[3]) for r in runs))
PY
}
# Python's csv module through every field of every row.
python_csv=(python3 -c "import csv, sys; print(sum(len(row) for row in csv.reader(open(sys.argv[1], newline='', encoding='latin-1'))))")

printf '| lines | input MB | output MB | plotvane s | Python csv s | Python / plotvane | plotvane CPU s | Python CPU s | Python / plotvane CPU | plotvane peak MB | Python peak MB |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|\n'
for lines in $SIZES; do
  csv=$W/big_$lines.csv
  [ -f "$csv" ] || python3 - "$lines" "$csv" <<'PY'
import sys
lines, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", newline="") as f:
    f.write("Region," + ",".join("S%d" % j for j in range(1, 11)) + "\r\n")
    for i in range(1, lines + 1):
        f.write("R%d," % i + ",".join(str((i * 37 + j * 11 + i * j * 5) % 97 + 3) for j in range(1, 11)) + "\r\n")
PY
  read -r pv_s pv_cpu pv_kb < <(measure "pv_$lines" "$W/out.xml" "$PV" import text "$csv" --header --row-labels)
  read -r py_s py_cpu py_kb < <(measure "py_$lines" /dev/null "${python_csv[@]}" "$csv")
  python3 - "$lines" "$(stat -c %s "$csv")" "$(stat -c %s "$W/out.xml")" "$pv_s" "$py_s" "$pv_cpu" "$py_cpu" "$pv_kb" "$py_kb" <<'PY'
import sys
lines, inp, out = (int(v) for v in sys.argv[1:4])
pv_s, py_s, pv_cpu, py_cpu = (float(v) for v in sys.argv[4:8])
pv_kb, py_kb = int(sys.argv[8]), int(sys.argv[9])
ratio = lambda a, b: f"{a / b:.1f}" if b > 0 else "-"
print(f"| {lines} | {inp/1e6:.0f} | {out/1e6:.0f} | {pv_s:.2f} | {py_s:.2f} | {ratio(py_s, pv_s)} "
      f"| {pv_cpu:.2f} | {py_cpu:.2f} | {ratio(py_cpu, pv_cpu)} | {pv_kb/1024:.1f} | {py_kb/1024:.1f} |")
PY
done
