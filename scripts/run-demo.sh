#!/usr/bin/env bash
# Sets up, builds and installs a demo run directory, then starts the launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
build=${TAMBERLO_BUILD:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
rundir=${TAMBERLO_DEMO_DIR:-$PWD/out/demo}
cmake --install "$build" --prefix "$rundir" >/dev/null
echo "Installed run directory: $rundir"
ls -1 "$rundir"
