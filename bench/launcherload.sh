#!/usr/bin/env bash
# What running launchers cost the update server: bench_launcherload simulates
# N launchers (six start-up requests, then the status poll every 5 s from a
# jittered first tick) against nginx with the deployment's configuration
# (deploy/nginx/tamberlo-update-server.conf), with kept connections and with
# a new connection per request, side by side.
#
#   bash bench/launcherload.sh BUILD_DIR [N ...]      (default N: 100 1000)
#
# BUILD_DIR is configured with -DTAMBERLO_BUILD_BENCH=ON, with the targets
# bench_launcherload and tamberlo_assets built. Where the system allows it
# (root), everything runs in a network namespace of its own: only its
# loopback exists, and its byte counters hold this traffic alone. nginx runs
# as this script's child on 127.0.0.1 and a free port of 18000-18999, one
# worker process, and is stopped after each run. TAMBERLO_LOAD_MEASURE_S
# (default 20, at most 120) sets each measuring window, TAMBERLO_LOAD_RAMP_MS
# the time over which the launchers start (default N ms, at least 5000).
# TAMBERLO_LOAD_TOGETHER=N adds N launchers started at the same moment, with
# and without the jittered first status tick.
set -euo pipefail

if [ -z "${TAMBERLO_LOAD_IN_NETNS:-}" ] && [ "$(id -u)" = 0 ] &&
    unshare --net true 2>/dev/null; then
    export TAMBERLO_LOAD_IN_NETNS=1
    exec unshare --net bash "$0" "$@"
fi
if [ -n "${TAMBERLO_LOAD_IN_NETNS:-}" ]; then
    ip link set lo up
fi

BUILD=$(cd "${1:?usage: launcherload.sh BUILD_DIR [N ...]}" && pwd)
shift
COUNTS=("$@")
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(100 1000)
SOURCE=$(cd "$(dirname "$0")/.." && pwd)
SIM=$BUILD/bench/bench_launcherload
MEASURE=${TAMBERLO_LOAD_MEASURE_S:-20}
RAMP=${TAMBERLO_LOAD_RAMP_MS:-}
PER_PROCESS=3000
WORK=$(mktemp -d /tmp/tamberlo-load.XXXXXX)
[ -x "$SIM" ] || { echo "build bench_launcherload first" >&2; exit 1; }
[ -s "$BUILD/assets/demo/pa/online.gif" ] || { echo "build tamberlo_assets first" >&2; exit 1; }

# The demo content; contact 1 (10001) online, contact 2 answered offline.
mkdir -p "$WORK/logs" "$WORK/tmp"
cp -r "$SOURCE/tools/demoserver/content" "$WORK/content"
cp -r "$BUILD/assets/demo/pa" "$WORK/content/pa"
cp "$WORK/content/pa/online.gif" "$WORK/content/pa/10001.gif"
chmod -R a+rX "$WORK"

PORT=$(python3 - <<'PY'
import socket
for port in range(18000, 19000):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", port))
    except OSError:
        continue
    finally:
        s.close()
    print(port)
    break
PY
)
[ -n "$PORT" ] || { echo "no free port in 18000-18999" >&2; exit 1; }
BASE=http://127.0.0.1:$PORT

# The deployment's server block, moved to this port, content and log.
sed -e "s|listen 8640;|listen 127.0.0.1:$PORT;|" \
    -e "s|root /srv/tamberlo/content;|root $WORK/content;|" \
    -e "s|access_log /var/log/nginx/tamberlo-access.log combined|access_log $WORK/logs/access.log bench|" \
    "$SOURCE/deploy/nginx/tamberlo-update-server.conf" > "$WORK/server.conf"
grep -q "access_log $WORK/logs/access.log bench" "$WORK/server.conf"

