#!/usr/bin/env bash
# Takes the README's and the AppStream metadata's picture of the window:
# starts the real program under a virtual X server with a file to
# compress, waits for its report and banner, and captures the window alone
# as docs/screenshot.png. Everything runs in a home of its own.
# Usage: scripts/screenshot.sh [path/to/dunra]   (default: build/release/gui_qt/dunra)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dunra=$(readlink -f "${1:-$repo/build/release/gui_qt/dunra}")
[ -x "$dunra" ] || { echo "no program at $dunra: build it first"; exit 1; }
source "$repo/tests/e2e_lib.sh"
require_tools Xvfb xdotool /usr/bin/import
make_scratch_folder /tmp/dunra-screenshot.XXXX
use_private_home
mkdir "$work/Documents"
unset QT_QPA_PLATFORM
start_xvfb 640x480x24

# A text with runs, so the report shows a ratio worth reading.
for i in $(seq 200); do printf 'line %03d ........................................\n' "$i"; done \
  >"$work/Documents/notes.txt"
"$dunra" "$work/Documents/notes.txt" >"$work/dunra.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1)
[ -n "$window" ] || { echo "no window titled Dunra"; cat "$work/dunra.log"; exit 1; }
# The banner spells COMPRESSED! a letter a tick and holds it for seven
# ticks: of a burst of frames keep the one whose banner has the most ink.
best= best_mean=
for frame in $(seq 10 25); do
  /usr/bin/import -window "$window" "png:$work/frame$frame.png"
  mean=$(/usr/bin/convert "$work/frame$frame.png" -crop 160x24+48+142 -colorspace Gray \
    -format '%[fx:mean]' info:)
  if [ -z "$best" ] || awk "BEGIN { exit !($mean < $best_mean) }"; then
    best=$frame best_mean=$mean
  fi
  sleep 0.05
done
mkdir -p "$repo/docs"
/usr/bin/convert "$work/frame$best.png" -strip "png:$repo/docs/screenshot.png"
echo "wrote docs/screenshot.png ($(/usr/bin/identify -format '%wx%h' "$repo/docs/screenshot.png"))"
