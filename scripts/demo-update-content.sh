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

keydir="$build/demo-publisher"
key="$keydir/publisher.key"
pub="$keydir/publisher.pub"
if [ ! -s "$key" ] || [ ! -s "$pub" ]; then
  rm -f "$key" "$pub"
  mkdir -p "$keydir"
  chmod 700 "$keydir"
  # The last line of keygen's output is the base64 public key.
  "$sign" keygen "$key" | tail -n 1 > "$pub"
fi
publisher=$(cat "$pub")

# Accept the demo key in the run directory, keeping keys already there.
ini="$rundir/deployment.ini"
current=$(sed -n 's/^Publisher=//p' "$ini" | tail -n 1)
case ",$current," in
  *",$publisher,"*) ;;
  ",,") sed -i "s|^Publisher=.*|Publisher=$publisher|" "$ini" ;;
  *) sed -i "s|^Publisher=.*|Publisher=$current,$publisher|" "$ini" ;;
esac
grep -q '^Publisher=' "$ini" || echo "Publisher=$publisher" >> "$ini"

root="$build/demo-update-root"
mkdir -p "$root/download"
target="$root/download/Norvask-v4.1.0.exe"
cp "$demobuild" "$target.part"
"$sign" sign "$key" "$target.part" >/dev/null
mv "$target.part" "$target"
echo "$root"