most=0
for n in "${COUNTS[@]}" ${TAMBERLO_LOAD_TOGETHER:-}; do [ "$n" -gt "$most" ] && most=$n; done
# Up to two connections per launcher (the status poll's and, for 15 s after
# the start, the update server's), within what this process may open.
files=$(ulimit -Hn)
[ "$files" = unlimited ] && files=1048576
nofile=$((most * 3 + 1024)); [ "$nofile" -gt "$files" ] && nofile=$files
connections=$((nofile - 512))
cat > "$WORK/nginx.conf" <<CONF
worker_processes 1;
worker_rlimit_nofile $nofile;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/logs/error.log;
events { worker_connections $connections; }
http {
    log_format bench '\$msec \$connection \$connection_requests \$request_length \$bytes_sent \$status \$request_uri';
    client_body_temp_path $WORK/tmp/body;
    proxy_temp_path $WORK/tmp/proxy;
    fastcgi_temp_path $WORK/tmp/fastcgi;
    uwsgi_temp_path $WORK/tmp/uwsgi;
    scgi_temp_path $WORK/tmp/scgi;
    include $WORK/server.conf;
}
CONF
nginx -t -q -p "$WORK" -c "$WORK/nginx.conf"

NGINX=
stop_nginx() {
    if [ -n "$NGINX" ]; then
        kill "$NGINX" 2>/dev/null || true
        wait "$NGINX" 2>/dev/null || true
        NGINX=
    fi
}
cleanup() {
    stop_nginx
    rm -rf "$WORK"
}
trap cleanup EXIT

echo "nginx $(nginx -v 2>&1 | sed 's/.*\///') on $BASE, one worker; measuring window ${MEASURE} s," \
     "launchers started over ${RAMP:-max(N, 5000)} ms; $(nproc) cores shared with other work" \
     "${TAMBERLO_LOAD_IN_NETNS:+(own network namespace)}"
RESULTS=$WORK/results.txt
: > "$RESULTS"
# run N REUSE JITTER RAMP_MS: one run, its figures appended to RESULTS.
run() {
        local n=$1 reuse=$2 jitter=$3 ramp=$4
        rm -f "$WORK/logs/access.log"
        nginx -p "$WORK" -c "$WORK/nginx.conf" &
        NGINX=$!
        for _ in $(seq 100); do
            curl -s -o /dev/null "$BASE/kestrin/kestringx.txt" && break
            sleep 0.05
        done
        worker=$(pgrep -P "$NGINX" | head -1)
        rm -f "$WORK/logs/access.log"
        kill -USR1 "$NGINX" # reopen: the log holds this run alone
        sleep 0.2
        # A process holds at most PER_PROCESS launchers (six descriptors
        # each with kept connections, under the descriptor limit); all start
        # together and measure the same window. The first watches nginx.
        procs=$(( (n + PER_PROCESS - 1) / PER_PROCESS ))
        pids=()
        for k in $(seq 0 $((procs - 1))); do
            share=$(( n / procs + (k < n % procs ? 1 : 0) ))
            watch=()
            [ "$k" = 0 ] && watch=(--watch-pid "$worker")
            "$SIM" --base "$BASE" --launchers "$share" --reuse "$reuse" --jitter "$jitter" \
                   --ramp-ms "$ramp" \
                   --measure-s "$MEASURE" "${watch[@]}" > "$WORK/sim.$k.out" &
            pids+=($!)
        done
        for p in "${pids[@]}"; do wait "$p"; done
        stop_nginx # flushes the log
        python3 - "$WORK/logs/access.log" "${TAMBERLO_LOAD_IN_NETNS:-0}" "$WORK"/sim.*.out <<'PY' >> "$RESULTS"
import sys
log, netns = sys.argv[1], sys.argv[2] == "1"
sims = [dict(line.strip().split("=", 1) for line in open(f) if "=" in line) for f in sys.argv[3:]]
kv = dict(sims[0])
for key in ("launchers", "startup_requests_failed", "window_requests_failed", "late_ticks"):
    kv[key] = str(sum(int(s[key]) for s in sims))
rss_growth = sum(int(s["simulator_rss_polling_kib"]) - int(s["simulator_rss_base_kib"]) for s in sims)
t0, t1 = float(kv["window_start"]), float(kv["window_end"])
n = int(kv["launchers"])
win = dict(req=0, new=0, bytes=0, bad=0)
slots = {}  # status requests per 100 ms
start = dict(req=0, conns=set(), bytes=0)
for line in open(log):
    f = line.split()
    if len(f) < 7:
        continue
    t, conn, nth, reqlen, sent, status, uri = float(f[0]), f[1], int(f[2]), int(f[3]), int(f[4]), f[5], f[6]
    if uri.startswith("/pa"):
        if t0 <= t < t1:
            win["req"] += 1
            win["new"] += nth == 1
            win["bytes"] += reqlen + sent
            win["bad"] += status != "200"
            slot = int((t - t0) * 10)
            slots[slot] = slots.get(slot, 0) + 1
    elif uri.startswith("/kestrin/") or uri.startswith("/ip/"):
        start["req"] += 1
        start["conns"].add(conn)
        start["bytes"] += reqlen + sent
dt = t1 - t0
cpu = float(kv["watched_cpu_seconds"])
rss_per = rss_growth * 1024 / n
ngx_per = (int(kv["watched_rss_kib"])) * 1024 / n
fields = [
    ("launchers", n), ("reuse", kv["reuse"]), ("jitter", kv["jitter"]),
    ("peak_per_100ms", max(slots.values()) if slots else 0),
    ("mean_per_100ms", "%.0f" % (win["req"] / dt / 10)),
    ("req_s", "%.0f" % (win["req"] / dt)), ("newconn_s", "%.0f" % (win["new"] / dt)),
    ("http_bytes_per_launcher_min", "%.0f" % (win["bytes"] / dt / n * 60)),
    ("startup_req_per_launcher", "%.2f" % (start["req"] / n)),
    ("startup_conns_per_launcher", "%.2f" % (len(start["conns"]) / n)),
    ("startup_http_bytes_per_launcher", "%.0f" % (start["bytes"] / n)),
    ("nginx_cpu_pct_per_1000", "%.2f" % (cpu / dt * 100 * 1000 / n)),
    ("nginx_rss_kib", kv["watched_rss_kib"]),
    ("sim_bytes_per_launcher", "%.0f" % rss_per), ("sim_processes", len(sims)),
    ("failed", int(kv["window_requests_failed"]) + win["bad"] + int(kv["startup_requests_failed"])),
    ("late_ticks", kv["late_ticks"]),
    ("wire_bytes_per_launcher_min", "%.0f" % (int(kv["loopback_window_bytes"]) / dt / n * 60) if netns else "-"),
]
print(" ".join("%s=%s" % f for f in fields))
PY
        tail -1 "$RESULTS"
        if ! tail -1 "$RESULTS" | grep -q " failed=0 "; then
            echo "nginx's error log:"; tail -5 "$WORK/logs/error.log" || true
        fi
}

