#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the normal
# build, the sanitizer build, the Debian package, the Windows build under
# Wine and bounded fuzz runs. Each build is a CMake workflow preset.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in debug asan; do
  echo "=== $preset ==="
  cmake --workflow --preset "$preset"
done

echo "=== package (the Debian package as shipped, and its test) ==="
cmake --workflow --preset package >/dev/null
ctest --preset package

echo "=== windows-debug (tests under Wine) ==="
windows_status=0
cmake --workflow --preset windows-debug || windows_status=$?
# The prefix's server would linger after the last test.
WINEPREFIX="$PWD/build/windows-debug/wine-prefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
[ "$windows_status" -eq 0 ]

echo "=== fuzz runs ==="
bash scripts/fuzz.sh "${DUNRA_FUZZ_SECONDS:-60}"
echo "All tests passed."
