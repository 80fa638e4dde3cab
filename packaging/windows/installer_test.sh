#!/usr/bin/env bash
# The per-user installer under Wine, in a prefix and home of the script's
# own: installing puts the programs, the Start-menu shortcut, the
# installed-apps entry, "Compress with Dunra" and the file type in place;
# the installed dunra.exe compresses a file; uninstalling takes all of it
# back, including the file type the program writes again at each start.
# Between the two, an older version is refused and the same version built
# again replaces the installed one.
# Last, the zip's unregister.cmd removes the file type a start registers.
# Usage: installer_test.sh WINE_RUN DUNRA_MSI VERSION UNREGISTER_CMD
#                          REBUILT_MSI OLDER_MSI
set -euo pipefail
wine_run=$(readlink -f "$1")
msi=$(readlink -f "$2")
version=$3
unregister=$(readlink -f "$4")
rebuilt=$(readlink -f "$5")
older=$(readlink -f "$6")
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
product_of() { msiinfo export "$1" Property | tr -d '\r' | sed -n 's/^ProductCode\t//p'; }
product=$(product_of "$msi")
[ -n "$product" ] || fail "no ProductCode in the package"
rebuilt_product=$(product_of "$rebuilt")
[ "$rebuilt_product" != "$product" ] || fail "a rebuilt package has the same product code"

users=$prefix/drive_c/users/$(id -un)
[ ! -e "$users/AppData/Local/Programs" ] || fail "the fresh prefix has a Programs folder"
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
# The entry's other values, wherever the installer keeps it.
arp_value() {
  local root
  for root in HKCU HKLM; do
    wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$1" /v "$2" \
      2>/dev/null | tr -d '\r' | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
  done | head -n1
}
[[ "$(arp_value "$product" InstallLocation)" == *'\Programs\Dunra\' ]] ||
  fail "the installed-apps entry's folder is [$(arp_value "$product" InstallLocation)]"
# Windows makes DisplayIcon of ARPPRODUCTICON's icon and EstimatedSize of
# ARPSIZE; Wine writes no DisplayIcon and a size of 0, but keeps ARPSIZE
# as Size. So the package's tables are read for those.
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }
icon=$(table Property | sed -n 's/^ARPPRODUCTICON\t//p')
icons=$(table Icon)
[ -n "$icon" ] && grep -q "^$icon"$'\t' <<<"$icons" || fail "the package names no icon"
kib=$(table Property | sed -n 's/^ARPSIZE\t//p')
[[ "$kib" =~ ^[0-9]+$ ]] && (( kib > 0 )) || fail "the package's ARPSIZE is [$kib]"
[ "$(arp_value "$product" Size)" = "$kib" ] || fail "the entry's size is not ARPSIZE"
# Compress is not offered on .dun files: Open (extract) is their action.
applies=$(wine reg query "$verb" /v AppliesTo 2>/dev/null | tr -d '\r' || true)
grep -qF 'NOT System.FileExtension:=.dun' <<<"$applies" || fail "the verb applies to .dun files too"

# An older version is refused; the same version built again replaces it.
wine msiexec /i "$(windows_path "$older")" /qn >"$work/older.log" 2>&1 &&
  fail "an older version installed over this one"
[ "$(listed | grep -c .)" = 1 ] || fail "the older version left an entry: $(listed)"
wine msiexec /i "$(windows_path "$rebuilt")" /qn >"$work/rebuilt.log" 2>&1 ||
  { cat "$work/rebuilt.log"; fail "msiexec /i of the rebuilt package failed"; }
[ "$(listed | grep -c .)" = 1 ] || fail "two entries after a rebuilt one: $(listed)"
grep -qF "$rebuilt_product" <<<"$(listed)" || fail "the rebuilt package is not the one listed"
[ -s "$folder/dunra.exe" ] || fail "the rebuilt package left no dunra.exe"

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
wine msiexec /x "$(windows_path "$rebuilt")" /qn >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "msiexec /x failed"; }
[ ! -e "$folder" ] || fail "left behind: $(ls -A "$folder")"
[ ! -e "$users/AppData/Local/Programs" ] || fail "the Programs folder it made stays"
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
