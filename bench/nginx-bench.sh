#!/usr/bin/env bash
# Download and verification benchmarks against nginx on loopback.
#
#   bash bench/nginx-bench.sh BUILD_DIR [RUNS]
#
# BUILD_DIR is a build configured with -DTAMBERLO_BUILD_BENCH=ON in which
# bench_download and tamberlo-sign are built. nginx runs as this script's own
# process on 127.0.0.1 with a configuration in the work directory and is
# stopped at the end. Downloads are written to a tmpfs so that the disk does
# not set the pace.
set -euo pipefail

BUILD=$(cd "${1:?usage: nginx-bench.sh BUILD_DIR [RUNS]}" && pwd)
RUNS=${2:-5}
PORT=${TAMBERLO_BENCH_PORT:-18641}
WORK=${TAMBERLO_BENCH_DIR:-/tmp/tamberlo-bench}
OUT=${TAMBERLO_BENCH_OUT:-/dev/shm/tamberlo-bench-out}
LIMIT=${TAMBERLO_BENCH_LIMIT:-5m}
DOWNLOAD=$BUILD/bench/bench_download
SIGN=$BUILD/tools/sign/tamberlo-sign
BASE=http://127.0.0.1:$PORT

mkdir -p "$WORK/www" "$WORK/tmp" "$WORK/logs" "$OUT"
chmod a+rx "$WORK" "$WORK/www"
[ -s "$WORK/www/1g.bin" ] || head -c 1G /dev/urandom > "$WORK/www/1g.bin"
[ -s "$WORK/www/50m.bin" ] || head -c 50M /dev/urandom > "$WORK/www/50m.bin"
chmod a+r "$WORK/www/"*.bin

cat > "$WORK/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $WORK/nginx.pid;
error_log $WORK/logs/error.log;
events { worker_connections 64; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    client_body_temp_path $WORK/tmp/body;
    proxy_temp_path $WORK/tmp/proxy;
    fastcgi_temp_path $WORK/tmp/fastcgi;
    uwsgi_temp_path $WORK/tmp/uwsgi;
    scgi_temp_path $WORK/tmp/scgi;
    server {
        listen 127.0.0.1:$PORT;
        root $WORK/www;
        location /limited/ {
            alias $WORK/www/;
            limit_rate $LIMIT;
        }
    }
}
CONF

nginx -p "$WORK" -c "$WORK/nginx.conf" &
NGINX=$!
cleanup() {
    kill "$NGINX" 2>/dev/null || true
    wait "$NGINX" 2>/dev/null || true
    rm -rf "$OUT" "$WORK/verify"
}
trap cleanup EXIT
for _ in $(seq 50); do
    curl -sf -o /dev/null -r 0-0 "$BASE/50m.bin" && break
    sleep 0.1
done
cat "$WORK/www/"*.bin > /dev/null # into the page cache

now() { date +%s.%N; }
median() { python3 -c 'import sys,statistics; print("%.3f" % statistics.median(float(x) for x in sys.argv[1:]))' "$@"; }
ratio() { python3 -c 'import sys; print("%.3f" % (float(sys.argv[1]) / float(sys.argv[2])))' "$1" "$2"; }

echo "== throughput: 1 GiB, one connection, $RUNS runs each, alternating"
# Wall time and CPU time (user + system) of each downloading process.
TIMES=$WORK/time.txt
timed() { /usr/bin/time -o "$TIMES" -f "%e %U %S %M" "$@"; }
wall() { awk '{print $1}' "$TIMES"; }
cpu() { awk '{print $2 + $3}' "$TIMES"; }
ours=() theirs=() ours_cpu=() theirs_cpu=() rss=()
for i in $(seq "$RUNS"); do
    timed curl -s -o "$OUT/curl.bin" "$BASE/1g.bin"
    theirs+=("$(wall)") theirs_cpu+=("$(cpu)")
    rm -f "$OUT/curl.bin"
    line=$(timed "$DOWNLOAD" "$BASE/1g.bin" "$OUT/ours.bin" 1)
    ours+=("$(wall)") ours_cpu+=("$(cpu)") rss+=("$(awk '{print $4}' "$TIMES")")
    if [ "$i" = 1 ]; then
        cmp "$OUT/ours.bin" "$WORK/www/1g.bin" && echo "run 1: identical to the served file"
    fi
    rm -f "$OUT/ours.bin"
    echo "run $i: curl ${theirs[-1]} s (cpu ${theirs_cpu[-1]} s), ours ${ours[-1]} s (cpu ${ours_cpu[-1]} s) [$line]"
