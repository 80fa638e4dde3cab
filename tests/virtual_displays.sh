#!/usr/bin/env bash
# The virtual X displays of a test run, one per test that shows windows,
# all started before the first such test and stopped after the last:
#   virtual_displays.sh DIR start NAME=WIDTHxHEIGHTxDEPTH...
#       starts one Xvfb a name, writes its number to DIR/NAME.display and
#       returns once every display answers
#   virtual_displays.sh DIR stop
#       stops them all and waits until they are gone
# A test reads its number from the file that DUNRA_DISPLAY_FILE names
# (tests/e2e_lib.sh's start_xvfb). No display starts or stops while a test
# runs, and none is shared, so no test sees another's windows or focus.
set -euo pipefail
dir=${1:?usage: virtual_displays.sh DIR start NAME=SIZE... | stop}
action=${2:?usage: virtual_displays.sh DIR start NAME=SIZE... | stop}
shift 2

# Stops the displays listed in DIR; a process id is trusted only while it
# is still an Xvfb, as the number may have gone to another process since.
stop_all() {
  local pid_file pid waiting=()
  for pid_file in "$dir"/*.pid; do
    [ -e "$pid_file" ] || continue
    pid=$(cat "$pid_file")
    if [ -n "$pid" ] && tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null | grep -q 'Xvfb '; then
      kill "$pid" 2>/dev/null && waiting+=("$pid")
    fi
    rm -f "$pid_file"
  done
  for pid in "${waiting[@]}"; do
    timeout 30 tail -s 0.1 --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  rm -f "$dir"/*.display
}

answers() { DISPLAY=:$(head -n1 "$1") xdpyinfo >/dev/null 2>&1; }

case $action in
  start)
    command -v Xvfb >/dev/null && command -v xdpyinfo >/dev/null ||
      { echo "missing: Xvfb or xdpyinfo (scripts/install-deps.sh)"; exit 1; }
    mkdir -p "$dir"
    stop_all
    for spec in "$@"; do
      name=${spec%%=*}
      # No reset when the last client leaves: a test's display stays as the
      # test left it. The server is its own session and holds none of
      # ctest's output, which ctest would wait for.
      setsid Xvfb -displayfd 3 -screen 0 "${spec#*=}" -nolisten tcp -noreset \
        3>"$dir/$name.display" </dev/null >/dev/null 2>"$dir/$name.log" &
      echo $! >"$dir/$name.pid"
    done
    for spec in "$@"; do
      name=${spec%%=*}
      for ((tenths = 0; tenths < 600; tenths++)); do
        [ -s "$dir/$name.display" ] && answers "$dir/$name.display" && continue 2
        sleep 0.1
      done
      echo "virtual_displays.sh: the display for $name did not answer"
      cat "$dir/$name.log"
      stop_all
      exit 1
    done
    ;;
  stop) stop_all ;;
  *)
    echo "usage: virtual_displays.sh DIR start NAME=SIZE... | stop" >&2
    exit 2
    ;;
esac
