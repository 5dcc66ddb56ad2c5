#!/usr/bin/env bash
# Idle benchmark: Norvask with its 5000 ms status poll against the demo server
# on loopback, side by side with a bare Qt window, both left alone for a while.
# Prints each process's CPU time over the window as a share of one core, its
# resident memory, and how many status requests the server saw.
#   TAMBERLO_BUILD (default build-bench), SECONDS_IDLE (default 60)
set -euo pipefail
measure() {
  cd "$run"
  QTWEBENGINE_DISABLE_SANDBOX=1 ./Norvask.exe >"$run/norvask.log" 2>&1 &
  local norvask=$!
  "$build/bench/bench_startup_barewindow" >/dev/null 2>&1 &
  local bare=$!
  sleep 15 # start-up, reveal effect, first status results, the radio page
  local hz
  hz=$(getconf CLK_TCK)
  ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  # The launcher's own process and, beside it, its browser engine's processes.
  descendants() {
    local c
    for c in $(pgrep -P "$1" || true); do
      echo "$c"
      descendants "$c"
    done
  }
  tree_ticks() {
    local total=0 p
    for p in $1 $(descendants "$1"); do
      total=$((total + $(ticks "$p" 2>/dev/null || echo 0)))
    done
    echo "$total"
  }
  local n0 b0 t0 r0 n1 b1 t1 r1
  r0=$(grep -c 'GET /pa' "$run/server.log" || true)
  n0=$(ticks $norvask) b0=$(ticks $bare) t0=$(tree_ticks $norvask)
  sleep "$idle"
  n1=$(ticks $norvask) b1=$(ticks $bare) t1=$(tree_ticks $norvask)
  r1=$(grep -c 'GET /pa' "$run/server.log" || true)
  rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
  share() { awk -v d="$1" -v hz="$hz" -v s="$idle" 'BEGIN {printf "%.3f %%", 100 * d / hz / s}'; }
  echo "idle for ${idle} s (CPU ticks at $hz Hz)"
  echo "Norvask:          CPU $(share $((n1 - n0))) of a core, RSS $(rss $norvask) KiB"
  echo "  with children:  CPU $(share $((t1 - t0))) of a core"
  echo "bare Qt window:   CPU $(share $((b1 - b0))) of a core, RSS $(rss $bare) KiB"
  echo "status requests:  $((r1 - r0)) (two per tick)"
  kill $norvask $bare
  wait $norvask $bare 2>/dev/null || true
}

# Inside xvfb-run: only the measurement, with what the outer run set up.
if [ "${1:-}" = --measure ]; then
  run=$2 build=$3 idle=$4
  measure
  exit 0
fi

script=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
cd "$(dirname "$0")/.."
src=$PWD
build=${TAMBERLO_BUILD:-build-bench}
idle=${SECONDS_IDLE:-60}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target norvask tamberlo_radiobrowser tamberlo_radiobrowser_program demoserver demoserver_content \
  tamberlo_assets bench_startup_barewindow >/dev/null
build=$(cd "$build" && pwd)
run=$(mktemp -d)
trap 'kill ${pids:-} 2>/dev/null || true; rm -rf "$run"' EXIT
source bench/benchrundir.sh
bench_run_dir "$build" "$run"
mkdir -p "$run/tool"
bench_demo_server "$build" "$run"
pids=$bench_server
base=$bench_base
sed -e "s#http://127.0.0.1:8640#$base#g" "$build/deployment.ini" >"$run/deployment.ini"

if [ -n "${DISPLAY:-}" ]; then
  measure
else
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$script" --measure "$run" "$build" "$idle"
fi
