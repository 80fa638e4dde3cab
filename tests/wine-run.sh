#!/bin/sh
# Runs a Windows program under Wine: wine-run.sh PREFIX PROGRAM [ARGS...].
# PREFIX is a throwaway Wine prefix (the build tree's), never ~/.wine; it
# is made on first use. ctest runs every Windows test program, and lists
# its tests, through here.
set -e
. "$(dirname "$0")/wine_paths.sh"
prefix=$1
shift
mkdir -p "$prefix/home"
prefix=$(cd "$prefix" && pwd)  # Wine takes only an absolute prefix
# Wine's own errors stay on: a program that ends before it prints anything
# then says why in the test's output. Its notes on what it lacks do not.
export WINEPREFIX="$prefix" WINEARCH=win64 WINEDEBUG=fixme-all
# Wine links the user's folders and menus into the home folder: keep them
# in the prefix too.
export HOME="$prefix/home" XDG_CONFIG_HOME="$prefix/home/.config" \
  XDG_DATA_HOME="$prefix/home/.local/share" XDG_CACHE_HOME="$prefix/home/.cache"
# No Mono or Gecko installer prompts while a fresh prefix is made, and no
# desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
# ctest lists the tests of each program one after another before the
# run's own server starts (the wine_server fixture); a server Wine starts on
# demand ends seconds after each listing, and a listing that starts as it
# ends loses its connection. One that outlives the listings serves them
# all; the fixture replaces it. The first program a server runs starts
# its services, which keep that program's output open as long as the
# server lives: a program of no one's output goes first, or ctest would
# wait out the server at every listing.
case " $* " in
  *" --gtest_list_tests "*)
    # Status 2: a server of the prefix already runs.
    if [ -n "$wine_server_program" ] && [ -n "$wine_loader" ] &&
      "$wine_server_program" -p30 </dev/null >/dev/null 2>&1; then
      "$wine_loader" cmd /c exit 0 </dev/null >/dev/null 2>&1 || true
    fi
    ;;
esac
[ -n "$wine_loader" ] && exec "$wine_loader" "$@"
echo "wine-run.sh: no Wine loader found (install wine64)" >&2
exit 127
