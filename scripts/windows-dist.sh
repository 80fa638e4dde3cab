#!/usr/bin/env bash
# Builds the Windows release (preset `windows`) and writes, into dist/:
#   dunra-windows-x64.msi  the per-user installer;
#   dunra-windows-x64.zip  the same programs to keep in a folder of one's
#                          own: dunra.exe, dun.exe, dun.ico, unregister.cmd
#                          and a short read-me.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/windows
cmake --preset windows >/dev/null
cmake --build --preset windows --target dun dunra dunra_win32_icons dunra_msi

mkdir -p dist
cp "$build/packaging/windows/dunra.msi" dist/dunra-windows-x64.msi

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$build/cli/dun.exe" "$build/gui_win32/dunra.exe" "$build/gui_win32/dun.ico" "$stage/"
# CR LF line ends: Notepad and cmd read them.
sed 's/$/\r/' packaging/windows/unregister.cmd >"$stage/unregister.cmd"
sed 's/$/\r/' > "$stage/README.txt" <<'TEXT'
Dunra for Windows (64-bit)

dunra.exe       the window: click Compress or Extract, drop a file onto it,
                or open a .dun file with it.
dun.exe         the same from a command prompt: "dun file.txt" writes
                file.dun, "dun -d file.dun" restores file.txt; "dun --help"
                lists the rest.
dun.ico         the icon of .dun files.
unregister.cmd  removes the .dun file type again (see below).

Keep the files together in one folder. Nothing is installed, but each start
of dunra.exe registers the .dun file type for you (in the registry under
HKEY_CURRENT_USER\Software\Classes: .dun and DUN_auto_file), pointing at
this folder's dunra.exe and dun.ico. Before you delete or move the folder,
run unregister.cmd to remove that registration; your files stay.

To install Dunra instead (Start menu, "Compress with Dunra" on every file
but .dun files, uninstall from Settings), use dunra-windows-x64.msi; it
needs no administrator.

An older file the window replaces goes to the Recycle Bin under its own
name; Restore puts it back. "dun /?" shows dun's help. What dun writes to a
file or pipe is UTF-8: before "type" of such a file, "chcp 65001" shows
non-English names whole.

A file is at most 16 MB, and most files above 2 MB cannot be compressed by
this format.
TEXT

rm -f dist/dunra-windows-x64.zip
(cd "$stage" && zip -q -X "$OLDPWD/dist/dunra-windows-x64.zip" ./*.exe dun.ico unregister.cmd README.txt)
unzip -l dist/dunra-windows-x64.zip
ls -l dist/dunra-windows-x64.msi
