#!/usr/bin/env bash
# Installs what is needed, then builds and runs every test: the normal
# build, the sanitizer build, the Windows build under Wine and bounded
# fuzz runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in debug asan; do
  echo "=== $preset build ==="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
  ctest --preset "$preset" -j2
done

echo "=== windows-debug build (tests under Wine) ==="
cmake --preset windows-debug >/dev/null
cmake --build --preset windows-debug
ctest --preset windows-debug -j2

echo "=== fuzz runs ==="
bash scripts/fuzz.sh "${DUNRA_FUZZ_SECONDS:-60}"
echo "All tests passed."
