#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the normal
# build, the sanitizer build, the Debian package, the Windows build under
# Wine and bounded fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in debug asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done

echo "=== the Debian package, as its preset builds it ==="
cmake --workflow --preset package >/dev/null
ctest --preset package

echo "=== windows-debug build (tests under Wine) ==="
cmake --preset windows-debug >/dev/null
cmake --build --preset windows-debug
windows_status=0
ctest --preset windows-debug -j2 || windows_status=$?
# The prefix's server would linger after the last test.
WINEPREFIX="$PWD/build/windows-debug/wine-prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
[ "$windows_status" -eq 0 ]

echo "=== fuzz runs ==="
bash scripts/fuzz.sh "${DUNRA_FUZZ_SECONDS:-60}"
echo "All tests passed."
