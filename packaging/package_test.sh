#!/usr/bin/env bash
# Builds the Debian package from a build folder, unpacks it into a scratch
# root and checks what the desktop, the menus and man will read; then
# starts the unpacked program once, offscreen, in a home of its own, and
# checks that its per-user entry neither hides nor doubles the menu entry.
# Usage: package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(readlink -f "$1")
app_id=$2
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e_lib.sh"
require_tools cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli xmllint man
make_scratch_folder
fail() { echo "debian package: $*"; exit 1; }

(cd "$work" && timeout 240 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/dunra_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single dunra_<version>_amd64.deb: ${debs[*]}"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
for file in bin/dunra bin/dun.ico bin/dun share/man/man1/dunra.1 share/man/man1/dun.1 \
    share/bash-completion/completions/dun share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/mime/packages/dunra.xml; do
  [ -s "$root/usr/$file" ] || fail "not in the package: /usr/$file"
done
for size in 16 24 32 48 64 128 256; do
  for icon in apps/dunra mimetypes/application-x-dunra-compressed; do
    png=$share/icons/hicolor/${size}x$size/$icon.png
    [ -s "$png" ] || fail "no icon ${size}x$size/$icon.png"
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    [ "$(od --endian=big -An -tu4 -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] ||
      fail "${size}x$size/$icon.png has another size"
  done
done

entry=$share/applications/$app_id.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate refused $entry"
grep -qx 'Categories=Utility;Archiving;Compression;' "$entry" || fail "entry's categories"
grep -qx 'MimeType=application/x-dunra-compressed;' "$entry" || fail "entry's MIME type"
grep -q '^Comment\[ja\]=' "$entry" || fail "no Japanese comment"
! grep -qE '^(NoDisplay|Hidden)=true' "$entry" || fail "the menu entry is hidden"
report=$(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli refused the metainfo: $report"

mime=$share/mime/packages/dunra.xml
xmllint --noout "$mime" || fail "xmllint refused $mime"
comment() { xmllint --xpath "string(//*[local-name()='comment'][$1])" "$mime"; }
[ "$(comment 'not(@xml:lang)')" = "Dunra compressed file" ] || fail "no English comment"
[ "$(comment "@xml:lang='ja'")" = "Dunra圧縮ﾌｧｲﾙ" ] || fail "no Japanese comment"

for page in dunra dun; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# One start of the installed program, in a home of its own.
use_private_home
export XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_DIRS=/etc/xdg QT_QPA_PLATFORM=offscreen
"$root/usr/bin/dunra" >"$work/dunra.log" 2>&1 &
pids+=($!)
user_apps=$XDG_DATA_HOME/applications
wait_for 300 test -s "$user_apps/dunra.desktop" ||
  { cat "$work/dunra.log"; fail "the start wrote no per-user entry"; }
kill "${pids[0]}"
# A per-user file of the system entry's name would replace it in menus;
# a visible one of another name would show Dunra twice.
[ ! -e "$user_apps/$app_id.desktop" ] || fail "the per-user entry hides the menu entry"
for user_entry in "$user_apps"/*.desktop; do
  grep -qx 'NoDisplay=true' "$user_entry" || fail "$(basename "$user_entry") shows in menus"
done
grep -qF "$root/usr/bin/dunra" "$user_apps/dunra.desktop" ||
  fail "the per-user entry does not open with the installed program"
# The README's way back: nothing of the registration stays.
bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/unregister.sh" >/dev/null
left=$(find "$XDG_DATA_HOME" -path '*/mime/*' -prune -o \( -name 'dunra*' -o -name '*dunra-compressed*' \) -print)
[ -z "$left" ] || fail "unregister.sh left: $left"
! grep -rqs 'x-dunra-compressed' "$XDG_DATA_HOME/mime" || fail "unregister.sh left the MIME type"
echo "debian package: $(basename "$deb") installs and validates"
