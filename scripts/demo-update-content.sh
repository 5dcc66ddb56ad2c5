#!/usr/bin/env bash
# Prepares the demo's newer version for a demo run directory:
#   - a demo publisher key pair, made once on this machine; the secret key
#     stays in the build directory and never enters the repository,
#   - its public key accepted by the run directory's deployment.ini,
#   - the demo build signed with it, where the newer content announces it
#     ("/download/Norvask-v4.1.0.exe").
# Usage: scripts/demo-update-content.sh BUILD_DIR RUN_DIR
# Prints the content root to serve in front of tools/demoserver/content-update.
set -euo pipefail
build=$(cd "$1" && pwd)
rundir=$(cd "$2" && pwd)

sign="$build/tools/sign/tamberlo-sign"
demobuild="$build/tools/demobuild/demobuild"
for f in "$sign" "$demobuild"; do
  [ -x "$f" ] || { echo "demo-update-content: $f is missing; build it first" >&2; exit 1; }
done

key=$(bash "$(dirname "$0")/demo-publisher.sh" "$build" "$rundir")

root="$build/demo-update-root"
mkdir -p "$root/download"
target="$root/download/Norvask-v4.1.0.exe"
cp "$demobuild" "$target.part"
"$sign" sign "$key" "$target.part" >/dev/null
mv "$target.part" "$target"
echo "$root"
