# Shared by the launcher benchmarks (sourced, not run): lays out a run
# directory from a build and serves the demo content on a free loopback port.

# bench_run_dir BUILD RUN: the launcher, its browser program and module, the
# pictures and the deployment's files.
bench_run_dir() {
  local build=$1 run=$2
  mkdir -p "$run/UI"
  cp "$build/rundir/Norvask.exe" "$build/rundir/radiobrowser" "$build/rundir/libradiobrowsermodule.so" "$run/"
  cp -r "$build/assets/run/UI/." "$run/UI/"
  cp deploy/rundir/* "$run/"
}

# bench_demo_server BUILD RUN: starts the demo server (its log in RUN); sets
# bench_server to its process id and bench_base to its address.
bench_demo_server() {
  local build=$1 run=$2
  "$build/tools/demoserver/demoserver" --port 0 --root tools/demoserver/content \
    --root "$build/assets/demo" >"$run/server.log" 2>&1 &
  bench_server=$!
  for _ in $(seq 50); do
    grep -q listening "$run/server.log" 2>/dev/null && break
    sleep 0.1
  done
  bench_base=$(head -1 "$run/server.log" | sed 's/^listening on //')
}

# bench_demo_run BUILD RUN: both of the above, and the deployment's addresses
# pointed at the demo server.
bench_demo_run() {
  bench_run_dir "$1" "$2"
  bench_demo_server "$1" "$2"
  printf '[deployment]\nUpdateServer=%s\nAddressLookupPage=%s/ip/\nWebRadioPage=%s/radio/\n' \
    "$bench_base" "$bench_base" "$bench_base" >"$2/deployment.ini"
}
