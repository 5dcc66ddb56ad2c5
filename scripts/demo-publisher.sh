#!/usr/bin/env bash
# The demo publisher key for a demo run directory: a key pair made once on
# this machine (the secret key stays in the build directory and never enters
# the repository), whose public key the run directory's deployment.ini
# accepts, keeping keys already there.
# Usage: scripts/demo-publisher.sh BUILD_DIR RUN_DIR
# Prints the secret key file to sign with.
set -euo pipefail
build=$(cd "$1" && pwd)
rundir=$(cd "$2" && pwd)

sign="$build/tools/sign/tamberlo-sign"
[ -x "$sign" ] || { echo "demo-publisher: $sign is missing; build it first" >&2; exit 1; }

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

ini="$rundir/deployment.ini"
current=$(sed -n 's/^Publisher=//p' "$ini" | tail -n 1)
case ",$current," in
  *",$publisher,"*) ;;
  ",,") sed -i "s|^Publisher=.*|Publisher=$publisher|" "$ini" ;;
  *) sed -i "s|^Publisher=.*|Publisher=$current,$publisher|" "$ini" ;;
esac
grep -q '^Publisher=' "$ini" || echo "Publisher=$publisher" >> "$ini"
echo "$key"
