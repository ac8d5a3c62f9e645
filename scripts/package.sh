#!/usr/bin/env bash
# Builds the Debian package of the program, its libraries, template files, chart run-time and
# manual page into build/ (CPack; dependencies through dpkg-shlibdeps).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/require-packages.sh dpkg-dev file
bash scripts/setup.sh "$@"
build_dir=${PV_BUILD_DIR:-build}
(cd "$build_dir" && cpack -G DEB)
