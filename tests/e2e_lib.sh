# Shared by the end-to-end scripts; sourced, not run.

# Within a deadline in tenths of a second, waits until the command succeeds.
wait_for() {
  local tenths=$1; shift
  for ((i = 0; i < tenths; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Exits unless every tool is on the search path.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing: $tool (scripts/install-deps.sh)"; exit 1; }
  done
}

# Makes $work, a scratch folder removed at exit once every process whose id
# the script added to $pids is stopped. Arguments go to mktemp.
make_scratch_folder() {
  work=$(mktemp -d "$@")
  pids=()
  trap remove_scratch_folder EXIT
}
remove_scratch_folder() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}

# A home and XDG folders of the script's own, inside $work; no session bus
# or desktop of the user's reaches the programs it starts.
use_private_home() {
  mkdir -m 0700 "$work/home" "$work/runtime" "$work/config" "$work/cache"
  export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config \
    XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/home/.local/share
  unset DBUS_SESSION_BUS_ADDRESS XDG_CURRENT_DESKTOP DESKTOP_SESSION WAYLAND_DISPLAY DISPLAY
}

# Points DISPLAY at the test's own display of the run (virtual_displays.sh,
# named by DUNRA_DISPLAY_FILE) or, run by hand, at a virtual X server of
# the given size started here.
start_xvfb() {
  if [ -n "${DUNRA_DISPLAY_FILE:-}" ]; then
    [ -s "$DUNRA_DISPLAY_FILE" ] ||
      { echo "no display in $DUNRA_DISPLAY_FILE (the virtual_displays fixture)"; exit 1; }
    export DISPLAY=:$(head -n1 "$DUNRA_DISPLAY_FILE")
    return
  fi
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  pids+=($!)
  wait_for 100 test -s "$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=:$(head -n1 "$work/display")
}

# A Wine prefix of the script's own, $prefix inside $work, served by one
# wine server from its making to the end, as for the tests run by ctest;
# wine runs a program there. Needs $wine_run, the build's wine-run.sh.
use_private_wine_prefix() {
  prefix=$work/prefix
  wine_server=$(dirname "$wine_run")/wine-server.sh
  trap stop_wine EXIT
}
stop_wine() {
  sh "$wine_server" "$prefix" stop 2>/dev/null || true
  remove_scratch_folder
}
wine() { timeout 120 "$wine_run" "$prefix" "$@"; }
# A Unix path as the program's Windows path on drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Compresses a file through the Qt window's Compress button and its file
# dialog, by mouse and keyboard.
compress_through_dialog() {
  type_into_compress_dialog "$1" "$2" || return 1
  xdotool key Return
}
# Opens the Compress dialog by its button (client pixels 8..81 x 8..33)
# and types the path, without pressing Return. A click before the program
# handles events is clicked again.
type_into_compress_dialog() {
  local window=$1 path=$2 dialog= attempt
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --window "$window" 44 20 click 1 2>/dev/null || true
    dialog=$(timeout 3 xdotool search --sync --onlyvisible --name '^Compress$' 2>/dev/null |
      head -n1) || true
    [ -n "$dialog" ] && break
  done
  [ -n "$dialog" ] || { echo "no Compress dialog"; return 1; }
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 5 "$path"
}
