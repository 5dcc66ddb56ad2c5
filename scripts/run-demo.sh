#!/usr/bin/env bash
# Sets up, builds and installs a demo run directory, starts the demo update
# server on 127.0.0.1 and the launcher on this display (or under Xvfb with a
# screenshot when there is no display). The server stops when the launcher
# ends.
#   TAMBERLO_BUILD      build directory (default: build)
#   TAMBERLO_DEMO_DIR   run directory (default: out/demo)
#   TAMBERLO_DEMO_PORT  demo server port (default: 8640)
#   TAMBERLO_DEMO_NEWER=0  start without a newer version on the server (by default
#                          the server announces v4.1.0 with a signed demo build)
#   TAMBERLO_DEMO_TOOL_RATE  bytes per second for the external tools (/tools/,
#                          default 102400), slow enough to watch the download
#
# It builds only what the demo runs (the build target `demo`: the three
# programs, the browser program, the pictures, the demo server and tool, the
# signing tool); scripts/test.sh builds the rest in the same build directory.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
started=$SECONDS
# One line as each stage begins, with the time taken so far.
stage() {
  local t=$((SECONDS - started))
  printf 'run-demo: [%d/5] %s (%d:%02d so far)\n' "$1" "$2" $((t / 60)) $((t % 60))
}

stage 1 "system packages"
bash scripts/setup.sh
build=${TAMBERLO_BUILD:-build}
stage 2 "configuring $build"
# Configured as scripts/test.sh does, so that either builds on the other's work.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd)} CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
stage 3 "building the programs, the pictures and the demo server (target demo)"
cmake --build "$build" --target demo
build=$(cd "$build" && pwd)
rundir=${TAMBERLO_DEMO_DIR:-$src/out/demo}
port=${TAMBERLO_DEMO_PORT:-8640}
base="http://127.0.0.1:$port"
stage 4 "demo content: run directory, publisher key, signed demo build and tools"
cmake --install "$build" --prefix "$rundir" >/dev/null
rundir=$(cd "$rundir" && pwd)

# Point every server address of deployment.ini at the demo server.
declare -A demo=(
  [UpdateServer]="$base"
  [ForumAddress]="$base/forum/"
  [OfficialSite]="$base/"
  [DownloadPage]="$base/download/"
  [DownloadPageShort]="127.0.0.1:$port/download"
  [AddressLookupPage]="$base/ip/"
  [WebRadioPage]="$base/radio/"
  [SidePanelLink]="$base/forum/"
  [StatusService]="$base"
  [QQShareService]="$base/share/qq"
  [TencentWeiboShareService]="$base/share/tweibo"
  [SinaWeiboShareService]="$base/share/sina"
)
ini="$rundir/deployment.ini"
for key in "${!demo[@]}"; do
  if grep -q "^$key=" "$ini"; then
    sed -i "s#^$key=.*#$key=${demo[$key]}#" "$ini"
  else
    echo "$key=${demo[$key]}" >>"$ini"
  fi
done
echo "Run directory: $rundir (deployment.ini points at $base)"

roots=()
if [ "${TAMBERLO_DEMO_NEWER:-1}" = 1 ]; then
  # A demo publisher key made on this machine, accepted by the run
  # directory, and the demo build signed with it.
  update_root=$(bash scripts/demo-update-content.sh "$build" "$rundir")
  roots+=(--root "$update_root" --root "$src/tools/demoserver/content-update")
fi
# The external tools of the list (/tools/cNN.exe), signed with the demo
# publisher key, one left unsigned.
tools_root=$(bash scripts/demo-tools.sh "$build" "$rundir" "$src/tools/demoserver/content/kestrin/toolwbrj.txt")
roots+=(--root "$src/tools/demoserver/content" --root "$build/assets/demo" --root "$tools_root")
log="$rundir/demoserver.log"
"$build/tools/demoserver/demoserver" --port "$port" "${roots[@]}" \
  --slow /tools/ "${TAMBERLO_DEMO_TOOL_RATE:-102400}" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -sf -o /dev/null "$base/kestrin/kestringx.txt" && break
  kill -0 "$server" 2>/dev/null || { cat "$log"; exit 1; }
  sleep 0.1
done
echo "Demo server: $base (requests logged to $log)"
stage 5 "starting the launcher"

cd "$rundir" # the skin and tab pictures are read from the current directory
if [ -n "${DISPLAY:-}" ]; then
  ./Norvask.exe || true
  # "在线更新下载" ends the launcher and starts the updater, which still
  # needs the server for its download: keep serving until it has ended.
  for _ in $(seq 600); do
    pgrep -f -- "$rundir/Update.exe" >/dev/null || break
    sleep 0.5
  done
else
  shot="$src/out/demo-screenshot.png"
  mkdir -p "$(dirname "$shot")"
  xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    ./Norvask.exe & launcher=$!
    for _ in $(seq 100); do
      xdotool search --onlyvisible --name "^Tamberlo$" >/dev/null 2>&1 && break
      sleep 0.2
    done
    sleep 4 # the reveal effect and the radio page
    import -window root -crop 1000x560+0+0 "$1"
    kill "$launcher"; wait "$launcher" 2>/dev/null || true' _ "$shot"
  echo "No display: ran under Xvfb; screenshot saved to $shot"
fi
