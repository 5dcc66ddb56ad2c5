#!/usr/bin/env bash
# Prepares the external tools the demo server offers as /tools/cNN.exe: one
# per line of the demo's external-files list, each a copy of the small demo
# tool, signed with the demo publisher key (tools/sign), except one that is
# left unsigned so that the launcher's refusal can be seen.
# Usage: scripts/demo-tools.sh BUILD_DIR RUN_DIR LIST_FILE
#   TAMBERLO_DEMO_UNSIGNED_TOOL  the tool left unsigned (default: c03)
# Prints the content root to serve (it holds tools/cNN.exe).
set -euo pipefail
build=$(cd "$1" && pwd)
rundir=$(cd "$2" && pwd)
list=$3
unsigned=${TAMBERLO_DEMO_UNSIGNED_TOOL:-c03}

sign="$build/tools/sign/tamberlo-sign"
demotool="$build/tools/demotool/demotool"
for f in "$sign" "$demotool"; do
  [ -x "$f" ] || { echo "demo-tools: $f is missing; build it first" >&2; exit 1; }
done
key=$(bash "$(dirname "$0")/demo-publisher.sh" "$build" "$rundir")

# One tool per line; the line number is the tool's number.
count=$(grep -c '' "$list" || true)
[ "$count" -gt 0 ] || count=8

root="$build/demo-tools-root"
rm -rf "$root/tools"
mkdir -p "$root/tools"
for n in $(seq 1 "$count"); do
  name=$(printf 'c%02d' "$n")
  out="$root/tools/$name.exe"
  cp "$demotool" "$out.part"
  if [ "$name" != "$unsigned" ]; then
    "$sign" sign "$key" "$out.part" >/dev/null
  fi
  mv "$out.part" "$out"
done
echo "$root"
