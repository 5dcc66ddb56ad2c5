#!/usr/bin/env bash
# Runs each libFuzzer target of tests/fuzz for SECONDS (default 60), one
# after the other, and prints its executions and any crash.
#   scripts/fuzz.sh [SECONDS]
# Builds build-fuzz with clang (-DTAMBERLO_FUZZ=ON) when the targets are
# missing. FUZZ_BUILD_DIR, FUZZ_WORK_DIR and FUZZ_TARGETS override the
# defaults; the corpus grows in FUZZ_WORK_DIR/<target>, crash inputs land in
# FUZZ_WORK_DIR/crashes.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
work=${FUZZ_WORK_DIR:-$root/build-fuzz/fuzz-work}
targets=${FUZZ_TARGETS:-"ini_read ini_roundtrip listfile gbk textbetween signature"}

if [[ ! -x $build/tests/fuzz/fuzz_ini_read ]]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAMBERLO_FUZZ=ON >/dev/null
  cmake --build "$build" --target $(for t in $targets; do printf 'fuzz_%s ' "$t"; done)
fi

mkdir -p "$work/crashes"
status=0
printf '%-14s %12s %8s %s\n' target executions crashes seconds
for t in $targets; do
  mkdir -p "$work/$t"
  log="$work/$t.log"
  set +e
  "$build/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -rss_limit_mb=4096 -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$work/crashes/$t-" \
    "$work/$t" "$root/tests/fuzz/corpus/$t" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$' || echo '?')
  crashes=$(ls "$work/crashes" | grep -c "^$t-" || true)
  printf '%-14s %12s %8s %s\n' "$t" "$runs" "$crashes" "$seconds"
  if [[ $rc -ne 0 ]]; then
    status=1
    grep -E 'ERROR|property failed|SUMMARY|Test unit written' "$log" | head -5 || true
  fi
done
exit $status
