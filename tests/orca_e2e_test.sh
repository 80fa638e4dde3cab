#!/usr/bin/env bash
# What a screen reader speaks after a Compress (run inside
# with_accessibility_bus.sh): Orca, under a window manager, logs each
# utterance to its debug log; after the Compress it speaks the report as a
# notification, and no banner frame.
# Orca's log is block-buffered when written to a file: it goes to a
# terminal of script(1) instead, flushed line by line. Orca starts once the
# dialog holds the path: its own handling of every typed key and of the
# dialog's build-up otherwise floods its event queue, which then drops the
# notification now and then. Even so, on a loaded machine Orca sometimes
# queues the notification and never speaks it (2 of 7 runs beside other
# builds), so this is a check run by hand, not a ctest entry:
#   bash tests/with_accessibility_bus.sh bash tests/orca_e2e_test.sh \
#     build/debug/gui_qt/dunra
# Usage: orca_e2e_test.sh DUNRA
set -euo pipefail
dunra=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/e2e_lib.sh"
require_tools orca script openbox xdotool xprop
make_scratch_folder
fail() { echo "orca: $*"; exit 1; }

# A home, XDG folders and Orca settings of the test's own; the session
# bus and the display are the wrapper's.
mkdir -m 0700 "$work/home" "$work/runtime" "$work/config" "$work/data" "$work/orca"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
wait_for 300 wm_running || { cat "$work/openbox.log"; fail "openbox did not start"; }

printf 'ABBBBC' >"$work/data/x.txt"
"$dunra" -style Fusion >"$work/dunra.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1)
[ -n "$window" ] || { cat "$work/dunra.log"; fail "no window titled Dunra"; }
type_into_compress_dialog "$window" "$work/data/x.txt" || fail "no Compress dialog"

log=$work/orca.log
script -qfec "orca --disable braille --user-prefs $work/orca --debug-file /dev/tty" "$log" \
  >/dev/null 2>&1 &
pids+=($!)
wait_for 600 grep -qs "ORCA: Startup complete" "$log" || { tail -n 20 "$log"; fail "Orca did not start"; }
xdotool key Return
wait_for 300 test -s "$work/data/x.dun" || fail "no x.dun"
# An utterance spans lines when its text does.
spoken() { grep -a -A6 "SPEECH OUTPUT: 'notification --- Compress ---" "$log" | grep -q "'x\.dun'"; }
wait_for 300 spoken || { grep -a -A6 'SPEECH OUTPUT' "$log" | tail -n 40; fail "the report was not spoken"; }
# The banner ran all along: not one of its frames was spoken.
! grep -a 'SPEECH OUTPUT' "$log" | grep -qE 'D +U +N|DUNRA|COMPRESSED' ||
  { grep -a 'SPEECH OUTPUT' "$log"; fail "a banner frame was spoken"; }
echo "orca: the report spoken as a notification, no banner frame"
