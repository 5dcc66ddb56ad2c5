#!/usr/bin/env bash
# Resident memory of a running launcher's process tree (the launcher and the
# browser engine's processes under it), with its main window shown, hidden
# to the tray by a double click on the tray icon, and shown again.
#   bash bench/tray-memory.sh PID     (DISPLAY: the launcher's display, with
#                                      a notification area, e.g. trayer)
#   TAMBERLO_SETTLE  seconds to wait after each change (default 20)
set -euo pipefail
pid=$1
settle=${TAMBERLO_SETTLE:-20}

tree_rss_kib() {
  local total=0 p
  for p in $(pstree -pT "$pid" | grep -o '([0-9]*)' | tr -d '()'); do
    total=$((total + $(awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
# Proportional set size: shared pages split between the processes that map
# them, so libraries that all the engine's processes map count once.
tree_pss_kib() {
  local total=0 p
  for p in $(pstree -pT "$pid" | grep -o '([0-9]*)' | tr -d '()'); do
    total=$((total + $(awk '/^Pss:/ {print $2}' "/proc/$p/smaps_rollup" 2>/dev/null || echo 0)))
  done
  echo "$total"
}
processes() { pstree -pT "$pid" | grep -o '([0-9]*)' | wc -l; }
main_rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"; }

# The tray icon: the launcher's window inside the notification area.
icon=$(xwininfo -root -tree | awk '/"panel"/ {p=1} p && /Norvask/ && !icon {icon=$1} END {print icon}')
[ -n "$icon" ] || { echo "no tray icon of the launcher found" >&2; exit 1; }
eval "$(xwininfo -id "$icon" | awk '/Absolute upper-left X/ {print "x=" $4} /Absolute upper-left Y/ {print "y=" $4}')"
toggle() { xdotool mousemove $((x + 8)) $((y + 8)) click --repeat 2 --delay 60 1; }

report() { printf '%-12s tree RSS %4d MiB, PSS %4d MiB (%d processes); main process RSS %4d MiB\n' \
  "$1" $(($(tree_rss_kib) / 1024)) $(($(tree_pss_kib) / 1024)) "$(processes)" $(($(main_rss_kib) / 1024)); }

sleep "$settle"
report "visible"
toggle; sleep "$settle"
report "hidden"
toggle; sleep "$settle"
report "shown again"
