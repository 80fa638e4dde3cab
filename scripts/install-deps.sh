#!/usr/bin/env bash
# Installs the Debian packages Dunra needs. Idempotent: returns at once
# when everything is present.
# Usage: install-deps.sh [run|package|all]
#   run: what building and running the two programs needs;
#   package: that, and what building and testing the Debian package needs;
#   all (default): that, and every tool the tests, fuzzing, benchmarks,
#   the package and the Windows build need.
set -euo pipefail

run_packages=(
  # build
  g++ cmake ninja-build pkg-config
  # window
  qt6-base-dev libxkbcommon-dev fonts-dejavu-core fonts-ipafont-gothic
  # the window on a Wayland desktop without X11
  qt6-wayland
  # scripts/run.sh's display check (xdpyinfo); the desktop's databases that
  # the start-up registration refreshes
  x11-utils shared-mime-info desktop-file-utils
)
package_packages=(
  # dpkg-buildflags and dpkg-shlibdeps
  dpkg-dev
  # the package's checks (hardening-check comes with devscripts), the
  # headless compositor its Wayland start runs in, and the desktop's
  # file-type lookups
  lintian devscripts appstream libxml2-utils man-db weston libglib2.0-bin xdg-utils
)
test_packages=(
  # tests, fuzzing, benchmarks
  libgtest-dev libgmock-dev clang libclang-rt-dev libbenchmark-dev
  liblz4-dev libzstd-dev
  # the whole-process benchmark's peers, and profiling its processes
  # (perf stat / record, callgrind)
  lz4 zstd linux-perf valgrind
  # end-to-end tests under a virtual X server
  xvfb xdotool
  # the accessibility tests' session bus and accessibility bus, and the
  # AT-SPI client that reads the window as a screen reader does
  dbus at-spi2-core python3-pyatspi
  # the screen reader whose debug log shows what it speaks, and script(1)
  # that gives its log a terminal
  orca bsdutils
  # the fault-and-crash sweep (tests/fault_sweep.py)
  strace python3
  # a light window manager: the frame, its buttons and the centring
  openbox
  # the source layout check
  clang-format
  # the manual page check
  groff-base
  # the completion test sources bash-completion's helpers
  bash-completion
  # the README's screenshot (scripts/screenshot.sh)
  imagemagick
  # the Windows build: cross compiler, the Wine loader that runs its tests,
  # and GoogleTest's sources to build for it; zlib for the icon tool's
  # 256-pixel PNG images
  g++-mingw-w64-x86-64 wine64 wine googletest zlib1g-dev
  # the Windows distributable and its installer (scripts/windows-dist.sh)
  zip unzip msitools wixl
)

case "${1:-all}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  all) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: install-deps.sh [run|package|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
