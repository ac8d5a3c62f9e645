#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds
# into build/ (PV_BUILD_DIR): the programs, or with PV_BUILD_TARGET=all everything, the tests
# and benchmarks too. Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/require-packages.sh cmake make g++ pkg-config libgtest-dev libgmock-dev libcli11-dev \
  libbenchmark-dev libcairo2-dev libicu-dev zlib1g-dev fonts-dejavu-core libfreexl-dev libzip-dev libpugixml-dev \
  qt6-base-dev libgl-dev lld-16 libsqlite3-dev libpq-dev

build_dir=${PV_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target "${PV_BUILD_TARGET:-programs}"
