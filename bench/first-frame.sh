#!/usr/bin/env bash
# Saves the launcher's first painted frame (TAMBERLO_FIRST_FRAME) from a run
# directory laid out as for the start-up benchmark, against the demo content
# on loopback, so that a start-up change can be checked to leave the first
# picture as it was: compare two such files pixel for pixel, e.g.
#   compare -metric AE before.png after.png diff.png
# Usage: bench/first-frame.sh BUILD OUT.png
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
out=$(realpath -m "$2")
run=$(mktemp -d)
trap 'kill "${bench_server:-}" 2>/dev/null || true; rm -rf "$run"' EXIT
source bench/benchrundir.sh
bench_demo_run "$build" "$run"
rm -f "$out"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  cd "$1" && TAMBERLO_FIRST_FRAME="$2" ./Norvask.exe & launcher=$!
  for _ in $(seq 300); do [ -s "$2" ] && break; sleep 0.1; done
  sleep 0.5
  kill "$launcher"; wait "$launcher" 2>/dev/null || true' _ "$run" "$out"
[ -s "$out" ] || { echo "no first frame saved" >&2; exit 1; }
echo "$out"
