#!/usr/bin/env bash
# Where a file system has neither unnamed files nor no-replace renames,
# dun names its output by a hard link and removes the temporary name. When
# that removal fails, the run must fail: two names for one file are no
# rename. The fallback is forced with strace: no /proc to name unnamed
# files through, renameat2 refused, every unlink failing.
# Usage: dun_link_fallback_test.sh path/to/dun
set -euo pipefail
dun=$1
command -v strace >/dev/null || { echo "missing: strace (scripts/install-deps.sh)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ABBBBC' >"$work/a.txt"

status=0
strace -qq -o /dev/null \
  -e trace=access,faccessat,faccessat2,renameat2,unlink,unlinkat \
  -e inject=access,faccessat,faccessat2:error=ENOENT \
  -e inject=renameat2:error=EINVAL \
  -e inject=unlink,unlinkat:error=EIO \
  "$dun" "$work/a.txt" 2>"$work/err" || status=$?

[ -n "$(find "$work" -name '.dunra-*')" ] ||
  { echo "the fallback was not taken: no temporary name was made"; exit 1; }
[ "$status" -ne 0 ] || { echo "a second name was left and dun exited 0"; exit 1; }
grep -qF "$work/a.dun" "$work/err" || { echo "the failure names no output:"; cat "$work/err"; exit 1; }
echo "link fallback: a temporary name that cannot be removed fails the run"
