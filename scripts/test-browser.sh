#!/usr/bin/env bash
# Runs the chart run-time's tests in Node and the end-to-end test of pages in headless Chromium,
# installing Chromium, Node.js and the test's npm packages when they are missing.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--help" ] || [ "${1:-}" = "-h" ]; then
  cat <<'USAGE'
Usage: bash scripts/test-browser.sh

Runs the chart run-time's unit tests (tests/install/runtime/) and the end-to-end tests
(tests/e2e/) in headless Chromium against the plotvane command and the site wizard PVW3D in
$PV_BUILD_DIR (default build/; build everything first with PV_BUILD_TARGET=all bash scripts/setup.sh,
which the format agreement test needs for its probe). Installs chromium,
nodejs and npm from Debian when missing and the tests' npm packages from
tests/e2e/package-lock.json. The end-to-end tests save screenshots to $PV_BUILD_DIR/e2e/:
charts.png (a page made with the plotvane command) and sample-site.png (the index page of the
sample site the wizard creates).
USAGE
  exit 0
fi
if [ $# -gt 0 ]; then
  echo "test-browser.sh: unexpected argument \"$1\" (see --help)" >&2
  exit 2
fi

packages=(chromium fonts-liberation)
# A Node.js from elsewhere may bundle its own npm, which Debian's npm package would conflict with.
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
bash scripts/require-packages.sh "${packages[@]}"

if [ tests/e2e/package-lock.json -nt tests/e2e/node_modules/.package-lock.json ]; then
  npm ci --prefix tests/e2e --no-audit --no-fund
fi

# The files node's test runner would pick from a folder, listed here so that every Node.js
# version runs the same ones and an empty folder is not an error.
test_files() {
  [ -d "$1" ] || return 0
  find "$1" -path '*/node_modules' -prune -o -type f -regextype posix-extended \
    -regex '.*/(test|test-[^/]+|[^/]+[._-]test)\.[cm]?js' -print | sort
}

mapfile -t runtime_tests < <(test_files tests/install/runtime)
if [ ${#runtime_tests[@]} -gt 0 ]; then
  node --test "${runtime_tests[@]}"
fi

mapfile -t e2e_tests < <(test_files tests/e2e)
if [ ${#e2e_tests[@]} -eq 0 ]; then
  echo "test-browser.sh: no end-to-end test found in tests/e2e" >&2
  exit 1
fi
node --test "${e2e_tests[@]}"
