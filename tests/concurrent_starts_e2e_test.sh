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
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -m 0700 "$work/home" "$work/runtime" "$work/config" "$work/cache" "$work/files"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
  XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/home/.local/share
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

source "$(dirname "${BASH_SOURCE[0]}")/e2e_lib.sh"
fail() {
  echo "concurrent starts e2e: $*"
  for log in "$work"/dunra*.log; do echo "--- $log"; cat "$log"; done
  exit 1
}

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for 100 test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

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
for ((i = 0; i < starts; i++)); do
  kill -0 "${pids[i]}" 2>/dev/null || fail "start $i ended"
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
