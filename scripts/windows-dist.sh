#!/usr/bin/env bash
# Builds the Windows release (preset `windows`) and packs
# dist/dunra-windows-x64.zip: dunra.exe, dun.exe, dun.ico and a short
# read-me.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
cmake --preset windows >/dev/null
targets=(dun)
for target in dunra dunra_win32_icons; do
  if ninja -C "$build" -t query "$target" >/dev/null 2>&1; then
    targets+=("$target")
  fi
done
cmake --build --preset windows --target "${targets[@]}"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$build/cli/dun.exe" "$stage/"
if [ -f "$build/gui_win32/dunra.exe" ]; then
  cp "$build/gui_win32/dunra.exe" "$stage/"
else
  echo "windows-dist.sh: no dunra.exe in this build; packing dun.exe alone" >&2
fi

# dun.ico, the registered icon location beside the program: the Windows
# build draws it from the same picture as the Linux build, whose copy
# serves when the window is not part of this build.
ico=$(ls "$build/gui_win32/dun.ico" build/*/gui_qt/dun.ico 2>/dev/null | head -n 1)
if [ -z "$ico" ]; then
  echo "windows-dist.sh: no dun.ico built" >&2
  exit 1
fi
cp "$ico" "$stage/dun.ico"

# CR LF line ends: the read-me is opened in Notepad.
sed 's/$/\r/' > "$stage/README.txt" <<'TEXT'
Dunra for Windows (64-bit)

dunra.exe  the window: click Compress or Extract, drop a file onto it,
           or open a .dun file with it. Each start registers the .dun
           file type for this folder's dunra.exe and dun.ico.
dun.exe    the same from a command prompt: "dun file.txt" writes file.dun,
           "dun -d file.dun" restores file.txt; "dun --help" lists the rest.
dun.ico    the icon of .dun files.

Keep the three files together in one folder. Nothing is installed and no
setting is kept; a file is at most 16 MB, and most files above 2 MB cannot
be compressed by this format.
TEXT

mkdir -p dist
rm -f dist/dunra-windows-x64.zip
(cd "$stage" && zip -q -X "$OLDPWD/dist/dunra-windows-x64.zip" ./*.exe dun.ico README.txt)
unzip -l dist/dunra-windows-x64.zip
