#!/usr/bin/env bash
# The real program as a screen reader meets it over AT-SPI (run inside
# with_accessibility_bus.sh): its controls' names, no text event from the
# banner's frames, and a Compress's report shown as a notification.
# Usage: atspi_e2e_test.sh DUNRA
set -euo pipefail
dunra=$1
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/e2e_lib.sh"
require_tools xdotool /usr/bin/python3
make_scratch_folder
fail() { echo "atspi: $*"; exit 1; }
probe() { /usr/bin/python3 "$here/atspi_probe.py" "$@"; }

# A home and XDG folders of the test's own; the session bus and the
# display are the wrapper's.
mkdir -m 0700 "$work/home" "$work/runtime" "$work/config" "$work/data"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
  XDG_DATA_HOME=$work/home/.local/share XDG_CACHE_HOME=$work/home/.cache
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

# Started as itself, not through probe(): the end of the script stops the
# process it knows, and a function's subshell would leave the listener.
/usr/bin/python3 "$here/atspi_probe.py" listen >"$work/events.log" 2>&1 &
pids+=($!)
wait_for 200 grep -qs listening "$work/events.log" || { cat "$work/events.log"; fail "no listener"; }

printf 'ABBBBC' >"$work/data/x.txt"
"$dunra" -style Fusion >"$work/dunra.log" 2>&1 &
pids+=($!)
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1)
[ -n "$window" ] || fail "no window titled Dunra"

wait_for 200 eval 'probe tree >"$work/tree.txt" 2>"$work/tree.err"' ||
  { cat "$work/tree.err" "$work/dunra.log"; fail "the window is not on the accessibility bus"; }
for control in $'push button\tCompress' $'push button\tExtract' $'push button\tExit' \
    $'text\tReport' $'status bar\tStatus' $'image\tQuestion marks' $'image\tDo not click'; do
  grep -qxF "$control" "$work/tree.txt" || { cat "$work/tree.txt"; fail "no ${control/$'\t'/ }"; }
done

compress_through_dialog "$window" "$work/data/x.txt" || fail "Compress failed"
wait_for 300 test -s "$work/data/x.dun" || fail "no x.dun"
# The report, as a notification that shows.
wait_for 300 grep -qE $'^object:state-changed:showing\tDunra\tnotification\t.*x\\.dun.*\t1$' \
  "$work/events.log" || { cat "$work/events.log"; fail "the report was not announced"; }
# The banner animated all along (the compress frames included): not one of
# its frames came as text. Text of the window changes in the report alone.
banner=$(grep -P '^object:text-changed[^\t]*\tDunra\t' "$work/events.log" |
  grep -vcP '^[^\t]*\tDunra\ttext\t.Report.\t' || true)
[ "$banner" -eq 0 ] || { grep '^object:text' "$work/events.log" | head; fail "$banner text events besides the report"; }
echo "atspi: names, a quiet banner and the announced report"
