#!/usr/bin/env bash
# Named accessible nodes a screen reader finds on each page of the main
# window: Norvask against the demo content on loopback, its AT-SPI tree read on
# a private session bus (tests/support/atspi_client.py). The pages are opened
# by clicks on the tabs' places, so that a build without accessible tabs is
# measured the same way.
#   bash bench/accessible-nodes.sh BUILD [DUMP_DIR]
# Prints one line per page: showing nodes, and those of them with a name.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "$1" && pwd)
dumps=${2:-}
run=$(mktemp -d)
cleanup() {
  kill "${launcher:-}" "${bench_server:-}" 2>/dev/null || true
  [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
  rm -rf "$run"
}
trap cleanup EXIT
source bench/benchrundir.sh
bench_demo_run "$build" "$run"
rm -f "$run/temporarypf" # no skin hint
mkdir -p "$run/tool"

read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
(cd "$run" && exec ./Norvask.exe) >/dev/null 2>&1 &
launcher=$!

window=""
for _ in $(seq 100); do
  for id in $(xdotool search --onlyvisible --name '^Tamberlo$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    [ "$WIDTH" = 651 ] && [ "$HEIGHT" = 445 ] && window=$id
  done
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no main window" >&2; exit 1; }
sleep 4 # the lists, the inclusion panel and the browser program settle

pages=(首页 扣扣辅助 恶搞娱乐 外部文件 名站导航)
for i in 0 1 2 3 4; do
  xdotool mousemove --window "$window" $((i * 80 + 50)) 65 click 1
  sleep 1.5
  dump=$(/usr/bin/python3 tests/support/atspi_client.py Tamberlo dump)
  [ -n "$dumps" ] && printf '%s\n' "$dump" >"$dumps/page$((i + 1)).txt"
  showing=$(printf '%s\n' "$dump" | grep -vc '(hidden)' || true)
  named=$(printf '%s\n' "$dump" | grep -v '(hidden)' | grep -vcE "^ *[a-z ]+ ''" || true)
  printf '%s\t%s showing\t%s named\n' "${pages[$i]}" "$showing" "$named"
done
