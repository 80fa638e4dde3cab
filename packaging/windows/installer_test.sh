#!/usr/bin/env bash
# The per-user installer under Wine, in a prefix and home of the script's
# own: installing puts the programs, the Start-menu shortcut, the
# installed-apps entry, "Compress with Dunra" and the file type in place;
# the installed dunra.exe compresses a file; uninstalling takes all of it
# back, including the file type the program writes again at each start.
# Last, the zip's unregister.cmd removes the file type a start registers.
# Usage: installer_test.sh WINE_RUN DUNRA_MSI VERSION UNREGISTER_CMD
set -euo pipefail
wine_run=$(readlink -f "$1")
msi=$(readlink -f "$2")
version=$3
unregister=$(readlink -f "$4")
source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e_lib.sh"
require_tools Xvfb xdotool msiinfo
make_scratch_folder /tmp/dunra-msi.XXXX
use_private_home
use_private_wine_prefix
start_xvfb 800x600x24

fail() { echo "FAIL: $*"; exit 1; }
# The default value of a key, or nothing when the key or the value is
# missing.
default_of() {
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p' |
    grep -vxF '(value not set)' || true
}
listed() { wine uninstaller --list 2>/dev/null | tr -d '\r' | grep -F "|||Dunra"; }

sh "$wine_server" "$prefix" start || fail "no Wine prefix"
product=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p')
[ -n "$product" ] || fail "no ProductCode in the package"

users=$prefix/drive_c/users/$(id -un)
folder=$users/AppData/Local/Programs/Dunra
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Dunra.lnk"
classes='HKCU\Software\Classes'
verb="$classes\\*\\shell\\Dunra.Compress"
file_type_keys=(.dun DUN_auto_file 'DUN_auto_file\shell\open\command' 'DUN_auto_file\DefaultIcon')

# 1. Install, silently and per user.
wine msiexec /i "$(windows_path "$msi")" /qn >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "msiexec /i failed"; }
for name in dunra.exe dun.exe dun.ico; do
  [ -s "$folder/$name" ] || fail "no $name in %LOCALAPPDATA%\\Programs\\Dunra"
done
[ -s "$shortcut" ] || fail "no Start-menu shortcut"
installed=$(default_of "$verb\\command")
[[ "$installed" == '"C:\users\'*'\AppData\Local\Programs\Dunra\dunra.exe" "%1"' ]] ||
  fail "the verb starts [$installed]"
[ "$(default_of "$verb")" = "Compress with Dunra" ] || fail "the verb's caption"
[ "$(default_of "$classes\\.dun")" = DUN_auto_file ] || fail ".dun"
[ "$(default_of "$classes\\DUN_auto_file")" = Dunra ] || fail "DUN_auto_file"
[ "$(default_of "$classes\\DUN_auto_file\\shell\\open\\command")" = "$installed" ] ||
  fail "open command"
[[ "$(default_of "$classes\\DUN_auto_file\\DefaultIcon")" == *'\Programs\Dunra\dun.ico,0' ]] ||
  fail "icon"
listed | grep -qF "$product" || fail "not among the installed programs"
wine reg query "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" \
  /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$version\$" ||
  wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product" \
    /v DisplayVersion 2>/dev/null | tr -d '\r' | grep -q "REG_SZ *$version\$" ||
  fail "the installed-apps entry has no version $version"

# 2. The installed program compresses the file the verb hands it.
mkdir "$work/files"
head -c 300 /dev/zero | tr '\0' 'A' >"$work/files/a.txt"
"$wine_run" "$prefix" "$folder/dunra.exe" "$(windows_path "$work/files/a.txt")" \
  >"$work/dunra.log" 2>&1 &
dunra_pid=$!
pids+=("$dunra_pid")
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Dunra$' | head -n1) || true
[ -n "$window" ] || { cat "$work/dunra.log"; fail "no window titled Dunra"; }
wait_for 100 test -s "$work/files/a.dun" || fail "the installed dunra.exe wrote no a.dun"
xdotool mousemove --window "$window" $((168 + 36)) $((8 + 12)) click 1  # Exit
timeout 30 tail --pid="$dunra_pid" -f /dev/null || fail "Exit did not end the program"

# 3. Uninstall: nothing of it stays.
wine msiexec /x "$(windows_path "$msi")" /qn >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "msiexec /x failed"; }
[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder")"
[ ! -e "$shortcut" ] || fail "the shortcut stays"
wine reg query "$verb" >/dev/null 2>&1 && fail "the verb stays"
for key in "${file_type_keys[@]}"; do
  [ -z "$(default_of "$classes\\$key")" ] || fail "$classes\\$key keeps its value"
done
listed && fail "still among the installed programs"
[ -s "$work/files/a.dun" ] || fail "the user's file went with it"

# 4. The portable copy's way back: unregister.cmd removes the four values.
wine reg add "$classes\\.dun" /ve /d DUN_auto_file /f >/dev/null 2>&1
wine reg add "$classes\\DUN_auto_file" /ve /d Dunra /f >/dev/null 2>&1
wine reg add "$classes\\DUN_auto_file\\shell\\open\\command" /ve /d '"Z:\d\dunra.exe" "%1"' /f \
  >/dev/null 2>&1
wine reg add "$classes\\DUN_auto_file\\DefaultIcon" /ve /d 'Z:\d\dun.ico,0' /f >/dev/null 2>&1
[ "$(default_of "$classes\\DUN_auto_file\\DefaultIcon")" = 'Z:\d\dun.ico,0' ] ||
  fail "could not set up the values unregister.cmd removes"
sed 's/$/\r/' "$unregister" >"$work/unregister.cmd"
wine cmd /c "$(windows_path "$work/unregister.cmd")" >"$work/unregister.log" 2>&1 ||
  { cat "$work/unregister.log"; fail "unregister.cmd failed"; }
for key in "${file_type_keys[@]}"; do
  [ -z "$(default_of "$classes\\$key")" ] || fail "unregister.cmd left $classes\\$key"
done
echo PASS
