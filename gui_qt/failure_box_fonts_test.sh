#!/usr/bin/env bash
# The failure boxes with only the fonts the Debian package brings, as on a
# minimal install: fontconfig sees one folder of links to the font files
# of every package in the closure of the package's dependencies (those of
# the libraries the program links, and the Depends it names). Every
# character then has a glyph. Without the Japanese font the package names,
# the same check must find the missing glyphs, or it proves nothing.
# Usage: failure_box_fonts_test.sh CHECK DUNRA CPACK_CONFIG [PICTURE.png]
#   CHECK is failure_box_fonts_test; PICTURE gets the compress failure's
#   box as drawn with those fonts.
set -euo pipefail
check=$1
dunra=$2
cpack_config=$3
picture=${4:+$(readlink -f "$(dirname "$4")")/$(basename "$4")}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../tests/e2e_lib.sh"
require_tools apt-cache dpkg-query ldd python3
make_scratch_folder
fail() { echo "failure box fonts: $*"; exit 1; }

named=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$cpack_config")
japanese_font=$(grep -o 'fonts-[a-z0-9-]*' <<<"$named" | head -n1)
[ -n "$japanese_font" ] || fail "the package names no font: '$named'"
# The packages of the libraries the program links, as the package's
# library dependencies are found.
libraries=$(ldd "$dunra" | awk '$2 == "=>" && $3 ~ /^\// { print $3 }' |
  while read -r library; do
    dpkg-query -S "$library" 2>/dev/null || dpkg-query -S "$(readlink -f "$library")"
  done | cut -d: -f1 | sort -u)
[ -n "$libraries" ] || fail "no library of $dunra belongs to a package"
python3 "$here/../packaging/depends_closure.py" "$named" $libraries >"$work/closure" ||
  fail "the dependencies could not be resolved"

# The font files of the given packages. One not installed here (one whose
# need another package meets, as lsb-base's) adds none: fewer fonts only
# make the check stricter.
font_files() {
  local installed
  installed=$(dpkg-query -W -f='${db:Status-Status} ${Package}\n' "$@" 2>/dev/null |
    awk '$1 == "installed" { print $2 }')
  [ -z "$installed" ] || dpkg-query -L $installed |
    grep -E '\.(ttf|otf|ttc|pfb|pcf|pcf\.gz|otb)$' || true
}
# A fontconfig file whose one folder holds links to the given files.
fonts_conf() {
  local folder=$work/$1
  mkdir -p "$folder/fonts"
  xargs -r ln -sf -t "$folder/fonts" <"$work/$1.files"
  { echo '<?xml version="1.0"?><fontconfig>'
    echo "<dir>$folder/fonts</dir><cachedir>$folder/cache</cachedir>"
    echo '<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>'; } \
    >"$folder/fonts.conf"
  echo "$folder/fonts.conf"
}
dpkg-query -W -f='${db:Status-Status}' "$japanese_font" 2>/dev/null | grep -qx installed ||
  fail "$japanese_font, which the package names, is not installed here"
mapfile -t others < <(grep -vx "$japanese_font" "$work/closure")
font_files "${others[@]}" >"$work/without.files"
{ cat "$work/without.files"; font_files "$japanese_font"; } >"$work/with.files"
with_package=$(fonts_conf with)
without_japanese=$(fonts_conf without)
echo "fonts the package brings: $(ls "$work/with/fonts" | tr '\n' ' ')"

FONTCONFIG_FILE=$with_package DUNRA_BOX_PICTURE=$picture "$check" >"$work/with.log" 2>&1 ||
  { cat "$work/with.log"; fail "a failure box lacks glyphs with the package's fonts"; }
FONTCONFIG_FILE=$without_japanese "$check" >"$work/without.log" 2>&1 &&
  { cat "$work/without.log"; fail "the check found every glyph without $japanese_font"; }
grep -q "no glyph for" "$work/without.log" || { cat "$work/without.log"; fail "the check failed otherwise"; }
echo "failure box fonts: every glyph with the package's fonts, $japanese_font among them"
