#!/usr/bin/env bash
# Writes cli/startup-order.txt: the functions of the plotvane command that its short runs execute
# (--version, a run of the template language tour, a run that fails), as callgrind lists them.
# The command's link puts them together at the start of its code, so that a short run maps a few
# stretches of the program instead of pages spread over two megabytes. Run it after changing what
# the command does at start-up; names no longer found are skipped at the link.
# usage: scripts/startup-order.sh [PLOTVANE]   (default build/bin/plotvane)
set -euo pipefail
cd "$(dirname "$0")/.."
PV=${1:-build/bin/plotvane}
bash scripts/require-packages.sh valgrind python3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

profile() {  # profile NAME ARGS...
  valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/$1.out" "$PV" "${@:2}" >/dev/null 2>&1 || true
}
profile version --version
profile tour --install install template run EXAMPLE.DAT TEMPLATE REGION=North
profile failing template run "$work/missing.DAT" TEMPLATE

python3 - "$work" "$(basename "$PV")" > cli/startup-order.txt <<'PY'
import re, sys, pathlib
work, program = sys.argv[1:]
names, seen = [], set()
for run in ("version", "tour", "failing"):
    objects, functions, current = {}, {}, None
    for line in open(pathlib.Path(work) / f"{run}.out", encoding="latin-1"):
        line = line.rstrip("\n")
        m = re.match(r"^(c?ob)=\((\d+)\)(?: (.*))?$", line)
        if m:
            if m.group(3): objects[m.group(2)] = m.group(3)
            if m.group(1) == "ob": current = objects.get(m.group(2), "")
            continue
        m = re.match(r"^(c?fn)=\((\d+)\)(?: (.*))?$", line)
        if m:
            if m.group(3): functions[m.group(2)] = m.group(3)
            name = functions.get(m.group(2), "").split("'")[0]
            if m.group(1) == "fn" and current.endswith("/" + program) and name and name not in seen:
                seen.add(name)
                names.append(name)
print("\n".join(names))
PY
echo "cli/startup-order.txt: $(wc -l < cli/startup-order.txt) functions"
