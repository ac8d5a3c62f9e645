#!/usr/bin/env bash
# Builds the fuzzers and runs one for SECONDS (default 60): the template fuzzer, or with
# FUZZ_TARGET=documents the chart document fuzzer, with FUZZ_TARGET=workbooks the workbook reader, with
# FUZZ_TARGET=menus the menu document reader, with FUZZ_TARGET=text the text import. Fails when libFuzzer finds a
# crash, leak, timeout or out-of-memory; reproducers land in build-fuzz/artifacts/. Arguments
# after SECONDS go to libFuzzer (e.g. -fork=2 -ignore_crashes=1 to keep going past findings).
# Reproduce one finding with: build-fuzz/TemplateFuzzer build-fuzz/artifacts/crash-...
# FUZZ_TARGET=pages, properties, settings and secrets run the readers of pages, of the property store's
# bytes, of the settings file's text and of the secret store's file; styles the readers of what an
# author types for a chart's look, connections the reading of a chart's database connection.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true

bash fuzz/build.sh
root=$PWD
mkdir -p build-fuzz/corpus build-fuzz/artifacts build-fuzz/run

# Runaway inputs churn through hundreds of megabytes of short-lived strings before a bound stops
# them; behind ASan's default 256 MB quarantine every one of those is fresh memory, which turns a
# 50 ms run into seconds. A 16 MB quarantine cuts that five-fold and still catches use after
# free of recently freed memory.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
touch build-fuzz/run/.started
if [ "${FUZZ_TARGET:-template}" = documents ]; then
  mkdir -p build-fuzz/documents-corpus
  (cd build-fuzz/run && "$root/build-fuzz/ChartDocumentFuzzer" "$root/build-fuzz/documents-corpus" \
    "$root/fuzz/corpus/documents" -max_len=4096 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/documents-" "$@") || status=$?
  exit "$status"
fi
if [ "${FUZZ_TARGET:-template}" = workbooks ]; then
  mkdir -p build-fuzz/workbooks-corpus
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
  (cd build-fuzz/run && "$root/build-fuzz/WorkbookFuzzer" "$root/build-fuzz/workbooks-corpus" \
    "$root/fuzz/corpus/workbooks" -max_len=65536 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/workbooks-" "$@") || status=$?
  exit "$status"
fi
if [ "${FUZZ_TARGET:-template}" = menus ]; then
  mkdir -p build-fuzz/menus-corpus
  (cd build-fuzz/run && "$root/build-fuzz/MenuFuzzer" "$root/build-fuzz/menus-corpus" \
    "$root/fuzz/corpus/menus" -dict="$root/fuzz/menu.dict" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
    -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/menus-" "$@") || status=$?
  exit "$status"
fi
if [ "${FUZZ_TARGET:-template}" = text ]; then
  mkdir -p build-fuzz/text-corpus
  (cd build-fuzz/run && "$root/build-fuzz/TextImportFuzzer" "$root/build-fuzz/text-corpus" \
    "$root/fuzz/corpus/text" -max_len=4096 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$root/build-fuzz/artifacts/text-" "$@") || status=$?
  exit "$status"
fi
for target in pages:PageFuzzer properties:PropertyStoreFuzzer settings:SettingsFuzzer secrets:SecretFileFuzzer \
              styles:StyleInputsFuzzer connections:ConnectionFuzzer; do
  if [ "${FUZZ_TARGET:-template}" = "${target%%:*}" ]; then
    name=${target%%:*}
    mkdir -p "build-fuzz/$name-corpus"
    (cd build-fuzz/run && "$root/build-fuzz/${target#*:}" "$root/build-fuzz/$name-corpus" "$root/fuzz/corpus/$name" \
      -max_len=4096 -timeout=5 -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$root/build-fuzz/artifacts/$name-" "$@") || status=$?
    exit "$status"
  fi
done
# Run from an empty folder so that file names in the fuzzed text resolve to nothing of the
# project's; the fixture sections are found beside the binary. New inputs go to the first corpus
# folder, so the committed seeds stay as they are.
(cd build-fuzz/run &&
  "$root/build-fuzz/TemplateFuzzer" "$root/build-fuzz/corpus" "$root/fuzz/corpus/template" \
    -dict="$root/fuzz/template.dict" -max_len=4096 -timeout=5 -rss_limit_mb=2048 \
    -max_total_time="$seconds" -report_slow_units=1 -print_final_stats=1 \
    -artifact_prefix="$root/build-fuzz/artifacts/" "$@") || status=$?

# Runaway inputs must end within a second, so slow units are findings as much as timeouts are.
# Their times without sanitizers tell how slow they are in a release build.
found=$(find build-fuzz/artifacts -newer build-fuzz/run/.started \( -name 'slow-unit-*' -o -name 'timeout-*' \) | sort)
if [ -n "$found" ]; then
  echo "Inputs that ran longer than a second under the sanitizers, and their times without:"
  for unit in $found; do
    (cd build-fuzz/run && "$root/build-fuzz/TemplateTiming" "$root/$unit" 2>&1 | grep '^Executed') || true
  done
fi
exit "$status"
