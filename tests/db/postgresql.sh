#!/usr/bin/env bash
# Charts fed by a PostgreSQL server: a throwaway server from Debian's postgresql package, started
# on a free local port in a temporary folder and stopped at the end. Usage: postgresql.sh PLOTVANE
# Exits 77 (skipped) only when the package's programs are not there.
set -euo pipefail
plotvane=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1 || true)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
  echo "SKIPPED: Debian's postgresql package is not installed (scripts/test.sh installs it)"
  exit 77
fi

work=$(mktemp -d)
chmod 755 "$work"
# The server refuses to run as root: it runs as the package's user then.
as_server() { if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
stop() {
  as_server "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
mkdir "$work/data" "$work/socket"
[ "$(id -u)" != 0 ] || chown postgres "$work/data" "$work/socket"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
as_server "$bin/initdb" -D "$work/data" -U postgres --auth-local=trust --auth-host=scram-sha-256 -E UTF8 >/dev/null
as_server "$bin/pg_ctl" -D "$work/data" -l "$work/data/server.log" -w \
  -o "-c listen_addresses=127.0.0.1 -p $port -k $work/socket" start >/dev/null
as_server "$bin/psql" -q -h "$work/socket" -p "$port" -U postgres -v ON_ERROR_STOP=1 <<SQL
CREATE ROLE reader LOGIN PASSWORD 'sesame';
-- bytea comes as hexadecimal whatever a server or role says.
ALTER ROLE reader SET bytea_output = 'escape';
CREATE DATABASE shop;
\c shop
CREATE TABLE sales(city text, quarter text, units int, price numeric);
INSERT INTO sales VALUES ('Zürich', 'Q1', 3, 1.5), ('東京', 'Q1', 5, NULL), ('Basel', 'Q2', 7, 2.25);
GRANT SELECT ON sales TO reader;
SQL

export XDG_CONFIG_HOME=$work/config
pv() { "$plotvane" --install "$source_dir/install" "$@"; }
connection="host=127.0.0.1 port=$port dbname=shop"
failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [[ "$3" != *"$2"* ]]; then
    echo "FAILED: $1: expected \"$2\" in:"; printf '%s\n' "$3"; failures=$((failures + 1))
  fi
}

# The password goes to the secret store, never to the page.
reference=$(printf 'sesame\n' | pv db password "$connection" --user reader | sed -n 's/.*DBHTMLUPASSWORD=//p')
check "secret reference" "secret:" "$reference"
check "db test" "connected" "$(pv db test "$connection" --user reader 2>&1)"
check "no password" "no password supplied" "$(pv db test "$connection" --user nobody 2>&1 || true)"
printf 'wrong\n' | pv db password "$connection" --user reader2 >/dev/null
check "wrong password" "password authentication failed" "$(pv db test "$connection" --user reader2 2>&1 || true)"
check "password in the connection" "carries a password" "$(pv db test "postgresql://reader:sesame@127.0.0.1:$port/shop" 2>&1 || true)"

page=$work/page.html
chart() {  # chart QUERY [MORE KEY=VALUE...]
  local query=$1; shift
  rm -f "$page"
  pv page insert "$page" --class chart --id Sales DBHTMLCONNECTION="$connection" DBHTMLUSERNAME=reader \
    DBHTMLUPASSWORD="$reference" FPDBQUERY="$query" "$@" 2>&1
}
chart "SELECT city, units, price FROM sales ORDER BY units" DBHTMLROWLABELCTR=1 >/dev/null
contents=$(pv page get "$page" --id Sales Contents --raw)
check "the query's data" "<rows>city<row>Z" "$contents"
check "characters beyond the code page" "<row>&#26481;&#20140;</>" "$contents"
check "NULL" "<value>5</><value/>" "$contents"
[ "$(grep -c sesame "$page" || true)" = 0 ] || { echo "FAILED: the password is in the page"; failures=$((failures + 1)); }

before=$(cat "$page")
check "a write is refused" "read-only transaction" "$(chart "DELETE FROM sales" || true)"
check "the table is as it was" "3" "$(as_server "$bin/psql" -tA -h "$work/socket" -p "$port" -U postgres -d shop -c 'SELECT count(*) FROM sales')"
pv config set Database StatementSeconds 1
check "the time limit" "statement timeout" "$(chart "SELECT pg_sleep(5)" || true)"
check "a failed query names the page and the chart" "$page: Control \"Sales\"" "$(chart "SELECT nosuch FROM sales" || true)"
pv config set Connections Shop "$connection"
rm -f "$page"
pv page insert "$page" --class chart --id Named FPDBCONNECTION=Shop DBHTMLUSERNAME=reader DBHTMLUPASSWORD="$reference" \
  FPDBQUERY="SELECT quarter, sum(units) AS units FROM sales GROUP BY quarter ORDER BY quarter" DBHTMLROWLABELCTR=1 >/dev/null
check "a named connection" "<row>Q1</><row>Q2</></><cols><col>units</></><data><value>8</><value>7</>" \
  "$(pv page get "$page" --id Named Contents --raw)"

# A password stored for a connection's name serves that connection, in db test as in pages.
check "db password by name" "holds this password already" "$(printf 'sesame\n' | pv db password Shop --user reader)"
check "db test by name" "connected" "$(pv db test Shop --user reader 2>&1)"
check "db test by text" "connected" "$(pv db test "$connection" --user reader 2>&1)"
# The stored password never goes to another server, whatever the page names.
check "another host" "was stored for another database or user" \
  "$(pv page set "$page" --id Named FPDBCONNECTION= DBHTMLCONNECTION="host=127.0.0.2 port=$port dbname=shop" 2>&1 || true)"

# Values as they are: bytea in hexadecimal, never cut.
check "bytea" "<value>\\x410042</>" "$(chart "SELECT decode('410042', 'hex') AS b" >/dev/null; pv page get "$page" --id Sales Contents --raw)"

# A result past MaxBytes stops the query as it streams: one line naming the setting, and a result of
# 10,000 rows of 1,000 columns is refused well below what it would take whole.
pv config set Database StatementSeconds 60
pv config set Database MaxBytes 1000
said=$(chart "SELECT repeat('x', 400) AS a, repeat('y', 400) AS b, repeat('z', 400) AS c" || true)
check "MaxBytes" "The query's result is larger than 1000 bytes, the most a chart reads (MaxBytes in the settings' section [Database])" "$said"
[ "$(grep -c . <<<"$said")" = 1 ] || { echo "FAILED: MaxBytes: more than one line:"; printf '%s\n' "$said"; failures=$((failures + 1)); }
pv config set Database MaxBytes 33554432
columns=$(for c in $(seq 1000); do printf 'i AS c%d, ' "$c"; done)
rm -f "$page"
said=$(/usr/bin/time -q -f 'peak %M KB' "$plotvane" --install "$source_dir/install" page insert "$page" --class chart --id Big \
  DBHTMLCONNECTION="$connection" DBHTMLUSERNAME=reader DBHTMLUPASSWORD="$reference" \
  FPDBQUERY="SELECT ${columns%, } FROM generate_series(1, 10000) AS i" 2>&1 || true)
check "10,000 x 1,000" "MaxBytes in the settings' section [Database]" "$said"
peak=$(sed -n 's/^peak \([0-9]*\) KB$/\1/p' <<<"$said")
echo "10,000 x 1,000 refused: peak ${peak} KB"
limit=${PV_PEAK_LIMIT_KB:-200000}  # 0: no bound (a sanitizer build)
[ "$limit" = 0 ] || [ "${peak:-999999}" -lt "$limit" ] || { echo "FAILED: the refusal took ${peak} KB, $limit at most"; failures=$((failures + 1)); }

[ "$failures" = 0 ] && echo "PostgreSQL: all checks passed"
exit "$failures"
