#!/usr/bin/env bash
# Builds the Windows tests (MinGW-w64) and runs them under Wine through ctest,
# with Xvfb for the display. Needs the SDK cache (scripts/windows-sdk.sh); without
# it, says so in one line and ends successfully. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/windows-env.sh

if [ ! -f "$sdk/COMPLETE" ]; then
  echo "windows tests skipped: no complete Windows SDK cache at $sdk (bash scripts/windows-sdk.sh builds it once)"
  exit 0
fi
# The ZIP's run directory first: the process tests run it under Wine (their
# program is built for this machine, in the host build).
bash scripts/windows-build.sh
cmake --build "$host_build" --target wine_process_test
configure_windows
cmake --build "$win_build"
setup_wine
# Tests that need Linux are listed as not run, with their reasons.
# Cases known to fail under Wine, each with its reason, are left out by name.
mapfile -t known < <(sed -e '/^#/d' -e '/^\s*$/d' -e 's/\s.*//' scripts/windows-known-failures.txt)
if ((${#known[@]})); then
  export GTEST_FILTER="-$(IFS=:; echo "${known[*]}")"
  echo "windows tests: ${#known[@]} cases left out under Wine (scripts/windows-known-failures.txt)"
fi
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "$win_build" --output-on-failure --timeout 600 "$@" || status=$?
/usr/lib/wine/wineserver -k 2>/dev/null || true
exit "$status"
