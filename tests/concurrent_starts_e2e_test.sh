#!/usr/bin/env bash
# End to end: several starts of the real program at once on a fresh data
# folder, as when a file manager opens several files together, under a
# virtual X server with the desktop's real refreshers. Each start must
# register, open its window and dispatch its own file; none may end with
# the registration message. Then a start given a file named like a
# toolkit option must dispatch it like any other.
# Usage: concurrent_starts_e2e_test.sh path/to/dunra
set -euo pipefail
dunra=$(readlink -f "$1")
starts=4
source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
require_tools Xvfb xdotool
make_scratch_folder
use_private_home
unset QT_QPA_PLATFORM
mkdir "$work/files"
fail() {
  echo "concurrent starts e2e: $*"
  for log in "$work"/dunra*.log; do echo "--- $log"; cat "$log"; done
  exit 1
}
start_xvfb 800x600x24

names=()
for ((i = 0; i < starts; i++)); do names+=("file $i.txt"); done
for name in "${names[@]}"; do printf 'ABBBBC' >"$work/files/$name"; done
# All at once, each from the files' folder with its one file name.
for ((i = 0; i < starts; i++)); do
  (cd "$work/files" && exec "$dunra" "${names[i]}") >"$work/dunra$i.log" 2>&1 &
  pids+=($!)
done

for name in "${names[@]}"; do
  wait_for 600 test -s "$work/files/${name%.txt}.dun" || fail "'$name' was not compressed"
done
wait_for 300 eval '[ "$(xdotool search --onlyvisible --name "^Dunra\$" | wc -l)" -eq '$starts' ]' ||
  fail "not all $starts windows opened"
for pid in "${pids[@]:1}"; do
  kill -0 "$pid" 2>/dev/null || fail "a start ended"
done
! grep -l 'の設定に失敗' "$work"/dunra*.log || fail "a start showed the registration message"
grep -qxF '@="DUN_auto_file"' "$XDG_DATA_HOME/dunra/registry.reg" || fail "no .dun class"

# "-reverse" has no extension, so its Compress refuses it: its failure box
# shows that it was dispatched, not swallowed as the toolkit's option.
printf 'ABBBBC' >"$work/files/-reverse"
(cd "$work/files" && exec "$dunra" -reverse) >"$work/dunra-reverse.log" 2>&1 &
pids+=($!)
wait_for 300 eval 'xdotool search --onlyvisible --name "^File Error\$" >/dev/null' ||
  fail "a file named -reverse was not dispatched"
echo "concurrent starts e2e: $starts starts at once all opened and compressed their file"
