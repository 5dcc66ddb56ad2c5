#!/usr/bin/env bash
# Start-up benchmark: installs a run directory, serves the demo content on
# loopback and times Norvask against a bare Qt window (ratio of medians).
#   TAMBERLO_BUILD (default build-bench), RUNS (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${TAMBERLO_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target norvask tamberlo_radiobrowser tamberlo_radiobrowser_program demoserver tamberlo_assets bench_startup bench_startup_barewindow
build=$(cd "$build" && pwd)
run=$(mktemp -d)
trap 'kill "${bench_server:-}" 2>/dev/null || true; rm -rf "$run"' EXIT
source bench/benchrundir.sh
bench_run_dir "$build" "$run"
bench_demo_server "$build" "$run"
base=$bench_base
printf '[deployment]\nUpdateServer=%s\nAddressLookupPage=%s/ip/\nWebRadioPage=%s/radio/\n' \
  "$base" "$base" "$base" >"$run/deployment.ini"

cmd=("$build/bench/bench_startup" "$run/Norvask.exe" "$build/bench/bench_startup_barewindow" "${RUNS:-11}")
if [ -n "${DISPLAY:-}" ]; then
  "${cmd[@]}"
else
  xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}"
fi
