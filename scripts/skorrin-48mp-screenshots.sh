#!/usr/bin/env bash
# Screenshots of Skorrin with a 48-megapixel photo in each of its three display
# modes, on Xvfb with openbox: docs/skorrin-48mp-{stretch,centre,topleft}.png.
# The 8000x6000 photo is drawn here with ImageMagick and not kept.
# Usage: scripts/skorrin-48mp-screenshots.sh BUILD_DIR
set -euo pipefail

build=$(realpath "${1:?build directory}")
docs=$(realpath "$(dirname "$0")/../docs")
work=$(mktemp -d)
display=:$((60 + RANDOM % 200))
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A photo: sky and meadow, a sun, its size written across it and a mark in
# its top-left corner (all that "左上" shows of it).
convert -size 8000x3600 gradient:'#3f86d6'-'#d6ecff' \
  \( -size 8000x2400 gradient:'#5cae45'-'#2a5e1e' \) -append \
  -fill '#ffd23f' -draw 'circle 6000,1400 6000,2200' \
  -font Noto-Sans-CJK-SC-Bold -fill white -stroke '#202020' -strokewidth 14 \
  -gravity center -pointsize 1100 -annotate +0+0 '8000×6000' \
  -gravity northwest -strokewidth 2 -pointsize 44 -annotate +16+24 '左上角 8000×6000 照片' \
  -quality 90 "$work/photo.jpg"

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir -p "$work/run/tool"
cp "$build/rundir/tool/b12.exe" "$work/run/tool/"
printf '[deployment]\r\nLaunchToken=shot\r\n' >"$work/run/deployment.ini"
"$work/run/tool/b12.exe" shot >/dev/null 2>&1 &
pids+=($!)

window=""
for _ in $(seq 50); do
  window=$(xdotool search --onlyvisible --name '^Vellatrix$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no Skorrin window" >&2; exit 1; }
sleep 1

# The picture box lies at 23,84 in the window (group 8,8; design area 8,16; box 7,60).
click() { xdotool mousemove --window "$window" "$1" "$2" click "$3"; }
shot() {
  local x y w h l r t b
  x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ {print $4}')
  w=$(xwininfo -id "$window" | awk '/Width:/ {print $2}')
  h=$(xwininfo -id "$window" | awk '/Height:/ {print $2}')
  read -r l r t b < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove 1270 1010
  sleep 0.5
  import -window root -crop "$((w + l + r))x$((h + t + b))+$((x - l))+$((y - t))" \
    +repage -strip "$docs/skorrin-48mp-$1.png"
}

# Pick the photo through the open-file dialog, then close the hint.
click 150 180 1
sleep 1.5
xdotool type --delay 20 "$work/photo.jpg"
xdotool key Return
sleep 2
xdotool key Return
sleep 1
shot stretch

# The mode menu: "居中" is its first item, "左上" its third.
click 150 180 3
sleep 0.5
xdotool key Down Return
sleep 1
shot centre

click 150 180 3
sleep 0.5
xdotool key Down Down Down Return
sleep 1
shot topleft
echo "wrote $docs/skorrin-48mp-{stretch,centre,topleft}.png"
