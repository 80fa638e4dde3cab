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
cmake --workflow --preset package

# The Windows tests' wine server starts and stops with the run (the
# wine_server fixture).
echo "=== windows-debug (tests under Wine) ==="
cmake --workflow --preset windows-debug

echo "=== fuzz runs ==="
bash scripts/fuzz.sh "${DUNRA_FUZZ_SECONDS:-60}"
echo "All tests passed."
