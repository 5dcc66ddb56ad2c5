#!/bin/sh
# Runs the installed news-picture tool on a virtual X display the way a user
# would: started with the launch token, a picture dragged onto it from another
# program, both captions typed into the input box, saved through the save
# dialog. Leaves the saved picture and screenshots in the output folder.
#
#   tests/newsspoof/demo/skorrin_demo.sh BUILD_DIR OUTPUT_DIR
set -eu

if [ "${SKORRIN_DEMO_INNER:-}" != 1 ]; then
    build=$(cd "${1:?build dir}" && pwd)
    out=${2:?output dir}
    mkdir -p "$out/run/tool"
    out=$(cd "$out" && pwd)
    cp "$build/rundir/tool/b12.exe" "$out/run/tool/b12.exe"
    cp "$build/deployment.ini" "$out/run/deployment.ini"
    convert -seed 7 -size 400x300 plasma:steelblue-orange -blur 0x2 "$out/现场.jpg"
    rm -f "$out/skorrin-news.jpg"
    SKORRIN_DEMO_INNER=1 BUILD="$build" OUT="$out" \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$0"
    identify "$out/skorrin-news.jpg"
    exit 0
fi

token=$(sed -n 's/^LaunchToken=//p' "$OUT/run/deployment.ini")
"$OUT/run/tool/b12.exe" "$token" &
tool=$!
"$BUILD/tests/newsspoof/skorrin_dragsource" "$OUT/现场.jpg" &
source=$!
trap 'kill $source 2>/dev/null || true' EXIT

win=""
for _ in $(seq 50); do
    win=$(xdotool search --onlyvisible --name '^Vellatrix$' 2>/dev/null | head -n1) && [ -n "$win" ] && break
    sleep 0.2
done
[ -n "$win" ] || { echo "no window" >&2; exit 1; }
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^skorrin_dragsource$' >/dev/null 2>&1 && break
    sleep 0.2
done
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
echo "window at $X,$Y size ${WIDTH}x$HEIGHT"
import -window root "$OUT/1-started.png"

# Drag the picture from the source window onto the cover label.
xdotool mousemove 60 30 mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((60 + (X + 164 - 60) * step / 10)) $((30 + (Y + 187 - 30) * step / 10))
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool getwindowname "$win"

# Both captions through the input box (its text is selected, typing replaces it).
type_caption() {
    xdotool mousemove --window "$win" "$1" "$2" click 1
    sleep 1
    xdotool type --delay 150 "$3"
    xdotool key Return
    sleep 0.5
}
type_caption 204 396 "快讯：Skorrin今日正式上线"
type_caption 204 444 "本台记者在新闻现场为您报道"
kill $source 2>/dev/null || true
sleep 0.5
import -window root "$OUT/2-composed.png"

# Save through the save dialog under a name without extension.
xdotool mousemove --window "$win" 180 484 click 1
sleep 1.5
xdotool type --delay 20 "$OUT/skorrin-news"
xdotool key Return
sleep 1.5
import -window root "$OUT/3-saved.png"
import -window "$win" "$OUT/skorrin.png"

xdotool mousemove --window "$win" 404 484 click 1
wait $tool
echo "exit code $?"
