#!/usr/bin/env bash
# Text import of a large CSV: time and peak memory against the sizes of input and output.
# usage: bench/import_text.sh [LINES]   (default 2,600,000 lines of 10 values: about 100 MB)
set -euo pipefail
cd "$(dirname "$0")/.."
LINES=${1:-2600000}
W=${BENCH_OUT:-/tmp/plotvane-bench}/import
mkdir -p "$W"
bash scripts/require-packages.sh time python3
[ -x build/bin/plotvane ] || bash scripts/setup.sh

csv=$W/big_$LINES.csv
[ -f "$csv" ] || python3 - "$LINES" "$csv" <<'PY'
import sys
lines, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w", newline="") as f:
    f.write("Region," + ",".join("S%d" % j for j in range(1, 11)) + "\r\n")
    for i in range(1, lines + 1):
        f.write("R%d," % i + ",".join(str((i * 37 + j * 11 + i * j * 5) % 97 + 3) for j in range(1, 11)) + "\r\n")
PY
/usr/bin/time -f "%e %M" -o "$W/time" build/bin/plotvane import text "$csv" --header --row-labels > "$W/out.xml"
read -r seconds kb < "$W/time"
python3 - "$(stat -c %s "$csv")" "$(stat -c %s "$W/out.xml")" "$seconds" "$kb" <<'PY'
import sys
inp, out, s, kb = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
print(f"| input MB | output MB | seconds | peak MB | peak / output |")
print(f"|---|---|---|---|---|")
print(f"| {inp/1e6:.0f} | {out/1e6:.0f} | {s:.2f} | {kb/1024:.0f} | {kb*1024/out:.2f} |")
PY
