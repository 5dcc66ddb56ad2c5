#!/usr/bin/env bash
# Start-up benchmark: installs a run directory, serves the demo content on
# loopback and times Norvask against three baselines (ratios of medians): a
# bare Qt window, the same window with a line of Chinese and a line of Latin
# text in the launcher's fonts, and the floor window, which does only what
# the launcher's first picture needs (the server's answers, the skin, both
# font weights); and prints the milestones of each.
# All three run under a session bus of their own (dbus-run-session), as on a
# desktop; BUS=0 runs them without any (no DBUS_SESSION_BUS_ADDRESS).
# BEFORE=PATH/Norvask.exe adds an earlier launcher build, run side by side
# from a copy of the same run directory.
#   TAMBERLO_BUILD (default build-bench), RUNS (default 11), BUS (default 1), BEFORE;
#   TAMBERLO_BENCH_PAUSE_MS (default 300) is the pause before each start.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${TAMBERLO_BUILD:-build-bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLO_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target norvask tamberlo_radiobrowser tamberlo_radiobrowser_program demoserver tamberlo_assets bench_startup bench_startup_barewindow bench_startup_textwindow bench_startup_floorwindow
build=$(cd "$build" && pwd)
run=$(mktemp -d)
trap 'kill "${bench_server:-}" 2>/dev/null || true; rm -rf "$run"' EXIT
source bench/benchrundir.sh
bench_demo_run "$build" "$run"

# The floor window runs from the run directory, as the launcher: it asks the
# same server for the same files.
cp "$build/bench/bench_startup_floorwindow" "$run/"
cmd=("$build/bench/bench_startup" "$run/Norvask.exe" "$build/bench/bench_startup_barewindow"
  "$build/bench/bench_startup_textwindow" "$run/bench_startup_floorwindow")
if [ -n "${BEFORE:-}" ]; then
  mkdir "$run/before"
  for f in "$run"/*; do
    [ "$f" = "$run/before" ] || cp -r "$f" "$run/before/"
  done
  cp "$BEFORE" "$run/before/Norvask.exe"
  cmd+=("$run/before/Norvask.exe")
fi
cmd+=("${RUNS:-11}")
if [ -z "${DISPLAY:-}" ]; then
  cmd=(xvfb-run -a -s "-screen 0 1280x1024x24" "${cmd[@]}")
fi
if [ "${BUS:-1}" = 0 ]; then
  echo "without a session bus"
  env -u DBUS_SESSION_BUS_ADDRESS "${cmd[@]}"
else
  echo "with a session bus of its own (dbus-run-session)"
  dbus-run-session -- "${cmd[@]}"
fi
