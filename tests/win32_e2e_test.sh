#!/usr/bin/env bash
# End to end for dunra.exe under Wine and a virtual X server, in a Wine
# prefix and home of the script's own: a file given as the one argument is
# compressed to the same bytes the Linux build writes, the window's client
# area is 246 x 176, Compress opens the system's dialog whose chosen file is
# compressed, clicking Exit ends the program with status 0, the four
# registry values read back afterwards from the user's classes (none in the
# machine's), and a ".DUN" argument extracts.
# Then with the prefix's DPI at 144 the client area is 369 x 264 and the
# buttons sit at their scaled places.
# Usage: win32_e2e_test.sh WINE_RUN DUNRA_EXE [SCREENSHOT_FOLDER]
#   WINE_RUN is tests/wine-run.sh; with SCREENSHOT_FOLDER the window after
#   a compress is written there as dunra-96dpi.png and dunra-144dpi.png.
set -euo pipefail
wine_run=$(readlink -f "$1")
dunra=$(readlink -f "$2")
screenshots=${3:+$(mkdir -p "$3" && readlink -f "$3")}
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb xdotool xwininfo
make_scratch_folder /tmp/dunra-win32-e2e.XXXX
use_private_home
use_private_wine_prefix
start_xvfb 800x600x24

fail() { echo "FAIL: $*"; exit 1; }

sh "$wine_server" "$prefix" start || fail "no Wine prefix"

# Starts dunra.exe with one argument and waits for its window.
start_dunra() {
  "$wine_run" "$prefix" "$dunra" "$1" >"$work/dunra.log" 2>&1 &
  dunra_pid=$!
  pids+=("$dunra_pid")
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1) ||
    true
  [ -n "$window" ] || { cat "$work/dunra.log"; fail "no window titled Dunra"; }
}

# Clicks the middle of a place (left top width height) of the client area.
click_at() {
  xdotool mousemove --window "$window" $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}

# Clicks Exit (73 x 25 at 168, 8 of the client area, or its place given)
# and expects status 0.
click_exit() {
  [ $# -gt 0 ] || set -- 168 8 73 25
  click_at "$@"
  local status=0
  timeout 30 tail --pid="$dunra_pid" -f /dev/null || fail "Exit did not end the program"
  wait "$dunra_pid" || status=$?
  [ "$status" -eq 0 ] || fail "exit status $status after Exit"
}

mkdir "$work/files"
head -c 300 /dev/zero | tr '\0' 'A' >"$work/files/a.txt"

# 1. Compress at start; the same 16 bytes as the Linux build.
start_dunra "$(windows_path "$work/files/a.txt")"
wait_for 100 test -s "$work/files/a.dun" || fail "no a.dun"
expected="2c 01 00 0d 00 74 78 74 01 ff 01 2c 1f 41 41 41"
actual=$(od -An -tx1 -v "$work/files/a.dun" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')
[ "$actual" = "$expected" ] || fail "a.dun is [$actual], expected [$expected]"

# 2. The client area: Wine's X window for a decorated window is its client
# area; without a window manager nothing is added around it.
client_area() {
  xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
geometry=$(client_area)
[ "$geometry" = "246x176" ] || fail "client area $geometry, expected 246x176"

# The window once the banner shows COMPRESSED!, written as NAME.
screenshot() {
  [ -n "$screenshots" ] || return 0
  sleep 1.2  # a picture only: no test waits on it
  import -window "$window" "$screenshots/$1"
  echo "screenshot: $screenshots/$1"
}
screenshot dunra-96dpi.png

# 3. Compress opens the system's dialog titled Compress; the path typed
# into it is compressed.
printf 'ccc' >"$work/files/c.txt"
xdotool mousemove --window "$window" $((8 + 36)) $((8 + 12)) click 1
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Compress$' | head -n1) ||
  true
[ -n "$dialog" ] || fail "no dialog titled Compress"
dialog_focused() {
  xdotool windowfocus --sync "$dialog" 2>/dev/null &&
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ]
}
wait_for 100 dialog_focused || fail "the Compress dialog never took the focus"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$(windows_path "$work/files/c.txt")"
xdotool key Return
wait_for 100 test -s "$work/files/c.dun" || fail "the dialog's file was not compressed"

# 4. Exit ends the program with status 0.
click_exit

# 5. The four registry values of that one start, in the user's classes;
# none in the machine's.
query() { wine reg query "$1" /ve 2>/dev/null | tr -d '\r'; }
program=$(windows_path "$dunra")
classes='HKCU\Software\Classes'
query "$classes\.dun" | grep -q 'REG_SZ *DUN_auto_file$' || fail ".dun: $(query "$classes\.dun")"
query "$classes\DUN_auto_file" | grep -q 'REG_SZ *Dunra' ||
  fail "DUN_auto_file: $(query "$classes\DUN_auto_file")"
query "$classes\DUN_auto_file\shell\open\command" | grep -qiF "\"$program\" \"%1\"" ||
  fail "open command: $(query "$classes\DUN_auto_file\shell\open\command")"
query "$classes\DUN_auto_file\DefaultIcon" |
  grep -qiF "$(windows_path "$(dirname "$dunra")")\\dun.ico,0" ||
  fail "icon: $(query "$classes\DUN_auto_file\DefaultIcon")"
for key in .dun DUN_auto_file; do
  ! wine reg query "HKLM\\Software\\Classes\\$key" >/dev/null 2>&1 ||
    fail "HKLM\\Software\\Classes\\$key was written"
done

# 6. A ".DUN" argument, in any letter case, extracts.
mv "$work/files/a.dun" "$work/files/b.DUN"
start_dunra "$(windows_path "$work/files/b.DUN")"
wait_for 100 test -s "$work/files/b.txt" || fail "no b.txt"
cmp "$work/files/a.txt" "$work/files/b.txt" || fail "b.txt differs from a.txt"
click_exit

# 7. At 144 DPI the program lays itself out half as large again: client
# area 369 x 264, Exit at 252, 12 (110 x 38); a click on Compress at
# 12, 12 opens its dialog.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1 ||
  fail "cannot set the prefix's DPI"
head -c 500 /dev/zero | tr '\0' 'B' >"$work/files/d.txt"
start_dunra "$(windows_path "$work/files/d.txt")"
wait_for 100 test -s "$work/files/d.dun" || fail "no d.dun at 144 DPI"
geometry=$(client_area)
[ "$geometry" = "369x264" ] || fail "client area $geometry at 144 DPI, expected 369x264"
screenshot dunra-144dpi.png
click_at 12 12 110 38
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^Compress$' | head -n1) ||
  true
[ -n "$dialog" ] || fail "no dialog titled Compress at 144 DPI"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Escape
timeout 30 bash -c 'while xdotool search --onlyvisible --name "^Compress$" >/dev/null; do sleep 0.1; done' ||
  fail "the dialog did not close"
click_exit 252 12 110 38
echo "PASS"
