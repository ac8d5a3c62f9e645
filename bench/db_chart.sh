#!/usr/bin/env bash
# Charts fed by a database query, measured side by side in one run:
# 1. a SQLite table of ROWS rows (default 1,000,000) aggregated by the chart's query: the query
#    alone in SQLite (python3's sqlite3 module, best of RUNS) beside `plotvane page render` of a
#    page whose chart runs it (best of RUNS); the render should take at most 1.5 times the query;
# 2. PAGES pages (default 1000), each with a chart reading one SQLite file, rendered with
#    `page render --jobs`, beside the same pages with the data in the page instead: pages/s each.
# usage: bash bench/db_chart.sh [ROWS [PAGES]]
# Environment: PV=path/to/plotvane (default build/bin/plotvane), BENCH_OUT=/tmp/plotvane-db,
#   RUNS=5, JOBS (default: one per core)
set -euo pipefail
cd "$(dirname "$0")/.."
rows=${1:-1000000}
pages=${2:-1000}
PV=${PV:-$PWD/build/bin/plotvane}
out=${BENCH_OUT:-/tmp/plotvane-db}
runs=${RUNS:-5}
jobs=${JOBS:-$(nproc)}
[ -x "$PV" ] || bash scripts/setup.sh
rm -rf "$out" && mkdir -p "$out/site" "$out/plain"
pv() { "$PV" --install install "$@"; }
query="SELECT region, sum(units) AS units, avg(price) AS price FROM sales GROUP BY region ORDER BY region"

python3 - "$out/sales.db" "$rows" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE sales(region TEXT, units INTEGER, price REAL)")
regions = ["North", "South", "East", "West", "Centre", "Z\u00fcrich", "\u6771\u4eac", "Basel"]
db.executemany("INSERT INTO sales VALUES (?, ?, ?)",
               ((regions[i % len(regions)], i % 97, (i % 1000) / 10) for i in range(int(sys.argv[2]))))
db.commit()
PY
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"

# 1. The query alone, and the page that runs it.
query_best=$(python3 - "$out/sales.db" "$query" "$runs" <<'PY'
import sqlite3, sys, time
best = None
for _ in range(int(sys.argv[3])):
    db = sqlite3.connect(f"file:{sys.argv[1]}?mode=ro", uri=True)
    start = time.perf_counter()
    db.execute(sys.argv[2]).fetchall()
    took = time.perf_counter() - start
    db.close()
    best = took if best is None else min(best, took)
print(f"{best:.4f}")
PY
)
cp "$out/sales.db" "$out/site/"
pv page insert "$out/site/report.html" --class chart --id Sales DBHTMLCONNECTION=sqlite:sales.db \
  DBHTMLROWLABELCTR=1 "FPDBQUERY=$query" >/dev/null
render_best=$(python3 - "$PV" "$out/site/report.html" "$runs" <<'PY'
import subprocess, sys, time
best = None
for _ in range(int(sys.argv[3])):
    start = time.perf_counter()
    subprocess.run([sys.argv[1], "--install", "install", "page", "render", sys.argv[2]], check=True)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(f"{best:.4f}")
PY
)

# 2. Many pages on one database file, beside the same pages with their data in them.
for ((i = 0; i < pages; i++)); do cp "$out/site/report.html" "$out/site/p$i.html"; done
pv page get "$out/site/report.html" --id Sales Contents --raw >"$out/contents.xml"
pv page insert "$out/plain/report.html" --class chart --id Sales --contents "$out/contents.xml" >/dev/null
for ((i = 0; i < pages; i++)); do cp "$out/plain/report.html" "$out/plain/p$i.html"; done
rm "$out/site/report.html" "$out/plain/report.html"
now() { date +%s.%N; }
start=$(now); pv page render --recursive --jobs "$jobs" "$out/site" >/dev/null; db_end=$(now)
pv page render --recursive --jobs "$jobs" "$out/plain" >/dev/null; plain_end=$(now)
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

python3 - "$rows" "$query_best" "$render_best" "$pages" "$start" "$db_end" "$plain_end" "$jobs" <<'PY'
import sys
rows, query, render, pages = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
start, db_end, plain_end, jobs = float(sys.argv[5]), float(sys.argv[6]), float(sys.argv[7]), sys.argv[8]
print(f"{rows} rows aggregated: the query alone {query * 1000:.0f} ms, the page rendered {render * 1000:.0f} ms "
      f"(a process of its own), ratio {render / query:.2f} (target at most 1.5)")
print(f"{pages} pages, --jobs {jobs}: {pages / (db_end - start):.0f} pages/s with a database chart each, "
      f"{pages / (plain_end - db_end):.0f} pages/s with the data in the page")
PY
