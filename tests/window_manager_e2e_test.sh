#!/usr/bin/env bash
# End to end under a real window manager (openbox on a virtual X server):
# the window's whole frame, title bar included, is centred on the screen;
# the window manager offers minimise and close but no maximise, and a
# double click on the title bar (openbox's maximise) leaves the 246 x 176
# client area as it was; closing through the window manager ends the
# program with status 0.
# Usage: window_manager_e2e_test.sh path/to/dunra
set -euo pipefail
dunra=$(realpath "$1")
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb openbox xdotool xprop xwininfo

make_scratch_folder
use_private_home
unset QT_QPA_PLATFORM
start_xvfb 1024x768x24

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 300 wm_running || { echo "openbox did not start"; cat "$work/openbox.log"; exit 1; }

mkdir "$work/data"
(cd "$work/data" && exec "$dunra") >"$work/dunra.log" 2>&1 &
dunra_pid=$!
pids+=($dunra_pid)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1)
[ -n "$window" ] || { echo "no window titled Dunra"; cat "$work/dunra.log"; exit 1; }

# Sets x, y, width, height (the client area on the screen) and left, right,
# top, bottom (the frame around it).
read_geometry() {
  local info extents
  info=$(xwininfo -id "$window") || return 1
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  IFS=, read -r left right top bottom <<<"$extents"
}
screen_width=$(xwininfo -root | sed -n 's/^ *Width: *//p')
screen_height=$(xwininfo -root | sed -n 's/^ *Height: *//p')
# Twice the distance of the frame's centre from the screen's centre, per axis.
frame_centred() {
  read_geometry || return 1
  local dx=$((2 * (x - left) + left + width + right - screen_width))
  local dy=$((2 * (y - top) + top + height + bottom - screen_height))
  ((dx >= -4 && dx <= 4 && dy >= -4 && dy <= 4))
}
wait_for 100 frame_centred || {
  echo "frame not centred: client ${width}x${height}+$x+$y, frame $left,$right,$top,$bottom," \
    "screen ${screen_width}x${screen_height}"
  exit 1
}
((top > 0)) || { echo "openbox gave the window no title bar"; exit 1; }
[ "$width x $height" = "246 x 176" ] || { echo "client area $width x $height"; exit 1; }

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
for wanted in _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE; do
  grep -q "$wanted" <<<"$actions" || { echo "no $wanted: $actions"; exit 1; }
done
if grep -q -e _NET_WM_ACTION_MAXIMIZE -e _NET_WM_ACTION_RESIZE <<<"$actions"; then
  echo "the window may be maximised or resized: $actions"
  exit 1
fi

# A double click on the title bar maximises a window that allows it. A move
# asked of the window manager afterwards is handled after the clicks: once
# the window has moved, the clicks have had their effect.
xdotool mousemove $((x + width / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
before="$x,$y"
xdotool windowmove "$window" $((x - left + 10)) $((y - top + 10))
moved() { read_geometry && [ "$x,$y" != "$before" ]; }
wait_for 100 moved || { echo "the window manager did not move the window"; exit 1; }
[ "$width x $height" = "246 x 176" ] || { echo "maximised to $width x $height"; exit 1; }
if xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED; then
  echo "the window manager reports the window maximised"
  exit 1
fi

# Alt+F4, openbox's close, asks the window to close; no question follows.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for 100 eval '! kill -0 "$dunra_pid" 2>/dev/null' || { echo "Alt+F4 did not end the program"; exit 1; }
status=0
wait "$dunra_pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/dunra.log"; exit 1; }
echo "window manager e2e: frame centred, no maximise, client 246 x 176, closed with status 0"
