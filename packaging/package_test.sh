#!/usr/bin/env bash
# Takes the Debian package that the debian_package_build test made in a
# build folder, has Debian's checker read it, unpacks it into a scratch root and checks what the desktop, the menus
# and man will read; then, in a home of its own, installs the unpacked
# files as the package's triggers would, starts the program once offscreen
# and once under a headless Wayland compositor, and checks that the
# desktop still opens ".dun" files with the package's entry; removes the
# files and checks that nothing names the missing program.
# Usage: package_test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$(readlink -f "$1")
app_id=$2
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e_lib.sh"
require_tools fc-list iconv dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli xmllint man \
  lintian hardening-check xdg-mime gio update-mime-database update-desktop-database weston
make_scratch_folder
fail() { echo "debian package: $*"; exit 1; }

debs=("$build"/package_under_test/dunra_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single dunra_<version>_amd64.deb: ${debs[*]}"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6 qt6-wayland; do
  grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
# A Japanese font for the banner and the failure boxes: its first choice,
# alone, covers every Japanese text the window shows.
font_package=$(grep -o 'fonts-[a-z0-9-]*' <<<"$depends" | head -n1)
[ -n "$font_package" ] || fail "Depends names no font: $depends"
if dpkg-query -W -f='${Status}' "$font_package" 2>/dev/null | grep -q "install ok installed"; then
  fonts_only=$(mktemp -d)
  { echo '<?xml version="1.0"?><fontconfig>'
    dpkg -L "$font_package" | grep -E '\.(ttf|otf|ttc)$' | xargs -n1 dirname | sort -u |
      sed 's|.*|<dir>&</dir>|'
    echo "<cachedir>$fonts_only/cache</cachedir></fontconfig>"; } >"$fonts_only/fonts.conf"
  # "Compressできなかった", "Extractできなかった", "の設定に失敗しました".
  japanese=$(printf '%s' 'できなかったの設定に失敗しました' | iconv -t UTF-32LE | od -An -tx4 -v |
    tr -s ' \n' ' ' | sed 's/ 0*/ /g; s/^ //; s/ $//')
  covering=$(FONTCONFIG_FILE=$fonts_only/fonts.conf fc-list ":charset=$japanese" family)
  rm -rf "$fonts_only"
  [ -n "$covering" ] || fail "$font_package lacks the window's Japanese"
fi

# Debian's own checker: not one error or warning.
lintian --fail-on error,warning "$deb" \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian refused the package"; }

root=$work/root
dpkg-deb -x "$deb" "$root"
share=$root/usr/share
for file in lib/dunra/dunra lib/dunra/dun.ico bin/dun share/man/man1/dunra.1.gz \
    share/man/man1/dun.1.gz share/doc/dunra/copyright share/doc/dunra/changelog.gz \
    share/bash-completion/completions/dun share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/mime/packages/dunra.xml; do
  [ -s "$root/usr/$file" ] || fail "not in the package: /usr/$file"
done
[ "$(readlink -f "$root/usr/bin/dunra")" = "$root/usr/lib/dunra/dunra" ] ||
  fail "/usr/bin/dunra does not lead to /usr/lib/dunra/dunra"
[ ! -e "$root/usr/bin/dun.ico" ] || fail "an icon among the commands"
# Only a build with Debian's flags (the package preset) can pass; the C
# library's start files of Debian 12 carry no control-flow marks, so no
# program here can show them.
if grep -qx 'DUNRA_DEBIAN_BUILD_FLAGS:BOOL=ON' "$build/CMakeCache.txt"; then
  hardening-check --quiet --nocfprotection "$root/usr/bin/dun" "$root/usr/lib/dunra/dunra" ||
    fail "hardening-check"
fi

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
# Docks pair the window (its X11 class) with the entry.
grep -qx 'StartupWMClass=dunra' "$entry" || fail "entry's StartupWMClass"
# Dolphin's "Compress with Dunra": every local file but ".dun" files, one
# at a time; an action, not a handler of any type.
menu=$share/kio/servicemenus/dunra-compress.desktop
[ -s "$menu" ] || fail "no service menu"
grep -qx 'MimeType=all/allfiles;' "$menu" || fail "service menu's types"
grep -qx 'ExcludeServiceTypes=application/x-dunra-compressed' "$menu" ||
  fail "the service menu is offered on .dun files"
grep -qx 'Exec=dunra %f' "$menu" || fail "service menu's command"
grep -qx 'Name=Compress with Dunra' "$menu" || fail "service menu's name"
[ "$(ls "$share/applications")" = "$app_id.desktop" ] ||
  fail "more than the one menu entry: $(ls "$share/applications")"
! grep -qE '^(NoDisplay|Hidden)=true' "$entry" || fail "the menu entry is hidden"
report=$(appstreamcli validate --no-net "$share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli refused the metainfo: $report"

mime=$share/mime/packages/dunra.xml
xmllint --noout "$mime" || fail "xmllint refused $mime"
comment() { xmllint --xpath "string(//*[local-name()='comment'][$1])" "$mime"; }
[ "$(comment 'not(@xml:lang)')" = "Dunra compressed file" ] || fail "no English comment"
[ "$(comment "@xml:lang='ja'")" = "Dunra圧縮ﾌｧｲﾙ" ] || fail "no Japanese comment"

for page in dunra dun; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
done

# The installed files as the package's triggers leave them, seen by a
# desktop of a private home under an English locale.
use_private_home
export XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_DIRS=/etc/xdg QT_QPA_PLATFORM=offscreen \
  GIO_USE_VFS=local LC_ALL=C.UTF-8 LANGUAGE=en PATH=$root/usr/bin:$PATH
update-mime-database "$share/mime"
update-desktop-database "$share/applications"
type=application/x-dunra-compressed
[ "$(xdg-mime query default $type)" = "$app_id.desktop" ] || fail "the package's entry is not the default"
# Dunra handles ".dun" files and nothing else.
! grep -v "^$type=" "$share/applications/mimeinfo.cache" | grep -q 'dunra\|Dunra' ||
  fail "the package offers Dunra for another type: $(cat "$share/applications/mimeinfo.cache")"

# One start of the installed program, through its command.
dunra >"$work/dunra.log" 2>&1 &
pids+=($!)
user_apps=$XDG_DATA_HOME/applications
registry=$XDG_DATA_HOME/dunra/registry.reg
wait_for 300 grep -qs "$type" "$XDG_DATA_HOME/mime/mime.cache" ||
  { cat "$work/dunra.log"; fail "the start did not register the type"; }
wait_for 100 grep -qs 'DefaultIcon' "$registry" || fail "the start wrote no icon location"
kill "${pids[0]}"
icon=$(grep -A1 -F '[HKEY_CLASSES_ROOT\DUN_auto_file\DefaultIcon]' "$registry" |
  sed -n 's/^@="\(.*\),0"$/\1/p')
[ "$icon" = "$root/usr/lib/dunra/dun.ico" ] && [ -s "$icon" ] ||
  fail "the registered icon location names no dun.ico: '$icon'"
# The installed program on a Wayland desktop without X11: a headless
# compositor of the test's own, no DISPLAY and no platform chosen. Its
# window shows, under the package entry's application id.
socket=dunra-wayland
weston --backend=headless-backend.so --socket=$socket --idle-time=0 --no-config \
  >"$work/weston.log" 2>&1 &
pids+=($!)
wait_for 100 test -S "$XDG_RUNTIME_DIR/$socket" || { cat "$work/weston.log"; fail "weston did not start"; }
(unset QT_QPA_PLATFORM; export WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client; exec dunra) \
  >"$work/wayland.log" 2>&1 &
pids+=($!)
wait_for 300 grep -qs "xdg_toplevel@[0-9]*\.set_app_id(\"$app_id\")" "$work/wayland.log" ||
  { grep -v '^\[' "$work/wayland.log" | tail -n 20; fail "no window on Wayland"; }
kill "${pids[-1]}" "${pids[-2]}"

# A per-user entry would take the default from the package's entry, and
# outlive it.
[ -z "$(ls -A "$user_apps" 2>/dev/null | grep '\.desktop$')" ] ||
  fail "a per-user entry: $(ls "$user_apps")"
[ "$(xdg-mime query default $type)" = "$app_id.desktop" ] ||
  fail "after a start the default is $(xdg-mime query default $type)"
merged=$XDG_DATA_HOME/mime/${type}.xml
english=$(xmllint --xpath "string(//*[local-name()='comment'][not(@xml:lang)])" "$merged")
[ "$english" = "Dunra compressed file" ] || fail "the per-user type's comment is '$english'"

# The package removed: nothing names the missing program.
rm -rf "$root"
default=$(xdg-mime query default $type)
[ -z "$default" ] || fail "xdg-mime still names $default"
touch "$work/x.dun"
opened=$(gio open "$work/x.dun" 2>&1) && fail "gio opened x.dun with a removed program"
! grep -q "\.desktop" <<<"$(gio mime $type)" || fail "gio still names an entry: $(gio mime $type)"
! grep -q 'dunra\.desktop\|/dunra' <<<"$opened" || fail "gio open: $opened"

# The README's way back: nothing of the registration stays.
bash "$(dirname "${BASH_SOURCE[0]}")/../scripts/unregister.sh" >/dev/null
left=$(find "$XDG_DATA_HOME" -path '*/mime/*' -prune -o \( -name 'dunra*' -o -name '*dunra-compressed*' \) -print)
[ -z "$left" ] || fail "unregister.sh left: $left"
! grep -rqs 'x-dunra-compressed' "$XDG_DATA_HOME/mime" || fail "unregister.sh left the MIME type"
echo "debian package: $(basename "$deb") installs and validates"
