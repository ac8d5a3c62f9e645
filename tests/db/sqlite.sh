#!/usr/bin/env bash
# Charts fed by SQLite files, through the command: a file that is no regular file is refused at
# once, a result too large for a page is refused before it takes much memory, and a program
# writing to the file beside the renders makes none of them fail. Usage: sqlite.sh PLOTVANE
set -euo pipefail
plotvane=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
pv() { "$plotvane" --install "$source_dir/install" "$@"; }
failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then
    echo "FAILED: $1: expected \"$2\" in:"; printf '%s\n' "$3"; failures=$((failures + 1))
  fi
}
cd "$work"
# The files lie beside the folder of the pages: the author names them in the settings.
pv config set Connections Data "sqlite:$work/data.db"
pv config set Connections Sales "sqlite:$work/sales.db"
python3 - <<'PY'
import sqlite3
c = sqlite3.connect("sales.db")
c.execute("CREATE TABLE sales(city, units)")
c.executemany("INSERT INTO sales VALUES (?, ?)", [("Basel", 7), ("Bern", 8)])
c.commit()
PY

# Pages whose chart reads data.db, which then becomes a FIFO, a link to one, a device. Opening a
# FIFO would wait for a writer for ever: `timeout` turns such a wait into a failure of this test.
mkdir site
for page in a b; do
  cp sales.db data.db
  pv page insert site/$page.html --class chart --id Sales FPDBCONNECTION=Data FPDBQUERY="SELECT * FROM sales" >/dev/null
done
mkfifo pipe.db
for target in pipe.db /dev/zero; do
  kind="it is a FIFO (named pipe), not a regular file"
  [ "$target" = pipe.db ] || kind="it is a character device, not a regular file"
  rm -f data.db && ln -s "$target" data.db
  for command in "page set site/a.html --id Sales DBHTMLFROM=1" "page render -r -j 2 site" "db test sqlite:data.db" \
                 "db test sqlite:$target"; do
    # shellcheck disable=SC2086
    said=$(timeout 10 "$plotvane" --install "$source_dir/install" $command 2>&1; echo "exit $?")
    check "$command, $target" "$kind" "$said"
    check "$command, $target: exit status" "exit 1" "$said"
  done
done

# A result of 10,000 rows of 1,000 columns, short values and long: refused with one line naming
# the setting, the command's peak memory well below what the whole result would take.
columns=$(for c in $(seq 1000); do printf 'i AS c%d, ' "$c"; done)
long_columns=$(for c in $(seq 1000); do printf "printf('%%040d', i) AS c%d, " "$c"; done)
rows="WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
for select in "${columns%, }" "${long_columns%, }"; do
  rm -f site/big.html
  said=$(/usr/bin/time -q -f 'peak %M KB' "$plotvane" --install "$source_dir/install" page insert site/big.html --class chart --id Big \
    FPDBCONNECTION=Sales FPDBQUERY="$rows SELECT $select FROM n" 2>&1 || true)
  check "a result too large for a page" "MaxBytes in the settings' section [Database]" "$said"
  [ "$(grep -c . <<<"$said")" = 2 ] || { echo "FAILED: more than one line besides the peak:"; printf '%s\n' "$said"; failures=$((failures + 1)); }
  peak=$(sed -n 's/^peak \([0-9]*\) KB$/\1/p' <<<"$said")
  echo "10,000 x 1,000 refused (${select:0:30}...): peak ${peak} KB"
  limit=${PV_PEAK_LIMIT_KB:-200000}  # 0: no bound (a sanitizer build)
  [ "$limit" = 0 ] || [ "${peak:-999999}" -lt "$limit" ] || { echo "FAILED: the refusal took ${peak} KB, $limit at most"; failures=$((failures + 1)); }
done

# With MaxBytes past what a page holds, the page's own limit refuses such a result, in one line too.
pv config set Database MaxBytes 100000000
columns=$(for c in $(seq 300); do printf 'i AS c%d, ' "$c"; done)
said=$(pv page insert site/big.html --class chart --id Big FPDBCONNECTION=Sales \
  FPDBQUERY="${rows/10000/5000} SELECT ${columns%, } FROM n" 2>&1 || true)
check "a result too large for a page, MaxBytes raised" "Control \"Big\": The chart's content document is too large for a page" "$said"
[ "$(grep -c . <<<"$said")" = 1 ] || { echo "FAILED: more than one line:"; printf '%s\n' "$said"; failures=$((failures + 1)); }
pv config set Database MaxBytes 33554432

# A program commits 50 times a second while a page is rendered 40 times: every render waits its turn.
python3 - <<'PY' &
import sqlite3, time
c = sqlite3.connect("sales.db", isolation_level=None)
while True:
    c.execute("BEGIN IMMEDIATE"); c.execute("UPDATE sales SET units = units + 1"); c.execute("COMMIT")
    time.sleep(0.02)
PY
rm -rf site && mkdir site
pv page insert site/p.html --class chart --id Sales FPDBCONNECTION=Sales FPDBQUERY="SELECT * FROM sales" >/dev/null
failed=0
for _ in $(seq 40); do pv page render site/p.html >/dev/null 2>"$work/error" || { failed=$((failed + 1)); cat "$work/error"; }; done
echo "40 renders beside a writer: $failed failed"
[ "$failed" = 0 ] || failures=$((failures + 1))

[ "$failures" = 0 ] && echo "SQLite: all checks passed"
exit "$failures"
