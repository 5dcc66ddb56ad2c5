#!/usr/bin/env bash
# Start-up under Wine: the Windows Norvask.exe of the ZIP's run directory
# against the bare window and the text window built for Windows, all three
# under Wine 8 on Xvfb, against the demo server on loopback; timed by the
# host's bench_startup (ratios of medians, the launcher's milestones). Needs
# the Windows SDK (scripts/windows-sdk.sh); builds the ZIP's run directory.
#   TAMBERLO_BENCH_BUILD (host build, default build-bench), RUNS (default 11)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh
if [ ! -f "$sdk/COMPLETE" ]; then
  echo "no complete Windows SDK cache at $sdk (bash scripts/windows-sdk.sh builds it once)" >&2
  exit 1
fi
bash scripts/windows-build.sh >/dev/null
host=${TAMBERLO_BENCH_BUILD:-build-bench}
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMBERLO_BUILD_BENCH=ON >/dev/null
cmake --build "$host" --target bench_startup demoserver tamberlo_assets
TAMBERLO_WINDOWS_CMAKE_ARGS=-DTAMBERLO_BUILD_BENCH=ON configure_windows
cmake --build "$win_build" --target bench_startup_barewindow bench_startup_textwindow
host=$(cd "$host" && pwd)

version=$(sed -n 's/^project(Tamberlo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
run=$(mktemp -d)
trap 'kill "${bench_server:-}" 2>/dev/null || true; /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$run"' EXIT
cp -r "$win_build/zip/Tamberlo-$version-win64/." "$run/"
# Beside Norvask.exe, so that they load the same DLLs from the same folder.
cp "$win_build"/bench/bench_startup_{bare,text}window.exe "$run/"
source bench/benchrundir.sh
bench_demo_server "$host" "$run"
printf '[deployment]\nUpdateServer=%s\nAddressLookupPage=%s/ip/\nWebRadioPage=%s/radio/\n' \
  "$bench_base" "$bench_base" "$bench_base" >"$run/deployment.ini"
# Not the first start: that one opens the welcome page in the browser.
rm -f "$run/temporarypf"

setup_wine
unset WINEPATH # the run directory's own DLLs only, as on a user's machine
# Wine's server stays up between the runs, as Windows' own services do.
/usr/lib/wine/wineserver -p
echo "under Wine ($("$wine" --version)), Xvfb, no session bus"
xvfb-run -a -s "-screen 0 1280x1024x24" env -u DBUS_SESSION_BUS_ADDRESS \
  TAMBERLO_BENCH_WINE="$wine" "$host/bench/bench_startup" "$run/Norvask.exe" \
  "$run/bench_startup_barewindow.exe" "$run/bench_startup_textwindow.exe" "${RUNS:-11}"