done
mc=$(median "${theirs[@]}"); mo=$(median "${ours[@]}")
echo "median wall: curl $mc s, ours $mo s; ours/curl throughput ratio $(ratio "$mc" "$mo")"
mcc=$(median "${theirs_cpu[@]}"); moc=$(median "${ours_cpu[@]}")
echo "median cpu: curl $mcc s, ours $moc s; curl/ours cpu ratio $(ratio "$mcc" "$moc")"
echo "peak resident memory of bench_download: $(printf '%s\n' "${rss[@]}" | sort -n | tail -1) KiB"

echo "== a 3 GiB (sparse) file: lengths past 2 GiB, memory flat"
truncate -s 3G "$WORK/www/3g.bin"
chmod a+r "$WORK/www/3g.bin"
line=$("$DOWNLOAD" "$BASE/3g.bin" "$OUT/big.bin" 1)
echo "$line; local file $(stat -c %s "$OUT/big.bin") bytes"
cmp "$OUT/big.bin" "$WORK/www/3g.bin" && echo "identical to the served file"
rm -f "$OUT/big.bin"
t0=$(now); curl -s -o "$OUT/big.bin" "$BASE/3g.bin"; t1=$(now)
echo "curl on the same file: $(python3 -c "print('%.3f' % ($t1 - $t0))") s"
rm -f "$OUT/big.bin" "$WORK/www/3g.bin"

echo "== parallel ranges: 50 MiB, nginx limit_rate $LIMIT per connection"
one=() four=()
for i in $(seq 3); do
    t0=$(now); "$DOWNLOAD" "$BASE/limited/50m.bin" "$OUT/r1.bin" 1 > /dev/null; t1=$(now)
    one+=("$(python3 -c "print($t1 - $t0)")")
    t0=$(now); "$DOWNLOAD" "$BASE/limited/50m.bin" "$OUT/r4.bin" 4 > /dev/null; t1=$(now)
    four+=("$(python3 -c "print($t1 - $t0)")")
    cmp "$OUT/r4.bin" "$WORK/www/50m.bin"
    rm -f "$OUT/r1.bin" "$OUT/r4.bin"
    echo "run $i: 1 thread ${one[-1]} s, 4 threads ${four[-1]} s"
done
m1=$(median "${one[@]}"); m4=$(median "${four[@]}")
echo "median 1 thread $m1 s, 4 threads $m4 s; speed-up $(ratio "$m1" "$m4")"

echo "== verification: 200 MiB signed file, $RUNS runs each"
mkdir -p "$WORK/verify"
head -c 200M /dev/urandom > "$WORK/verify/program.exe"
key=$("$SIGN" keygen "$WORK/verify/bench.key" | tail -1)
"$SIGN" sign "$WORK/verify/bench.key" "$WORK/verify/program.exe" > /dev/null
rm -f "$WORK/verify/bench.key"
cat "$WORK/verify/program.exe" > /dev/null
ver=() sha=()
for i in $(seq "$RUNS"); do
    t0=$(now); sha512sum "$WORK/verify/program.exe" > /dev/null; t1=$(now)
    sha+=("$(python3 -c "print($t1 - $t0)")")
    t0=$(now); "$SIGN" verify "$key" "$WORK/verify/program.exe" > /dev/null; t1=$(now)
    ver+=("$(python3 -c "print($t1 - $t0)")")
    echo "run $i: sha512sum ${sha[-1]} s, verify ${ver[-1]} s"
done
ms=$(median "${sha[@]}"); mv=$(median "${ver[@]}")
echo "median sha512sum $ms s, verify $mv s; verify/sha512sum $(ratio "$mv" "$ms")"
/usr/bin/time -f "verify peak resident memory: %M KiB" "$SIGN" verify "$key" "$WORK/verify/program.exe" > /dev/null
