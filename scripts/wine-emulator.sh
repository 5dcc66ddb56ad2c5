#!/bin/sh
# Runs a Windows program under Wine for ctest. Its output goes through a file:
# Wine's own background programs, started by the first program of a run,
# inherit that program's output and would keep ctest's pipe open (and ctest
# waiting) until the run ends.
out=$(mktemp)
/usr/lib/wine/wine64 "$@" >"$out" 2>&1 </dev/null
status=$?
cat "$out"
rm -f "$out"
exit $status
