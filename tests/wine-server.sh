#!/bin/sh
# One wine server for a prefix, kept for a whole test run:
#   wine-server.sh PREFIX start   stops a server left over, starts one that
#                                 stays without clients, and returns once a
#                                 program runs against it
#   wine-server.sh PREFIX stop    stops it and waits until it is gone
# A server that Wine starts on demand ends a few seconds after its last
# client, and a test program that starts meanwhile loses its connection.
set -e
here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_paths.sh"
mkdir -p "$1"
prefix=$(cd "$1" && pwd)
export WINEPREFIX="$prefix"
server=$wine_server_program
if [ -z "$server" ]; then
  echo "wine-server.sh: no wineserver found (install wine64)" >&2
  exit 127
fi

stop() {
  "$server" -k 2>/dev/null || true
  timeout 60 "$server" -w
}

case $2 in
  start)
    stop
    # Nothing of the caller's: ctest waits for the end of the output of
    # what it started, and this server and its services stay.
    "$server" -p </dev/null >/dev/null 2>&1
    # The server answers once a program has run to its end against it.
    tries=0
    until timeout 120 "$here/wine-run.sh" "$prefix" cmd /c exit 0 </dev/null >/dev/null 2>&1; do
      tries=$((tries + 1))
      if [ "$tries" -ge 3 ]; then
        echo "wine-server.sh: no program runs in $prefix" >&2
        exit 1
      fi
    done
    ;;
  stop) stop ;;
  *)
    echo "usage: wine-server.sh PREFIX start|stop" >&2
    exit 2
    ;;
esac