for n in "${COUNTS[@]}"; do
    for reuse in on off; do
        run "$n" "$reuse" on "${RAMP:-$(( n > 5000 ? n : 5000 ))}" # at most 1000 starts a second
    done
done
# Launchers started together (TAMBERLO_LOAD_TOGETHER=N): the first status
# tick at a random moment of the first period, and a whole period after the
# start-up as before.
if [ -n "${TAMBERLO_LOAD_TOGETHER:-}" ]; then
    for jitter in on off; do
        run "$TAMBERLO_LOAD_TOGETHER" on "$jitter" 0
    done
fi

echo
python3 - "$RESULTS" <<'PY'
import sys
rows = [dict(f.split("=", 1) for f in line.split()) for line in open(sys.argv[1])]
cols = [("launchers", "N"), ("reuse", "reuse"), ("jitter", "jitter"), ("req_s", "status req/s"),
        ("peak_per_100ms", "peak/100 ms"),
        ("newconn_s", "new conn/s"), ("http_bytes_per_launcher_min", "B/launcher-min"),
        ("startup_conns_per_launcher", "start conns"), ("startup_http_bytes_per_launcher", "start B"),
        ("nginx_cpu_pct_per_1000", "nginx %CPU/1000"), ("nginx_rss_kib", "nginx RSS KiB"),
        ("wire_bytes_per_launcher_min", "wire B/launcher-min"),
        ("sim_bytes_per_launcher", "sim B/launcher"), ("failed", "failed"), ("late_ticks", "late")]
print("| " + " | ".join(c[1] for c in cols) + " |")
print("|" + "---|" * len(cols))
for r in rows:
    print("| " + " | ".join(r[c[0]] for c in cols) + " |")
PY
