#!/usr/bin/env bash
# Takes the README's and the AppStream metadata's picture of the window:
# starts the real program under a virtual X server with a file to
# compress, waits for its report and banner, and captures the window alone
# as docs/screenshot.png. Everything runs in a home of its own.
# With --set it also writes docs/screenshots/: the window at twice the
# scale (QT_SCALE_FACTOR=2); the compress failure's box drawn with only the
# fonts the Debian package brings (needs build/debug's
# failure_box_fonts_test); the Win32 window under Wine after a compress
# (needs build/windows-debug's dunra.exe).
# Usage: scripts/screenshot.sh [--set] [path/to/dunra]
#   (default: build/release/gui_qt/dunra)
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
set_too=
if [ "${1:-}" = --set ]; then set_too=1; shift; fi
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

# The window at a scale, once its banner shows COMPRESSED!, written to $2.
capture() {
  local scale=$1 output=$2
  rm -f "$work/Documents/notes.dun"
  QT_SCALE_FACTOR=$scale "$dunra" "$work/Documents/notes.txt" >"$work/dunra.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1)
  [ -n "$window" ] || { echo "no window titled Dunra"; cat "$work/dunra.log"; exit 1; }
  # The banner spells COMPRESSED! a letter a tick and holds it for seven
  # ticks: of a burst of frames keep the one whose banner has the most ink.
  local best= best_mean= frame mean
  local banner="$((160 * scale))x$((24 * scale))+$((48 * scale))+$((142 * scale))"
  for frame in $(seq 10 25); do
    /usr/bin/import -window "$window" "png:$work/frame$frame.png"
    mean=$(/usr/bin/convert "$work/frame$frame.png" -crop "$banner" -colorspace Gray \
      -format '%[fx:mean]' info:)
    if [ -z "$best" ] || awk "BEGIN { exit !($mean < $best_mean) }"; then
      best=$frame best_mean=$mean
    fi
    sleep 0.05
  done
  mkdir -p "$(dirname "$output")"
  /usr/bin/convert "$work/frame$best.png" -strip "png:$output"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "wrote ${output#"$repo"/} ($(/usr/bin/identify -format '%wx%h' "$output"))"
}
capture 1 "$repo/docs/screenshot.png"
[ -n "$set_too" ] || exit 0

shots=$repo/docs/screenshots
capture 2 "$shots/window-2x.png"
check=$repo/build/debug/gui_qt/failure_box_fonts_test
if [ -x "$check" ]; then
  bash "$repo/gui_qt/failure_box_fonts_test.sh" "$check" "$repo/build/debug/gui_qt/dunra" \
    "$repo/build/debug/CPackConfig.cmake" "$work/box.png" >/dev/null
  /usr/bin/convert "$work/box.png" -strip "png:$shots/failure-box-package-fonts.png"
  echo "wrote docs/screenshots/failure-box-package-fonts.png"
else
  echo "no $check: build the debug preset's failure_box_fonts_test for the failure box"
fi
exe=$repo/build/windows-debug/gui_win32/dunra.exe
if [ -f "$exe" ]; then
  DUNRA_DISPLAY_FILE= bash "$repo/tests/win32_e2e_test.sh" "$repo/tests/wine-run.sh" "$exe" \
    "$work/win32" >/dev/null
  /usr/bin/convert "$work/win32/dunra-96dpi.png" -strip "png:$shots/win32-window.png"
  echo "wrote docs/screenshots/win32-window.png"
else
  echo "no $exe: build the windows-debug preset for the Win32 window"
fi
