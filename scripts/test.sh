#!/usr/bin/env bash
# Builds and runs every test: once in the normal build, once under the address and
# undefined-behaviour sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."

PV_BUILD_TARGET=all bash scripts/setup.sh
# A throwaway PostgreSQL server for the database tests (tests/db/postgresql.sh).
bash scripts/require-packages.sh postgresql
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash scripts/test-browser.sh

PV_BUILD_TARGET=all PV_BUILD_DIR=build-asan bash scripts/setup.sh -DPV_SANITIZE=ON
LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp ctest --test-dir build-asan --output-on-failure -j"$(nproc)"

# A short run of each fuzzer over its seeds and what it finds in the time.
bash fuzz/run.sh 30 -timeout=25
FUZZ_TARGET=documents bash fuzz/run.sh 20
FUZZ_TARGET=workbooks bash fuzz/run.sh 30
FUZZ_TARGET=menus bash fuzz/run.sh 20
FUZZ_TARGET=pages bash fuzz/run.sh 20
FUZZ_TARGET=properties bash fuzz/run.sh 10
FUZZ_TARGET=settings bash fuzz/run.sh 20
FUZZ_TARGET=secrets bash fuzz/run.sh 10
FUZZ_TARGET=styles bash fuzz/run.sh 10
FUZZ_TARGET=connections bash fuzz/run.sh 10
