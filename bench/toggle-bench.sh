#!/usr/bin/env bash
# Twenty quick hide-and-show toggles of the launcher's main window by double
# clicks on its tray icon (about one second for all of them): the peak number
# of processes and the peak resident memory of the launcher's process tree
# while they run and until the browser has settled, sampled every 20 ms; and
# how long the launcher takes to end on SIGTERM afterwards.
#   xvfb-run -a -s "-screen 0 1280x1024x24" bash bench/toggle-bench.sh BUILD
#   TAMBERLO_SETTLE  seconds to wait after the start and after the toggles (8)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "$1")
settle=${TAMBERLO_SETTLE:-8}
source bench/benchrundir.sh

run=$(mktemp -d)
bench_run_dir "$build" "$run"
bench_demo_server "$build" "$run"
printf '[deployment]\nUpdateServer=%s\nWebRadioPage=%s/radio/\n' "$bench_base" "$bench_base" \
  >"$run/deployment.ini"
printf '[版本]\r\n服务器最新版本=v4.0.5\r\n' | iconv -f UTF-8 -t GBK >"$run/gjxgx.ini"
trayer --edge top --align right --widthtype request --height 32 --SetDockType false &
tray=$!
trap 'kill $bench_server $tray 2>/dev/null || true; rm -rf "$run"' EXIT
sleep 1
(cd "$run" && QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu" ./Norvask.exe 2>/dev/null) &
sleep 0.5
pid=$(pgrep -n -f "$run/Norvask.exe" || pgrep -n Norvask.exe)
sleep "$settle"

icon=$(xwininfo -root -tree | awk '/"panel"/ {p=1} p && /Norvask/ && !icon {icon=$1} END {print icon}')
[ -n "$icon" ] || { echo "no tray icon of the launcher found" >&2; exit 1; }
eval "$(xwininfo -id "$icon" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
xdotool mousemove $((x + 8)) $((y + 8))

# Samples the tree every 20 ms until told to stop; prints the peaks.
python3 - "$pid" "$run/stop" >"$run/peaks" <<'EOF' &
import os, sys, time
root, stop = int(sys.argv[1]), sys.argv[2]
def tree(pid):
    out = [pid]
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                for c in f.read().split():
                    out += tree(int(c))
    except OSError:
        pass
    return out
def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0
most_procs = most_rss = most_browsers = 0
while not os.path.exists(stop):
    pids = tree(root)
    browsers = 0
    # The launcher's own children only: a process the browser forks runs
    # its program too until it has started its own.
    for p in tree(root)[1:]:
        try:
            with open(f"/proc/{p}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
            if parent == root and os.readlink(f"/proc/{p}/exe").endswith("/radiobrowser"):
                browsers += 1
        except (OSError, IndexError, ValueError):
            pass
    most_procs = max(most_procs, len(pids))
    most_browsers = max(most_browsers, browsers)
    most_rss = max(most_rss, sum(rss_kib(p) for p in pids))
    time.sleep(0.02)
print(most_procs, most_browsers, most_rss // 1024)
EOF
sampler=$!
sleep 0.5
toggles=()
for _ in $(seq 20); do toggles+=(click --repeat 2 --delay 15 1 sleep 0.02); done
start=$(date +%s%N)
xdotool "${toggles[@]}"
took=$((($(date +%s%N) - start) / 1000000))
sleep "$settle"
touch "$run/stop"
wait "$sampler"
read -r procs browsers rss <"$run/peaks"

start=$(date +%s%N)
kill -TERM "$pid"
while kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
ended=$((($(date +%s%N) - start) / 1000000))
left=$(pgrep -f "$run/radiobrowser" | wc -l || true)
printf '20 toggles in %d ms: peak %d processes (%d browser programs), peak tree RSS %d MiB; ended on SIGTERM in %d ms, %d browser programs left\n' \
  "$took" "$procs" "$browsers" "$rss" "$ended" "$left"
